import { describe, expect, it } from "vitest";
import { boxMask } from "../cells/mask-build";
import { ChartDocument } from "../chart-document/document";
import { chart, cellsText, entry, errorCode, key } from "../testing/fixtures";
import { compositeCommand } from "../edits/composite";
import { cellPlanCommand, enhanceCommand, replaceColor, setCells } from "./cell-commands";
import { addPaletteEntry, removePaletteEntry, reorderPalette, updatePaletteEntry } from "./palette-commands";
import { replacePatternCommand } from "./replace-pattern";
import { setCraft, setFabric, setGauge, setInstructionSettings, setMeta, setUnits } from "./setting-commands";
import { constructionForWorked } from "../features/garment-piece/direction";

const docOf = (cells = "1203 0000 3330") => new ChartDocument(chart({ cells }));
const keys = (doc: ChartDocument) => doc.pattern.palette.map((e) => e.key);

describe("cell commands", () => {
  it("labels erasing, which needs no palette entry, and refuses unknown keys", () => {
    expect(setCells([0], key(0)).label).toBe("Erase");
    expect(setCells([0], key(1)).label).toBe("Draw");
    const doc = docOf();
    expect(doc.execute(setCells([0, 99], key(0)))).toBe(true);
    expect(() => doc.execute(setCells([1], key(9)))).toThrow("Palette key 9 is not in this pattern's palette.");
  });

  it("copies its indices when made", () => {
    const indices = [0];
    const command = setCells(indices, key(2));
    indices[0] = 5;
    const doc = docOf();
    doc.execute(command);
    expect(cellsText(doc.pattern)).toBe("2203 0000 3330");
  });

  it("applies a plan all or nothing: a stale cell throws before any cell changes", () => {
    const doc = docOf();
    const plan = enhanceCommand([
      { index: 1, from: 2, to: 1 },
      { index: 0, from: 3, to: 2 },
    ]);
    expect(() => doc.execute(plan)).toThrow("The chart changed since Enhance looked at it (cell 0).");
    expect(cellsText(doc.pattern)).toBe("1203 0000 3330");
    doc.execute(
      cellPlanCommand(
        [
          { index: 3, from: 3, to: 1 },
          { index: 0, from: 1, to: 2 },
        ],
        { type: "plan", label: "Plan" },
      ),
    );
    expect(cellsText(doc.pattern)).toBe("2201 0000 3330");
  });

  it.each([
    [[{ index: -1, from: 0, to: 1 }], "Change 0 has a non-index -1."],
    [
      [
        { index: 2, from: 0, to: 1 },
        { index: 2, from: 0, to: 2 },
      ],
      "Two changes for cell 2.",
    ],
  ])("refuses a bad plan when it is made", (changes, message) => {
    expect(() => cellPlanCommand(changes, { type: "p", label: "p" })).toThrow(message);
  });

  it("refuses a plan past the chart or to an unknown key", () => {
    const doc = docOf();
    expect(() => doc.execute(enhanceCommand([{ index: 12, from: 0, to: 1 }]))).toThrow(
      "Change targets cell 12, outside a 12-cell chart.",
    );
    expect(errorCode(() => doc.execute(enhanceCommand([{ index: 4, from: 0, to: 8 }])))).toBe("UNKNOWN_PALETTE_KEY");
  });

  it("reverts the parts already applied when a later part of a composite throws", () => {
    const doc = docOf();
    const command = compositeCommand("both", "Both", [setCells([4], key(1)), setCells([5], key(9))]);
    expect(errorCode(() => doc.execute(command))).toBe("UNKNOWN_PALETTE_KEY");
    expect(cellsText(doc.pattern)).toBe("1203 0000 3330");
  });

  it("replaces a colour inside the selection only; none found leaves no history entry", () => {
    const doc = docOf();
    expect(doc.execute(replaceColor(key(3), key(2), { selection: boxMask(0, 1, 1, 2, 4, 3) }))).toBe(true);
    expect(cellsText(doc.pattern)).toBe("1203 0000 2230");
    expect(doc.execute(replaceColor(key(1), key(2), { selection: boxMask(0, 1, 3, 1, 4, 3) }))).toBe(false);
    expect(doc.history.entries).toHaveLength(1);
  });
});

