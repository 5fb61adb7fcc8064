// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { addPaletteEntry, setCells, updatePaletteEntry, type PaletteKey } from "../../document";
import type { EditorProps } from "../host/props";
import { mountEditor } from "../testing/inspector-mount";
import { stubMeasuring } from "../testing/jsdom";

// The program's yarn table is the test fixture's here, so the picker has lines to show.
vi.mock("../../document/yarn-library/table", async () => ({
  YARN_TABLE: (await import("../../document/yarn-library/testing/fixture-table")).FIXTURE_TABLE,
}));

beforeAll(stubMeasuring);
afterEach(cleanup);

const SWEET = { brand: "Baby Bee", line: "Sweet Delight", lineId: "baby-bee-sweet-delight", weight: "3" };

/** Rose, linked to Sweet Delight's "Test Cream", and Black linked to its "Soft Licorice": the picker opened for Rose. */
async function openPicker(props: Partial<EditorProps> = {}) {
  const { doc, commands } = mountEditor({ cols: 10, rows: 10, props });
  act(() => {
    doc.execute(addPaletteEntry({ name: "Rose", abbrev: "C", rgb: { r: 200, g: 30, b: 35 }, symbolId: "" }));
    doc.execute(updatePaletteEntry(3 as PaletteKey, { yarn: { ...SWEET, colorName: "Test Cream", colorCode: "2" } }));
    doc.execute(
      updatePaletteEntry(2 as PaletteKey, { yarn: { ...SWEET, colorName: "Soft Licorice", colorCode: "13" } }),
    );
    doc.execute(setCells([0, 1, 2], 3 as PaletteKey));
  });
  await act(() => commands.execute("color.shadeFor", { key: 3 }));
}

const lists = () => screen.getAllByRole("list").filter((l) => l.classList.contains("vqe-shade-list"));
/** Each row of a list as its texts: name, line (when shown), code, notes. */
const rowsOf = (list: HTMLElement) =>
  within(list)
    .queryAllByRole("listitem")
    .map((row) => [...row.querySelectorAll("span")].map((s) => s.textContent).filter(Boolean));
const chooseLine = (label: string) => {
  const select = screen.getByRole("combobox", { name: "Line" });
  const option = within(select)
    .getAllByRole("option")
    .find((o) => o.textContent?.startsWith(label));
  fireEvent.change(select, { target: { value: (option as HTMLOptionElement).value } });
};
const textOf = (pattern: RegExp) => screen.queryByText(pattern)?.textContent ?? null;

