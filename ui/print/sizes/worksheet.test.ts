import { describe, expect, it } from "vitest";
import {
  addLayer,
  BACKGROUND_KEY_RECORD,
  ChartDocument,
  LAYERS_KEY,
  LETTERING_RECORDS_KEY,
  markNoStitch,
  noStitchOf,
  setCells,
  setLayerVisible,
  type Pattern,
} from "../../document";
import { chart, key } from "../../document/testing/fixtures";
import { SIZE_SHEETS } from "../../templates";
import { blanketChart } from "../testing/own-design-chart";
import { GradingBudgetError } from "./grading";
import { finishedInches } from "./own-design";
import {
  buildWorksheetSizes,
  CHART_SIZING_KEY,
  checkWorksheetBudget,
  detectBackground,
  layerPieceBudget,
  nearestTableSize,
  readChartSizing,
  rememberChartSizingCommand,
  resizePieceToSize,
  splitLayerPieces,
  worksheetTables,
  type WorksheetTable,
} from "./worksheet";

const size = (id: string, width = 20, length = 30) => ({ id, label: id, width, length });
const worksheet = (edit: Record<string, unknown> = {}, sizes: unknown[] = [size("a"), size("b")]) => ({
  version: 1,
  table: { id: "custom", sizes },
  currentSize: "a",
  backgrounds: { "0": 1 },
  ...edit,
});
const getter = Object.defineProperty({ ...size("c") }, "width", { get: () => 10, enumerable: true });

describe("readChartSizing", () => {
  it.each<[string, unknown, boolean]>([
    ["a sound worksheet", worksheet(), true],
    [
      "one with body measurements and layer pieces",
      worksheet({ layerPieces: true }, [{ ...size("a"), body: { bust: 34 } }]),
      true,
    ],
    [
      "32 sizes",
      worksheet(
        {},
        Array.from({ length: 32 }, (_, i) => size(i === 0 ? "a" : `s${i}`)),
      ),
      true,
    ],
    [
      "33 sizes",
      worksheet(
        {},
        Array.from({ length: 33 }, (_, i) => size(i === 0 ? "a" : `s${i}`)),
      ),
      false,
    ],
    ["no sizes", worksheet({ currentSize: "a" }, []), false],
    [
      "labels Small and small ",
      worksheet({}, [
        { ...size("a"), label: "Small" },
        { ...size("b"), label: "small " },
      ]),
      false,
    ],
    ["a repeated id", worksheet({}, [size("a"), size("a")]), false],
    ["a width of 0", worksheet({}, [size("a", 0)]), false],
    ["a length past 10,000", worksheet({}, [size("a", 20, 10_001)]), false],
    ["an infinite width", worksheet({}, [size("a", 1e309)]), false],
    ["a NaN length", worksheet({}, [size("a", 20, Number.NaN)]), false],
    ["an id of 81 characters", worksheet({ currentSize: "x".repeat(81) }, [size("x".repeat(81))]), false],
    ["a label of 121 characters", worksheet({}, [{ ...size("a"), label: "x".repeat(121) }]), false],
    ["an empty label", worksheet({}, [{ ...size("a"), label: "" }]), false],
    ["a body name of 81 characters", worksheet({}, [{ ...size("a"), body: { ["x".repeat(81)]: 30 } }]), false],
    ["a background key of 70,000", worksheet({ backgrounds: { "0": 70_000 } }), false],
    ["a background key of 1.5", worksheet({ backgrounds: { "0": 1.5 } }), false],
    ["a piece index of 121 characters", worksheet({ backgrounds: { ["1".repeat(121)]: 1 } }), false],
    ["version 2", worksheet({ version: 2 }), false],
    ["a current size not in the table", worksheet({ currentSize: "z" }), false],
    ["layer pieces as text", worksheet({ layerPieces: "yes" }), false],
    ["a size read through a getter", worksheet({}, [size("a"), getter]), false],
    ["a list", [worksheet()], false],
    ["nothing", undefined, false],
  ])("%s", (_name, value, valid) => {
    expect(readChartSizing(value) !== undefined).toBe(valid);
  });

  it("gives a deep copy whose maps have no prototype", () => {
    const value = worksheet({ backgrounds: { "0": 3, "1": 4 } }, [{ ...size("a"), body: { bust: 34 } }]);
    const read = readChartSizing(value)!;
    value.table.sizes[0] = size("q");
    (value.backgrounds as Record<string, number>)["0"] = 9;
    expect(read.table.sizes[0].body).toEqual({ bust: 34 });
    expect(read.backgrounds["0"]).toBe(3);
    expect(Object.getPrototypeOf(read.backgrounds)).toBeNull();
    const hostile = JSON.parse('{"__proto__": 5, "constructor": 6}') as Record<string, number>;
    expect(readChartSizing(worksheet({ backgrounds: hostile }))?.backgrounds).toEqual(
      Object.assign(Object.create(null), hostile),
    );
    expect(({} as Record<string, unknown>).constructor).toBe(Object);
  });

  it("cuts a size sheet's labels to the size's name and numbers the repeated ones", () => {
    const scarf = SIZE_SHEETS.find((sheet) => sheet.category === "scarf")!;
    const sizes = scarf.sizes.map((s) => ({ id: s.id, label: s.label, width: 10, length: 60 }));
    const read = readChartSizing({ ...worksheet(), table: { id: "scarf", sizes }, currentSize: sizes[0].id })!;
    const child = read.table.sizes.filter((s) => s.label.startsWith("Child (5+)")).map((s) => s.label);
    expect(child).toEqual(["Child (5+) · 1", "Child (5+) · 2"]);
    const table = worksheetTables(blanketChart(), []).find((t) => t.id === "scarf")!;
    expect(table.sizes.map((s) => s.label)).toEqual(read.table.sizes.map((s) => s.label));
  });
});