describe("palette commands", () => {
  const newColor = { name: "New", abbrev: "N", rgb: { r: 9, g: 9, b: 9 }, symbolId: "" };

  it("adds at the end with the next order; an explicit key 500 keeps later keys above it", () => {
    const doc = docOf();
    doc.execute(addPaletteEntry({ ...newColor, key: 500, thread: undefined }));
    doc.execute(addPaletteEntry(newColor));
    expect(doc.pattern.palette.slice(-2).map((e) => [e.key, e.order, "thread" in e])).toEqual([
      [500, 4, false],
      [501, 5, false],
    ]);
    expect(errorCode(() => doc.execute(addPaletteEntry({ ...newColor, key: 500 })))).toBe("DUPLICATE_PALETTE_KEY");
  });

  it("refuses a 65,535th entry", () => {
    const doc = new ChartDocument(chart({ colors: 65534, cols: 1, rows: 1 }));
    expect(() => doc.execute(addPaletteEntry(newColor))).toThrow("Palette is limited to 65534 entries.");
  });

  it("edits an entry, removes a field given as nothing, and returns nothing for an equal result", () => {
    const doc = docOf();
    doc.execute(updatePaletteEntry(key(2), { name: "Sky", thread: { brand: "b", code: "1", name: "n" } }));
    doc.execute(updatePaletteEntry(key(2), { thread: undefined }));
    expect(doc.pattern.palette[1]).toEqual({ ...entry(2), name: "Sky" });
    expect(doc.execute(updatePaletteEntry(key(2), { name: "Sky" }))).toBe(false);
    expect(errorCode(() => doc.execute(updatePaletteEntry(key(2), { rgb: { r: 300, g: 0, b: 0 } })))).toBe(
      "INVALID_ARGUMENT",
    );
    expect(() => doc.execute(updatePaletteEntry(key(7), {}))).toThrow("Palette key 7 is not in the palette.");
  });

  it("refuses to remove a colour used by 3 cells, naming the count", () => {
    const doc = docOf();
    expect(() => doc.execute(removePaletteEntry(key(3)))).toThrow(
      expect.objectContaining({
        code: "PALETTE_ENTRY_IN_USE",
        message: "Palette key 3 is used by 4 cells.",
        details: { key: 3, count: 4 },
      }),
    );
    const three = new ChartDocument(chart({ cells: "3030 3000 0000" }));
    expect(() => three.execute(removePaletteEntry(key(3)))).toThrow("Palette key 3 is used by 3 cells.");
  });

  it("removing with clearing cells undoes back to the same cells and entry position", () => {
    const doc = new ChartDocument(chart({ cells: "3020 3000 0300" }));
    doc.execute(removePaletteEntry(key(2), { clearCells: true }));
    expect([cellsText(doc.pattern), keys(doc)]).toEqual(["3000 3000 0300", [1, 3]]);
    doc.undo();
    expect([cellsText(doc.pattern), keys(doc)]).toEqual(["3020 3000 0300", [1, 2, 3]]);
    doc.redo();
    expect(keys(doc)).toEqual([1, 3]);
  });

  it("reorders: listed keys first, the rest by order, orders renumbered; the same order is no change", () => {
    const doc = docOf();
    doc.execute(reorderPalette([key(3)]));
    expect(doc.pattern.palette.map((e) => [e.key, e.order])).toEqual([
      [3, 0],
      [1, 1],
      [2, 2],
    ]);
    expect(doc.execute(reorderPalette([key(3), key(1)]))).toBe(false);
    expect(() => doc.execute(reorderPalette([key(1), key(1)]))).toThrow("Palette key 1 is listed twice.");
  });
});

