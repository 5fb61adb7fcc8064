// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ProgressStore } from "../../app/progress";
import { blankUnmarkedCount, ChartDocument, createPattern } from "../../document";
import { setInstructionSettingsCommand, type InstructionFormatSetting } from "../../instructions";
import { stubMeasuring } from "../testing/jsdom";
import { c2cDoc, memoryStorage, mount, options } from "../testing/panel-mount";
import { TWO_YARNS } from "../testing/two-yarns";

beforeAll(stubMeasuring);

afterEach(cleanup);

async function openInstructions(doc: ChartDocument, readOnly = false) {
  const { registry } = await mount(doc, new ProgressStore(memoryStorage()), undefined, readOnly);
  await act(() => registry.execute("instructions.toggle"));
  return registry;
}

/** Rows are written again a moment after the chart changes. */
const settled = () => act(() => new Promise((resolve) => setTimeout(resolve, 300)));

/** The labels of the applied undo steps. */
const steps = (doc: ChartDocument) => doc.history.entries.slice(0, doc.history.position).map((e) => e.label);

const rowTexts = () => options("Rows").map((o) => o.textContent ?? "");
const select = (name: string) => screen.getByRole("combobox", { name }) as HTMLSelectElement;

describe("the instruction panel's settings area", () => {
  it("a new start corner rewrites the rows and the meta line, and one undo puts both back", async () => {
    const doc = c2cDoc();
    await openInstructions(doc);
    expect(screen.getByText("C2C · 4 × 3 tiles · start bottom right · US terms")).toBeTruthy();
    const before = rowTexts();
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    expect(screen.getByRole("button", { name: "Change" }).getAttribute("aria-pressed")).toBe("true");

    const corners = screen.getByRole("radiogroup", { name: "Start corner" });
    fireEvent.click(within(corners).getByRole("radio", { name: "top left" }));
    expect(doc.pattern.instructions.startCorner).toBe("topLeft");
    expect(steps(doc)).toEqual(["Changed start corner"]);
    await settled();
    expect(screen.getByText("C2C · 4 × 3 tiles · start top left · US terms")).toBeTruthy();
    expect(screen.getByText("Start corner: top left")).toBeTruthy();
    expect(rowTexts()).not.toEqual(before);

    doc.undo();
    await settled();
    expect(doc.pattern.instructions.startCorner).toBe("bottomRight");
    expect(rowTexts()).toEqual(before);
  });

  it.each([
    ["Tile", "hdc", { c2cTile: "hdc" }, "Changed C2C tile"],
    ["Crochet terms", "UK", { terms: "UK" }, "Changed crochet terms"],
    ["Format", "letters", { format: { preset: "letters" } }, "Change instruction format"],
  ] as const)("%s → %s stores %j as one step named %s", async (name, value, stored, label) => {
    const doc = c2cDoc();
    await openInstructions(doc);
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    fireEvent.change(select(name), { target: { value } });
    expect(doc.pattern.instructions).toMatchObject(stored);
    expect(steps(doc)).toEqual([label]);
  });

  it("offers only the languages whose wording is built, and says why", async () => {
    await openInstructions(c2cDoc());
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    const languages = within(select("Language")).getAllByRole("option") as HTMLOptionElement[];
    expect(languages.map((o) => [o.textContent, o.disabled])).toEqual([
      ["English", false],
      ["Español · Preview", true],
      ["Deutsch · Preview", true],
      ["Français · Preview", true],
      ["Nederlands · Preview", true],
      ["Português · Preview", true],
      ["Italiano · Preview", true],
    ]);
    expect(screen.getByText(/the wording of the other languages isn't in it yet/)).toBeTruthy();
  });

  it("disables every control of a read-only chart", async () => {
    const doc = c2cDoc();
    await openInstructions(doc, true);
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    const area = screen.getByRole("group", { name: "Instruction settings" });
    for (const control of within(area).getAllByRole("combobox"))
      expect((control as HTMLSelectElement).disabled).toBe(true);
    expect((within(area).getByRole("switch", { name: "Left-handed (mirror)" }) as HTMLInputElement).disabled).toBe(
      true,
    );
    fireEvent.click(within(area).getByRole("radio", { name: "top left" }));
    expect(doc.pattern.instructions.startCorner).toBe("bottomRight");
  });
});

describe("the Customize format sheet", () => {
  const preview = () => screen.getByText("Preview of this row").nextElementSibling?.textContent ?? "";
  const field = (name: string) => screen.getByRole("textbox", { name: new RegExp(`^${name}`) }) as HTMLInputElement;

  it("tries fields on the preview, refuses a row label without its number, and applies once on Done", async () => {
    const doc = c2cDoc();
    await openInstructions(doc);
    const before = rowTexts();
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    fireEvent.click(screen.getByRole("button", { name: "Customize…" }));
    expect(screen.queryByRole("listbox", { name: "Rows" })).toBeNull();
    expect(screen.queryByRole("group", { name: "Instruction settings" })).toBeNull();
    expect(select("Counts").options[2]?.textContent).toBe("{Navy}x3");

    const first = preview();
    fireEvent.change(select("Counts"), { target: { value: "countAfterX" } });
    expect(preview()).not.toBe(first);
    fireEvent.change(field("Row label"), { target: { value: "Line: " } });
    expect(screen.getByRole("alert").textContent).toBe("Include {n} where the row number goes.");
    fireEvent.change(field("Row label"), { target: { value: "Line {n}: " } });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(preview()).toMatch(/^Line 1: /);
    expect(steps(doc)).toEqual([]);

    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(doc.pattern.instructions.format).toMatchObject({
      preset: "custom",
      runStyle: "countAfterX",
      rowPrefix: "Line {n}: ",
    });
    expect(steps(doc)).toEqual(["Change instruction format"]);
    await settled();
    expect(rowTexts()[0]).toMatch(/^Line 1: /);

    doc.undo();
    await settled();
    expect(rowTexts()).toEqual(before);
  });

  it("Done with nothing changed adds no undo step", async () => {
    const doc = c2cDoc();
    await openInstructions(doc);
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    fireEvent.click(screen.getByRole("button", { name: "Customize…" }));
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(steps(doc)).toEqual([]);
    expect(screen.getByRole("group", { name: "Instruction settings" })).toBeTruthy();
  });
});

describe("the user's default format in the settings area", () => {
  async function openWith(doc: ChartDocument, value: InstructionFormatSetting | null) {
    const saved: InstructionFormatSetting[] = [];
    const toasts: string[] = [];
    const extra = {
      instructionFormat: { value, onSave: (format: InstructionFormatSetting) => void saved.push(format) },
      showToast: (toast: { message: string }) => void toasts.push(toast.message),
    };
    const { registry } = await mount(doc, new ProgressStore(memoryStorage()), undefined, false, extra);
    await act(() => registry.execute("instructions.toggle"));
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    return { saved, toasts };
  }

  it("a chart without a format of its own shows the default; Use as my default keeps the chart's format", async () => {
    const doc = c2cDoc();
    const { saved, toasts } = await openWith(doc, { preset: "letters" });
    expect(select("Format").value).toBe("letters");
    expect(screen.queryByRole("button", { name: "Use my default" })).toBeNull();
    fireEvent.change(select("Format"), { target: { value: "braced" } });
    fireEvent.click(screen.getByRole("button", { name: "Use as my default" }));
    expect(saved).toEqual([{ preset: "braced" }]);
    expect(toasts).toEqual(["Saved as your default format"]);
  });

  it("Use my default drops the chart's own format as one undo step", async () => {
    const doc = c2cDoc();
    doc.execute(setInstructionSettingsCommand({ format: { preset: "braced" } }));
    const mark = doc.history.position;
    await openWith(doc, { preset: "letters" });
    fireEvent.click(screen.getByRole("button", { name: "Use my default" }));
    expect(doc.pattern.instructions.format).toBeUndefined();
    expect(steps(doc).slice(mark)).toEqual(["Change instruction format"]);
    expect(select("Format").value).toBe("letters");
    expect(screen.queryByRole("button", { name: "Use my default" })).toBeNull();
  });

  it("offers neither button when the host keeps no default", async () => {
    await openInstructions(c2cDoc());
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    expect(screen.queryByRole("button", { name: "Use as my default" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Use my default" })).toBeNull();
  });
});

describe("around the rows", () => {
  it("a chart of one colour offers Write plain rows, which writes them as one undo step", async () => {
    const pattern = createPattern({ craft: "c2c", cols: 4, rows: 3, palette: TWO_YARNS });
    pattern.cells.fill(1);
    const doc = new ChartDocument(pattern);
    await openInstructions(doc);
    expect(screen.getByText("Add some color to your chart and the rows will be written here.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Write plain rows" }));
    await settled();
    expect(options("Rows")).toHaveLength(6);
    expect(screen.queryByRole("button", { name: "Write plain rows" })).toBeNull();
    doc.undo();
    await settled();
    expect(screen.getByRole("button", { name: "Write plain rows" })).toBeTruthy();
  });

  it("offers to mark the blank cells the rows write as gaps, as one undo step", async () => {
    const pattern = createPattern({ craft: "filet", cols: 4, rows: 3, palette: TWO_YARNS });
    for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = i < 2 ? 0 : 1 + (i % 2);
    const doc = new ChartDocument(pattern);
    await openInstructions(doc);
    const offer = screen.getByRole("button", { name: /^Mark these 2 .+ as No stitch$/ });
    fireEvent.click(offer);
    expect(blankUnmarkedCount(doc.pattern)).toBe(0);
    expect(steps(doc)).toHaveLength(1);
    await settled();
    expect(screen.queryByRole("button", { name: /as No stitch$/ })).toBeNull();
  });

  it("announces Updated once the rows are written again, not on opening, and then clears it", async () => {
    const doc = c2cDoc();
    await openInstructions(doc);
    const notice = () => screen.getAllByRole("status").find((el) => el.dataset.note === "updated")?.textContent;
    expect(notice()).toBe("");
    act(() => void doc.execute(setInstructionSettingsCommand({ startCorner: "topLeft" })));
    await waitFor(() => expect(notice()).toBe("Updated"));
    await waitFor(() => expect(notice()).toBe(""), { timeout: 4000 });
  });

  it("lists the abbreviations the rows use", async () => {
    await openInstructions(c2cDoc());
    const summary = screen.getByText(/^Abbreviations:/);
    expect(summary.textContent).toMatch(/dc/);
    expect(within(summary.closest("details") as HTMLElement).getAllByRole("definition").length).toBeGreaterThan(0);
  });

  it("offers copying, and no Follow on my phone in an editor without sharing", async () => {
    await openInstructions(c2cDoc());
    expect(screen.queryByRole("button", { name: "Follow on my phone" })).toBeNull();
    expect((screen.getByRole("button", { name: "Copy all" }) as HTMLButtonElement).disabled).toBe(false);
  });
});