describe("rememberChartSizingCommand", () => {
  it("keeps the worksheet in one undo step, and none for the same worksheet again", () => {
    const doc = new ChartDocument(chart());
    const value = worksheet();
    expect(doc.execute(rememberChartSizingCommand(value, "Use and remember this size table"))).toBe(true);
    expect(doc.history.entries).toHaveLength(1);
    expect(readChartSizing(doc.pattern.extensions[CHART_SIZING_KEY])).toEqual(readChartSizing(value));
    doc.execute(rememberChartSizingCommand(structuredClone(value), "Use and remember this size table"));
    expect(doc.history.entries).toHaveLength(1);
    expect(() => rememberChartSizingCommand(worksheet({ version: 2 }), "x")).toThrow("invalid sizing worksheet");
  });
});

/** A chart of `cols` × `rows` at 16 stitches and 16 rows to 4 in: a quarter inch a cell. */
const atGauge = (cols: number, rows: number): Pattern => ({
  ...chart({ cols, rows, craft: "tapestry" }),
  gauge: { stitchesPer4in: 16, rowsPer4in: 16, cellStitches: 1, cellRows: 1 },
});

describe("nearestTableSize", () => {
  const table: WorksheetTable = { id: "custom", sizes: [size("s", 18, 24), size("m", 24, 30), size("l", 30, 40)] };
  it.each<[string, Pattern, WorksheetTable, string]>([
    ["a 20 × 24 in chart", atGauge(80, 96), table, "s"],
    ["a 25 × 31 in chart", atGauge(100, 124), table, "m"],
    ["a tie", atGauge(80, 96), { id: "custom", sizes: [size("x", 16, 24), size("y", 25, 24)] }, "x"],
    ["a chart without a gauge", { ...atGauge(80, 96), gauge: undefined }, table, "s"],
    ["an empty table", { ...atGauge(80, 96), gauge: undefined }, { id: "custom", sizes: [] }, ""],
  ])("%s", (_name, pattern, sizes, expected) => {
    expect(nearestTableSize(pattern, sizes)).toBe(expected);
  });
});