describe("the shade picker", () => {
  it("shows the colour's chip by its title, the lines with their weights, and what each shade is to the chart", async () => {
    await openPicker();
    const title = screen.getByRole("heading", { name: "Choose a shade for Rose" });
    expect(title.querySelector(".vqe-swatch-block")?.getAttribute("style")).toBe("background: rgb(200, 30, 35);");
    // The line in use first, then the colour's weight (Light), then the heaviest.
    expect(
      within(screen.getByRole("combobox", { name: "Line" }))
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual([
      "Baby Bee Sweet Delight · Light (3)",
      "Yarn Bee Eternal Bliss · Jumbo (7)",
      "Bernat Blanket · Super bulky (6)",
      "DROPS Alaska · Worsted (4)",
      "Hobby Lobby I Love This Yarn Print · Worsted (4)",
      "All lines",
    ]);
    expect(screen.getByRole("heading", { name: "All 3 shades" })).toBeTruthy();
    expect(rowsOf(lists()[1])).toEqual([
      ["Soft Licorice", "13", "In your chart"],
      ["Test Cream", "2", "This color"],
      ["Test Ombre", "40", "multicolor"],
    ]);
    expect(screen.getByText("From Baby Bee")).toBeTruthy();
  });

  it.each([
    ["Bernat Blanket", "3 made · 2 no longer made", "From Bernat", null],
    [
      "DROPS Alaska",
      "All 2 shades",
      `Checked ${new Intl.DateTimeFormat(undefined, { dateStyle: "medium" }).format(new Date(2024, 1, 29))} · from Test Store`,
      null,
    ],
    ["Yarn Bee Eternal Bliss", "All 1 shade", "From Yarn Bee", null],
    [
      "Hobby Lobby I Love This Yarn Print",
      "All 2 shades",
      "From Hobby Lobby",
      "Hobby Lobby I Love This Yarn Print has no solid shades the app can match a color to. Choose one of its shades by hand below, or try another line.",
    ],
  ])("on %s heads the list %j and names its source %j", async (line, heading, source, noSolid) => {
    await openPicker();
    chooseLine(line);
    expect(screen.getByRole("heading", { name: heading })).toBeTruthy();
    expect(screen.getByText(source)).toBeTruthy();
    expect(textOf(/has no solid shades/)).toBe(noSolid);
    if (noSolid) expect(textOf(/^Nothing in /)).toBeNull();
  });

  it.each([
    ["the built-in bands", undefined, "not close", true],
    ["wider bands", { veryCloseDeltaE: 10, closeDeltaE: 60 }, "close", false],
    ["bands wider still", { veryCloseDeltaE: 60, closeDeltaE: 70 }, "very close", false],
    ["out-of-range values, which take the defaults", { veryCloseDeltaE: -1, closeDeltaE: 300 }, "not close", true],
  ])("labels the nearest shade by %s of the yarn closeness settings", async (_name, yarnMatch, label, far) => {
    await openPicker({ yarnMatch });
    expect(rowsOf(lists()[0])[0]).toEqual(["Soft Licorice", "13", `${label} · In your chart`]);
    expect(textOf(/^Nothing in /) !== null).toBe(far);
  });

  it("names each shade's line when it lists every line, and asks for a search to see them all", async () => {
    await openPicker();
    chooseLine("All lines");
    expect(rowsOf(lists()[0]).map((row) => row.slice(0, 2))).toEqual([
      ["Test Item", "Bernat Blanket"],
      ["Soft Licorice", "Baby Bee Sweet Delight"],
      ["Test Black", "DROPS Alaska"],
    ]);
    expect(screen.getByText("Search to see shades from every line.")).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox", { name: "Shade name or number" }), { target: { value: "retired" } });
    expect(rowsOf(lists()[0])).toEqual([
      ["Test Retired", "Bernat Blanket", "10006", "no longer made"],
      ["Test Retired Print", "Bernat Blanket", "10040", "no longer made", "multicolor"],
    ]);
  });

  it.each([
    ["with a correction address and a way to open it", true, { correctionUrl: "https://example.test/contact" }, true],
    ["without a way to open links", false, { correctionUrl: "https://example.test/contact" }, false],
    ["without a correction address", true, { hiddenLineIds: [] }, false],
  ])(
    "offers Report a correction only with an address and a way to open it: %s",
    async (_name, canOpen, yarnLibrary, shown) => {
      const opened: string[] = [];
      await openPicker({ yarnLibrary, ...(canOpen ? { openUrl: (address: string) => opened.push(address) } : {}) });
      const link = screen.queryByRole("button", { name: "Report a correction" });
      expect(link !== null).toBe(shown);
      if (link) fireEvent.click(link);
      expect(opened).toEqual(shown ? ["https://example.test/contact"] : []);
    },
  );

  it("matches a colour read from a skein photo: a new colour for none, its nearest shades, and the photo offer", async () => {
    const { doc, commands } = mountEditor({ cols: 10, rows: 10 });
    const matched: unknown[] = [];
    act(() => {
      commands.register([
        { id: "color.matchSkein", labelKey: "cmd.matchSkein", run: (args) => void matched.push(args) },
      ]);
    });
    const before = doc.pattern.palette.length;
    await act(() => commands.execute("color.shadeFor", { key: null, r: 200, g: 30, b: 35, name: "My skein" }));
    const added = doc.pattern.palette.at(-1)!;
    expect(doc.pattern.palette.length).toBe(before + 1);
    expect(added).toMatchObject({ name: "My skein", rgb: { r: 200, g: 30, b: 35 } });
    expect(screen.getByRole("heading", { name: "Closest to your skein" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Have the skein? Match it from a photo" }));
    expect(matched).toEqual([{ key: added.key }]);
  });

  it.each([
    ["a channel out of range", { r: 256, g: 0, b: 0 }],
    ["a channel that is not whole", { r: 1.5, g: 0, b: 0 }],
  ])("adds nothing for a skein colour with %s", async (_name, rgb) => {
    const { doc, commands } = mountEditor({ cols: 10, rows: 10 });
    const before = doc.pattern.palette.length;
    await act(() => commands.execute("color.shadeFor", { key: null, ...rgb }));
    expect(doc.pattern.palette.length).toBe(before);
  });
});
