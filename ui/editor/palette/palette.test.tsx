// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  addPaletteEntry,
  ChartDocument,
  createPattern,
  setCells,
  updatePaletteEntry,
  type PaletteKey,
} from "../../document";
import { CHART_SYMBOLS, RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "../testing/harness";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);
afterEach(cleanup);

function mount(extra: Partial<EditorProps> = {}) {
  const doc = new ChartDocument(createPattern({ craft: "graphghan", cols: 10, rows: 10, title: "Owl" }));
  doc.execute(addPaletteEntry({ name: "Red", abbrev: "C", rgb: { r: 200, g: 30, b: 35 }, symbolId: "" }));
  doc.execute(setCells([0, 1, 2], 3 as PaletteKey));
  const commands = createCommandRegistry();
  const props: EditorProps = {
    doc,
    commands,
    docId: "tab",
    readOnly: false,
    uiMode: "advanced",
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    onStatus: () => undefined,
    platform: "linux",
    ...extra,
  };
  render(<Editor {...props} />);
  return { doc, commands };
}

const strip = () => within(screen.getByRole("toolbar", { name: "Colors" }));
const swatch = (name: string) => strip().getByRole("button", { name: new RegExp(`^${name}, color`) });

describe("the palette strip", () => {
  it("names each swatch with its letter and cells, marks the current one and sums the chart up", () => {
    mount();
    expect(
      strip()
        .getAllByRole("button")
        .map((b) => b.getAttribute("aria-label")),
    ).toEqual([
      "White, color A, used in 0 blocks, background color",
      "Black, color B, used in 0 blocks, current color",
      "Red, color C, used in 3 blocks",
    ]);
    expect(screen.getByText("3 colors · 3 blocks")).toBeTruthy();
  });

  it("selects a colour with one click and opens its panel with a click on the current colour", () => {
    mount();
    fireEvent.click(swatch("Red"));
    expect(swatch("Red").getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(swatch("Red"));
    expect(screen.getByRole("region", { name: "Red (C)" })).toBeTruthy();
    expect(screen.getByText("Used in 3 blocks")).toBeTruthy();
  });

  it("adds a starter colour from the add-colour picker as the current colour, one undo step", () => {
    const { doc } = mount();
    fireEvent.click(screen.getByRole("button", { name: "+ Add color" }));
    const picker = within(screen.getByRole("dialog", { name: "Pick a color" }));
    fireEvent.click(picker.getByRole("button", { name: "Teal" }));
    fireEvent.click(picker.getByRole("button", { name: "Add this color" }));
    expect(swatch("Teal").getAttribute("aria-pressed")).toBe("true");
    expect(doc.history.entries.at(-1)?.label).toBe("Added Teal");
    expect(screen.queryByRole("dialog", { name: "Pick a color" })).toBeNull();
  });

  it("offers a colour's actions in its menu; Merge into… opens the colour panel's merge list", () => {
    mount();
    fireEvent.contextMenu(swatch("Red"), { clientX: 40, clientY: 300 });
    const menu = within(screen.getByRole("menu"));
    expect(menu.getAllByRole("menuitem").map((i) => i.firstElementChild?.textContent)).toEqual([
      "Edit color…",
      "Where is this used?",
      "Select all these blocks",
      "Replace with another color…",
      "Merge into…",
      "Remove from chart",
      "Make this the background",
      "Move left",
      "Move right",
      "Delete color",
    ]);
    fireEvent.click(menu.getByText("Merge into…"));
    expect(screen.getByRole("region", { name: "Merge Red into" })).toBeTruthy();
  });

  it("moves the focus along the swatches with the arrow keys, Home and End", () => {
    mount();
    swatch("White").focus();
    fireEvent.keyDown(swatch("White"), { key: "ArrowRight" });
    expect(document.activeElement).toBe(swatch("Black"));
    fireEvent.keyDown(swatch("Black"), { key: "End" });
    expect(document.activeElement).toBe(swatch("Red"));
    fireEvent.keyDown(swatch("Red"), { key: "Home" });
    expect(document.activeElement).toBe(swatch("White"));
  });

  it("refuses a bad hex value with its hint", () => {
    mount();
    fireEvent.click(screen.getByRole("button", { name: "+ Add color" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Hex" }), { target: { value: "#12" } });
    expect(screen.getByText("Type 3 or 6 hex digits, like #1F3A5F.")).toBeTruthy();
  });
});

describe("the highlight colour", () => {
  const colorButton = () => screen.getByRole("button", { name: /^Highlight color: / });
  const popover = () => within(screen.getByRole("dialog", { name: "Highlight in" }));
  function mountWithSetting(value: { r: number; g: number; b: number } | null) {
    const written: unknown[] = [];
    mount({ spotlightColor: { value, onChange: (rgb) => written.push(rgb) } });
    fireEvent.click(screen.getByRole("button", { name: "Highlight" }));
    return written;
  }

  it("shows its button only while the highlight view is on, with the colour's own colour at first", () => {
    mount();
    expect(screen.queryByRole("button", { name: /^Highlight color/ })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Highlight" }));
    expect(screen.getByRole("button", { name: "Highlight" }).getAttribute("aria-pressed")).toBe("true");
    expect(colorButton().getAttribute("aria-label")).toBe("Highlight color: Own color");
    fireEvent.click(colorButton());
    fireEvent.click(screen.getByRole("button", { name: "Highlight" }));
    expect(screen.queryByRole("dialog", { name: "Highlight in" })).toBeNull();
    expect(screen.queryByRole("button", { name: /^Highlight color/ })).toBeNull();
  });

  it("offers the own colour and the presets; a preset is written to the setting and names the button", () => {
    const written = mountWithSetting(null);
    fireEvent.click(colorButton());
    expect(
      popover()
        .getAllByRole("button", { pressed: true })
        .map((b) => b.getAttribute("aria-label")),
    ).toEqual(["Own color"]);
    expect(
      popover()
        .getAllByRole("button")
        .map((b) => b.getAttribute("aria-label") ?? b.textContent),
    ).toEqual([
      "Close",
      "Own color",
      "Hot pink",
      "Lime",
      "Cyan",
      "Orange",
      "Yellow",
      "Red",
      "Violet",
      "Black",
      "Custom…",
    ]);
    fireEvent.click(popover().getByRole("button", { name: "Lime" }));
    expect(written).toEqual([{ r: 163, g: 230, b: 20 }]);
    expect(colorButton().getAttribute("aria-label")).toBe("Highlight color: #A3E614");
    expect(screen.queryByRole("dialog", { name: "Highlight in" })).toBeNull();
  });

  it("opens the custom picker at once for a colour that is no preset, and takes a typed colour", () => {
    const written = mountWithSetting({ r: 18, g: 52, b: 86 });
    expect(colorButton().getAttribute("aria-label")).toBe("Highlight color: #123456");
    fireEvent.click(colorButton());
    expect(popover().getByRole("textbox", { name: "Hex" })).toHaveProperty("value", "#123456");
    fireEvent.change(popover().getByRole("textbox", { name: "Hex" }), { target: { value: "#0f0" } });
    fireEvent.click(popover().getByRole("button", { name: "Add this color" }));
    expect(written).toEqual([{ r: 0, g: 255, b: 0 }]);
  });

  it("goes back to the colour's own colour from a preset", () => {
    const written = mountWithSetting({ r: 255, g: 20, b: 147 });
    fireEvent.click(colorButton());
    expect(popover().queryByRole("textbox", { name: "Hex" })).toBeNull();
    expect(popover().getByRole("button", { name: "Hot pink" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(popover().getByRole("button", { name: "Own color" }));
    expect(written).toEqual([null]);
    expect(colorButton().getAttribute("aria-label")).toBe("Highlight color: Own color");
  });

  it("shares its place with the add-colour picker: the one opened last stays open", () => {
    mountWithSetting(null);
    const open = () => screen.getAllByRole("dialog").map((d) => d.getAttribute("aria-label"));
    fireEvent.click(colorButton());
    fireEvent.click(screen.getByRole("button", { name: "+ Add color" }));
    expect(open()).toEqual(["Pick a color"]);
    fireEvent.click(colorButton());
    expect(open()).toEqual(["Highlight in"]);
  });
});

describe("the colour panel", () => {
  async function openEdit(commands: ReturnType<typeof mount>["commands"]) {
    await act(() => commands.execute("color.edit", { key: 3 }));
    fireEvent.click(screen.getByRole("tab", { name: "Edit" }));
  }

  it.each([
    ["AB", "AB"],
    [" Ж9", "Ж9"],
  ])("takes the letter %j as %j", async (typed, stored) => {
    const { doc, commands } = mount();
    await openEdit(commands);
    const field = screen.getByRole("textbox", { name: "Letter" });
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    expect(doc.pattern.palette.find((e) => e.key === 3)?.abbrev).toBe(stored);
  });

  it.each(["", "A-", "#"])("refuses the letter %j with its hint", async (typed) => {
    const { doc, commands } = mount();
    await openEdit(commands);
    const field = screen.getByRole("textbox", { name: "Letter" });
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(screen.getByText("Use 1–3 letters or numbers.")).toBeTruthy();
    expect(doc.pattern.palette.find((e) => e.key === 3)?.abbrev).toBe("C");
  });

  it.each([
    ["C", "Red (C)"],
    ["", "Red"],
  ])("is headed by the name and the letter %j as %j", async (letter, heading) => {
    const { doc, commands } = mount();
    doc.execute(updatePaletteEntry(3 as PaletteKey, { abbrev: letter }));
    await act(() => commands.execute("color.edit", { key: 3 }));
    expect(screen.getByRole("region", { name: heading })).toBeTruthy();
  });

  it("merges through the merge list and undo restores the colour and its cells", async () => {
    const { doc, commands } = mount();
    await openEdit(commands);
    fireEvent.click(screen.getByRole("button", { name: "Merge into…" }));
    const list = within(screen.getByRole("region", { name: "Merge Red into" }));
    fireEvent.click(list.getByRole("button", { name: "Black (B)" }));
    expect(doc.pattern.palette.map((e) => e.name)).toEqual(["White", "Black"]);
    await act(() => commands.execute("edit.undo"));
    expect(doc.pattern.palette.map((e) => e.name)).toEqual(["White", "Black", "Red"]);
    expect(Array.from(doc.pattern.cells.slice(0, 3))).toEqual([3, 3, 3]);
  });

  it("chooses a symbol in one step and warns when another colour's symbol is the same", async () => {
    const { doc, commands } = mount();
    const first = CHART_SYMBOLS[0];
    act(() => void doc.execute(updatePaletteEntry(2 as PaletteKey, { symbolId: first.id })));
    await act(() => commands.execute("color.edit", { key: 3 }));
    fireEvent.click(screen.getByRole("tab", { name: "Symbol" }));
    fireEvent.click(screen.getByRole("button", { name: `${first.name} (Black)` }));
    expect(doc.pattern.palette.find((e) => e.key === 3)?.symbolId).toBe(first.id);
    expect(doc.history.entries.at(-1)?.label).toBe("Changed the symbol for Red");
    expect(screen.getByRole("alert").textContent).toBe("Looks like Black’s symbol in print. Pick a different one?");
  });

  it("offers the application's Match to my skein on the Color tab, for the colour, only where it is registered", async () => {
    const { commands } = mount();
    await act(() => commands.execute("color.edit", { key: 3 }));
    fireEvent.click(screen.getByRole("tab", { name: "Color" }));
    expect(screen.queryByRole("button", { name: "Match to my skein…" })).toBeNull();
    const asked: unknown[] = [];
    act(() => {
      commands.register([{ id: "color.matchSkein", labelKey: "cmd.matchSkein", run: (args) => void asked.push(args) }]);
    });
    fireEvent.click(screen.getByRole("tab", { name: "Yarn" }));
    fireEvent.click(screen.getByRole("tab", { name: "Color" }));
    fireEvent.click(screen.getByRole("button", { name: "Match to my skein…" }));
    expect(asked).toEqual([{ key: 3 }]);
  });

  it("says plainly in the shade picker that the yarn library has no shades", async () => {
    const { commands } = mount();
    await act(() => commands.execute("color.shadeFor", { key: 3 }));
    expect(screen.getByRole("note").textContent).toContain("no yarn lines yet");
  });
});