describe("detectBackground", () => {
  /** 100 worked cells: the counts of keys 1, 2 and 3, the rest empty. */
  const counted = (counts: readonly number[], edit: Partial<Pattern> = {}): Pattern => {
    const pattern = chart({ cols: 10, rows: 11, colors: 3, craft: "tapestry" });
    const cells = new Uint16Array(110);
    let at = 0;
    counts.forEach((count, i) => cells.fill(i + 1, at, (at += count)));
    return { ...pattern, cells, ...edit };
  };
  it.each<[string, Pattern, number, boolean]>([
    ["one key", counted([100]), 1, false],
    ["70 to 30", counted([30, 70]), 2, false],
    ["55 % of the worked cells", counted([55, 25, 20]), 1, true],
    ["a second close to the first", counted([62, 0, 38]), 1, false],
    ["the editor's stored key", counted([80, 20], { extensions: { [BACKGROUND_KEY_RECORD]: 2 } }), 2, false],
    ["a stored key off the palette", counted([20, 80], { extensions: { [BACKGROUND_KEY_RECORD]: 9 } }), 2, false],
    ["no worked cell", counted([]), 1, false],
  ])("%s", (_name, pattern, key, ambiguous) => {
    expect(detectBackground(pattern)).toEqual({ key, ambiguous });
  });

  it("does not count no-stitch cells", () => {
    const doc = new ChartDocument(counted([40, 60]));
    doc.execute(markNoStitch(Array.from({ length: 50 }, (_, i) => 40 + i)));
    expect(detectBackground(doc.pattern)).toEqual({ key: 1, ambiguous: false });
  });
});

describe("worksheetTables", () => {
  it("offers the body tables in their order, then the size sheets at the chart's gauge", () => {
    const blanket = blanketChart();
    const tables = worksheetTables(blanket, []);
    expect(tables.map((t) => t.id)).toEqual(["women", "men", "kids", "blanket", "scarf", "pillow"]);
    const men = tables.find((t) => t.id === "men")!;
    expect(men.sizes.length).toBeGreaterThan(0);
    for (const s of men.sizes) expect(s.width).toBeCloseTo(((s.body?.bust ?? s.body?.chest) as number) / 2, 9);
    const queen = tables.find((t) => t.id === "blanket")!.sizes.find((s) => s.id === "queen-200x200")!;
    expect({ width: queen.width, length: queen.length }).toEqual(finishedInches(blanket, 200, 200));
    expect(queen.label).toBe("Queen · 1");
    expect(worksheetTables({ ...blanket, gauge: undefined }, [])).toEqual([]);
  });
});

describe("splitLayerPieces", () => {
  /** A 10 × 8 chart: the background layer's cells in the left four columns, a second layer's in a block on the right. */
  function layered(): ChartDocument {
    const doc = new ChartDocument(chart({ cols: 10, rows: 8, craft: "tapestry" }));
    doc.execute(
      setCells(
        Array.from({ length: 32 }, (_, i) => Math.floor(i / 4) * 10 + (i % 4)),
        key(1),
      ),
    );
    doc.execute(addLayer());
    doc.execute(setCells([26, 27, 28, 36, 37, 38, 47], key(2)));
    return doc;
  }
  const rows = (piece: Pattern) =>
    Array.from({ length: piece.grid.rows }, (_, r) =>
      Array.from(piece.cells.subarray(r * piece.grid.cols, (r + 1) * piece.grid.cols)).join(""),
    );

  it("makes each visible stitch layer with cells a piece cut to its cells, the rest marked no-stitch", () => {
    const doc = layered();
    doc.execute(addLayer());
    doc.execute(setCells([0], key(3)));
    doc.execute(setLayerVisible("L3", false));
    const pattern = { ...doc.pattern, extensions: { ...doc.pattern.extensions, [LETTERING_RECORDS_KEY]: {} } };
    const pieces = splitLayerPieces(pattern, true);
    expect(pieces.map((p) => [p.meta.title, p.grid.cols, p.grid.rows])).toEqual([
      ["Background", 4, 8],
      ["Layer 2", 3, 3],
    ]);
    expect(rows(pieces[1])).toEqual(["222", "222", "020"]);
    expect(Array.from(noStitchOf(pieces[1])!.mask)).toEqual([0, 0, 0, 0, 0, 0, 1, 0, 1]);
    expect(noStitchOf(pieces[0])).toBeUndefined();
    for (const piece of pieces)
      for (const record of [LAYERS_KEY, LETTERING_RECORDS_KEY])
        expect(Object.hasOwn(piece.extensions, record)).toBe(false);
  });

  it("keeps the chart whole without layer pieces or layers", () => {
    const doc = layered();
    expect(splitLayerPieces(doc.pattern, false)).toEqual([doc.pattern]);
    const plain = chart();
    expect(splitLayerPieces(plain, true)).toEqual([plain]);
  });

  it("refuses a split past the budget", () => {
    const big = chart({ cols: 800, rows: 800, craft: "tapestry" });
    expect(() => layerPieceBudget(big, false)).not.toThrow();
    const doc = new ChartDocument(big);
    doc.execute(addLayer());
    expect(() => layerPieceBudget(doc.pattern, true)).toThrow(GradingBudgetError);
  });
});