describe("chart-setting commands", () => {
  it("sets chart information; a non-text value is refused", () => {
    const doc = docOf();
    doc.execute(setMeta({ title: "Fox", designer: undefined }));
    expect(doc.pattern.meta).toMatchObject({ title: "Fox", designer: "" });
    expect(() => doc.execute(setMeta({ notes: 5 as unknown as string }))).toThrow("meta.notes must be a string.");
  });

  it("follows the craft's default gauge but keeps a gauge the user chose", () => {
    const doc = new ChartDocument(chart({ craft: "graphghan" }));
    doc.execute(setCraft("knitStranded"));
    expect(doc.pattern.gauge).toMatchObject({ stitchesPer4in: 18, rowsPer4in: 24 });
    const own = { stitchesPer4in: 20, rowsPer4in: 20, cellStitches: 1, cellRows: 1 };
    const custom = new ChartDocument(chart({ craft: "graphghan" }));
    custom.execute(setGauge(own));
    custom.execute(setCraft("knitStranded"));
    expect(custom.pattern.gauge).toEqual(own);
    expect(custom.execute(setGauge(own))).toBe(false);
  });

  it("staggers the grid for peyote and straightens it again; loom row order follows only while default", () => {
    const doc = new ChartDocument(chart({ craft: "beadLoom" }));
    doc.execute(setCraft("beadPeyote"));
    expect([doc.pattern.grid.offset, doc.pattern.instructions.rowOrder]).toEqual(["columns", "alternating"]);
    doc.execute(setCraft("c2c"));
    expect("offset" in doc.pattern.grid).toBe(false);
    expect(doc.pattern.grid.cellAspect).toBe(1);
  });

  it("gives a chart turned cross stitch a fabric and cell aspect 1", () => {
    const doc = new ChartDocument(chart({ craft: "filet" }));
    doc.execute(setCraft("crossStitch"));
    expect([doc.pattern.fabric?.count, doc.pattern.grid.cellAspect, doc.pattern.gauge?.cellStitches]).toEqual([
      14, 1, 3,
    ]);
    doc.undo();
    expect([doc.pattern.craft, doc.pattern.fabric]).toEqual(["filet", undefined]);
  });

  it.each([
    [{ terms: "AU" }, "Invalid instruction setting terms=AU."],
    [{ leftHanded: "yes" }, "Invalid instruction setting leftHanded=yes."],
    [{ format: { preset: "braced", extra: 1 } }, 'Invalid instruction setting format={"preset":"braced","extra":1}.'],
  ])("refuses the instruction setting %j", (settings, message) => {
    expect(() => docOf().execute(setInstructionSettings(settings as never))).toThrow(message);
  });

  it("stores a bare format preset and removes the format with null", () => {
    const doc = docOf();
    doc.execute(setInstructionSettings({ format: { preset: "braced" }, terms: "UK" }));
    expect(doc.pattern.instructions).toMatchObject({ format: { preset: "braced" }, terms: "UK" });
    doc.execute(setInstructionSettings({ format: null }));
    expect("format" in doc.pattern.instructions).toBe(false);
  });

  it("stores a format record as the given normaliser makes it, judged against the patched settings", () => {
    const normalizeFormat = (value: unknown, settings: { colorNaming: string }) => {
      const record = value as { rowPrefix?: string };
      const problems = record.rowPrefix?.includes("{n}") === false ? ["rowPrefix must contain {n}"] : [];
      return { format: { preset: "custom", ...record, colorLabel: settings.colorNaming }, problems };
    };
    const doc = docOf();
    doc.execute(setInstructionSettings({ colorNaming: "names", format: { rowPrefix: "R{n}: " } }, { normalizeFormat }));
    expect(doc.pattern.instructions.format).toEqual({ preset: "custom", rowPrefix: "R{n}: ", colorLabel: "names" });
    const refused = setInstructionSettings({ format: { rowPrefix: "Row" } }, { normalizeFormat });
    expect(() => doc.execute(refused)).toThrow("Invalid instruction setting format: rowPrefix must contain {n}.");
    expect(doc.pattern.instructions.format).toEqual({ preset: "custom", rowPrefix: "R{n}: ", colorLabel: "names" });
    doc.undo();
    expect("format" in doc.pattern.instructions).toBe(false);
  });

  it("checks units and fabric", () => {
    const doc = docOf();
    expect(() => doc.execute(setUnits("furlongs" as never))).toThrow('Unknown units "furlongs".');
    expect(errorCode(() => doc.execute(setFabric({ count: -1, color: { r: 0, g: 0, b: 0 } })))).toBe(
      "INVALID_ARGUMENT",
    );
    expect(doc.execute(setFabric({ count: 16, color: { r: 0, g: 0, b: 0 } }))).toBe(true);
  });
});