describe("resizePieceToSize", () => {
  /** A tapestry piece on key 1; each block [col, row, width, height, key] drawn over it, key 0 for cells left unworked. */
  function piece(cols: number, rows: number, blocks: readonly (readonly number[])[] = []): Pattern {
    const doc = new ChartDocument({
      ...chart({ cols, rows, colors: 3, craft: "tapestry" }),
      cells: new Uint16Array(cols * rows).fill(1),
    });
    for (const [col, row, width, height, value] of blocks) {
      const cells = Array.from(
        { length: width * height },
        (_, i) => (row + Math.floor(i / width)) * cols + col + (i % width),
      );
      if (value === 0) doc.execute(markNoStitch(cells));
      else doc.execute(setCells(cells, key(value)));
    }
    return doc.pattern;
  }
  const at = (pattern: Pattern, col: number, row: number) => pattern.cells[row * pattern.grid.cols + col];

  it("keeps a heart near the last rows at its offset from the centre line and its distance from the last row", () => {
    const source = piece(60, 60, [[10, 50, 10, 6, 2]]);
    const { pattern, placement } = resizePieceToSize(source, 90, 80, 1)!;
    expect(placement).toMatchObject({ targetX: 25, targetY: 70, anchor: "hem" });
    expect([at(pattern, 25, 70), at(pattern, 34, 75), at(pattern, 24, 70), at(pattern, 25, 69)]).toEqual([2, 2, 1, 1]);
    expect(pattern.cells.filter((k) => k === 2)).toHaveLength(60);
  });

  it("scales unworked corners with the outline, and refuses artwork that lands on one", () => {
    const corners = [
      [0, 0, 5, 5, 0],
      [15, 0, 5, 5, 0],
    ];
    const source = piece(20, 20, [...corners, [5, 0, 10, 4, 2]]);
    const up = resizePieceToSize(source, 40, 40, 1)!.pattern;
    const marks = noStitchOf(up)!.mask;
    expect([marks[9 * 40 + 9], marks[10 * 40 + 9], marks[9 * 40 + 10], marks[9 * 40 + 30]]).toEqual([1, 0, 0, 1]);
    expect(marks.reduce((sum, m) => sum + m, 0)).toBe(200);
    expect(resizePieceToSize(source, 10, 10, 1)).toBeUndefined();
    expect(resizePieceToSize(piece(20, 20, corners), 10, 10, 1)).toBeDefined();
  });

  it("keeps a band's colour columns in every length", () => {
    const band = piece(12, 6, [
      [0, 0, 3, 6, 2],
      [7, 0, 2, 6, 3],
    ]);
    const long = resizePieceToSize(band, 12, 40, 1)!;
    expect(long.placement).toBeUndefined();
    const first = Array.from(band.cells.subarray(0, 12));
    for (let r = 0; r < 40; r++) expect(Array.from(long.pattern.cells.subarray(r * 12, r * 12 + 12))).toEqual(first);
  });

  it("drops the records of the whole design and the typed skeins, and keeps the current size as it is", () => {
    const source = piece(30, 30, [[12, 4, 6, 6, 2]]);
    const records = {
      [LAYERS_KEY]: {},
      [LETTERING_RECORDS_KEY]: {},
      "marrowlace.progress": {},
      "marrowlace.patternMaker": {},
    };
    const palette = source.palette.map((e) => ({
      ...e,
      yarn: { name: "Y", skeinsNeeded: 2, skeinsNeededOverride: true },
    }));
    const decorated = { ...source, palette, extensions: { ...source.extensions, ...records, other: 1 } };
    const { pattern } = resizePieceToSize(decorated, 40, 40, 1)!;
    expect(Object.keys(pattern.extensions)).toEqual(["other"]);
    expect(pattern.palette.every((e) => e.yarn?.skeinsNeeded === undefined)).toBe(true);
    const kept = resizePieceToSize(decorated, 40, 40, 1, true)!;
    expect(kept.pattern).toEqual(decorated);
    expect(kept.placement).toMatchObject({ targetX: 12, targetY: 4, anchor: "top" });
  });

  it.each<[string, Pattern, number, number, number]>([
    ["cross stitch", { ...piece(10, 10), craft: "crossStitch" }, 20, 20, 1],
    ["a dc piece", { ...piece(10, 10), instructions: { ...piece(10, 10).instructions, rowStitch: "dc" } }, 20, 20, 1],
    ["no columns", piece(10, 10), 0, 20, 1],
    ["2001 rows", piece(10, 10), 20, 2001, 1],
    ["half a column", piece(10, 10), 20.5, 20, 1],
    ["a background off the palette", piece(10, 10), 20, 20, 9],
    ["a cell off the palette", { ...piece(10, 10), cells: new Uint16Array(100).fill(7) }, 20, 20, 1],
    ["artwork wider than the size", piece(20, 10, [[2, 2, 16, 2, 2]]), 12, 10, 1],
  ])("nothing for %s", (_name, source, cols, rows, background) => {
    expect(resizePieceToSize(source, cols, rows, background)).toBeUndefined();
  });
});

describe("buildWorksheetSizes", () => {
  const gauge = { stitchesPer4in: 16, rowsPer4in: 16, cellStitches: 1, cellRows: 1 };
  /** Two layers of a 10 × 10 in chart as pieces: a 5 × 10 in panel with a motif and a plain 3 × 5 in panel. */
  function pieces(): Pattern[] {
    const doc = new ChartDocument({ ...chart({ cols: 40, rows: 40, colors: 3, craft: "tapestry" }), gauge });
    const block = (col: number, row: number, width: number, height: number) =>
      Array.from({ length: width * height }, (_, i) => (row + Math.floor(i / width)) * 40 + col + (i % width));
    doc.execute(setCells(block(0, 0, 20, 40), key(1)));
    doc.execute(setCells(block(8, 5, 4, 4), key(2)));
    doc.execute(addLayer());
    doc.execute(setCells(block(24, 8, 12, 20), key(3)));
    return splitLayerPieces(doc.pattern, true);
  }
  const sheet = (sizes: readonly (readonly [string, number, number])[]) =>
    worksheet(
      { backgrounds: {}, currentSize: sizes[0][0] },
      sizes.map(([id, width, length]) => size(id, width, length)),
    );
  const grids = (made: { pieces: readonly { pattern: Pattern }[] }) =>
    made.pieces.map(({ pattern }) => [pattern.grid.cols, pattern.grid.rows]);

  it("sizes the first piece to the table and the others in proportion to it", () => {
    const { sizes, excluded } = buildWorksheetSizes(
      pieces(),
      sheet([
        ["own", 5, 10],
        ["big", 10, 20],
      ]),
      ["own", "big"],
    );
    expect(excluded).toEqual([]);
    expect(sizes.map(grids)).toEqual([
      [
        [20, 40],
        [12, 20],
      ],
      [
        [40, 80],
        [24, 40],
      ],
    ]);
    expect(sizes[1].pieces[0].placement).toMatchObject({ targetX: 18, targetY: 5, anchor: "top" });
    expect(sizes[1].pieces.map((p) => p.instructions.rows.length)).toEqual([80, 40]);
    expect(sizes[0].pieces.every((p) => p.current)).toBe(true);
  });

  it.each<[string, Pattern[], unknown, string[], string]>([
    [
      "a piece without a gauge",
      [{ ...pieces()[0], gauge: undefined }],
      sheet([
        ["own", 5, 10],
        ["big", 10, 20],
      ]),
      ["big"],
      "unsupportedChart 0",
    ],
    [
      "a size the motif does not fit",
      pieces(),
      sheet([
        ["own", 5, 10],
        ["tiny", 0.5, 10],
      ]),
      ["tiny"],
      "artworkTooLarge 0",
    ],
  ])("leaves out %s", (_name, from, value, ids, issue) => {
    const { sizes, excluded } = buildWorksheetSizes(from, value, ids);
    expect([sizes, excluded.map((e) => `${e.code} ${e.pieceId}`)]).toEqual([[], [issue]]);
  });

  it("gives nothing for an invalid worksheet and refuses sizes past the budget", () => {
    expect(buildWorksheetSizes(pieces(), { version: 2 }, ["own"])).toEqual({ sizes: [], excluded: [] });
    const huge = sheet([
      ["own", 5, 10],
      ["huge", 400, 400],
    ]);
    expect(() => buildWorksheetSizes(pieces(), huge, ["huge"])).toThrow(GradingBudgetError);
    expect(() => checkWorksheetBudget(pieces(), huge, ["own"])).not.toThrow();
  });
});