describe("whole-record replacement", () => {
  it("never leaves duplicate palette keys: keys handed out afterwards skip the new record's keys", () => {
    const doc = new ChartDocument(chart({ colors: 2 }));
    const other = chart({ colors: 0 });
    const replacement = { ...other, palette: [entry(3), entry(4), entry(9)] };
    doc.execute(replacePatternCommand(replacement, "loadOther", "Load the other version"));
    doc.execute(addPaletteEntry({ name: "x", abbrev: "", rgb: { r: 0, g: 0, b: 0 }, symbolId: "" }));
    expect(keys(doc)).toEqual([3, 4, 9, 10]);
    doc.undo();
    doc.undo();
    expect(keys(doc)).toEqual([1, 2]);
    const seen = new Set<number>();
    for (let i = 0; i < 20; i++) seen.add(doc.newPaletteKey());
    expect(seen.has(1) || seen.has(2)).toBe(false);
  });

  it("swaps every member and the selection back and forth", () => {
    const doc = docOf();
    doc.setSelection(boxMask(0, 0, 1, 1, 4, 3));
    const other = { ...chart({ cols: 2, rows: 2, cells: "12 21" }), gauge: undefined };
    delete (other as { gauge?: unknown }).gauge;
    doc.execute(replacePatternCommand(other, "revert", "Went back to the opened version"));
    expect([cellsText(doc.pattern), doc.pattern.grid.cols, "gauge" in doc.pattern, doc.selection]).toEqual([
      "12 21",
      2,
      false,
      undefined,
    ]);
    doc.undo();
    expect([cellsText(doc.pattern), doc.pattern.gauge?.stitchesPer4in]).toEqual(["1203 0000 3330", 5.5]);
  });
});

describe("chart settings of a garment band drawn as worn", () => {
  // The band's chart has the piece's rows as its columns: 14 stitches and 20 rows per 4 in make cells 0.7 as wide as tall.
  const gauge = { stitchesPer4in: 14, rowsPer4in: 20, cellStitches: 1, cellRows: 1 };
  const pieceOf = (direction: unknown) =>
    new ChartDocument({
      ...chart({ craft: "graphghan" }),
      extensions: {
        "marrowlace.patternMaker": { version: 1, chartOrientation: "asWorn", constructionDirection: direction },
      },
    });

  it("sets the gauge with the cells turned, keeps them on the same gauge again, and undoes exactly", () => {
    const doc = pieceOf(constructionForWorked("sideways"));
    const before = { grid: doc.pattern.grid, gauge: doc.pattern.gauge };
    doc.execute(setGauge(gauge));
    expect(doc.pattern.grid.cellAspect).toBeCloseTo(0.7, 12);
    const set = doc.pattern.grid;
    expect(doc.execute(setGauge({ ...gauge }))).toBe(false);
    doc.undo();
    expect(doc.pattern.grid).toBe(before.grid);
    expect(doc.pattern.gauge).toBe(before.gauge);
    doc.redo();
    expect(doc.pattern.grid).toEqual(set);
  });

  it.each<[string, unknown, number]>([
    ["a sideways band turns them", constructionForWorked("sideways"), 0.75],
    ["a bottom-up piece keeps them", constructionForWorked("bottomUp"), 4 / 3],
    ["a band whose direction does not parse keeps them", { kind: "sidewaysBand" }, 4 / 3],
  ])("changing the craft to knitting (18 × 24 per 4 in): %s", (_case, direction, aspect) => {
    const doc = pieceOf(direction);
    doc.execute(setCraft("knitStranded"));
    expect(doc.pattern.grid.cellAspect).toBeCloseTo(aspect, 12);
  });
});
