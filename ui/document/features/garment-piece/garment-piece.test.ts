import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  asWornDirection,
  asWornGauge,
  chartCellFor,
  chartGridSize,
  chartKind,
  constructionEdgeLabels,
  constructionForWorked,
  copyRecord,
  GARMENT_PIECE_KEY,
  isGarmentPiece,
  parseConstructionDirection,
  pieceCellFor,
  sidewaysBandDirection,
  type ConstructionDirection,
  type ConstructionEdgeLabel,
} from "./index";
import type { Gauge, Pattern } from "../../pattern/types";

const piece = (record: unknown, gauge?: Gauge): Pick<Pattern, "craft" | "gauge" | "extensions"> => ({
  craft: "graphghan",
  ...(gauge ? { gauge } : {}),
  extensions: { [GARMENT_PIECE_KEY]: record },
});
const asWorn = (direction: unknown) =>
  piece({ version: 1, chartOrientation: "asWorn", constructionDirection: direction });

describe("construction directions", () => {
  const at = (edge: ConstructionEdgeLabel["edge"], position: number, label: string) => ({ edge, position, label });
  it.each<[string, ConstructionEdgeLabel[]]>([
    ["bottomUp", [at("bottom", 0.5, "construction.start.hem"), at("top", 0.5, "construction.edge.end")]],
    [
      "sideways",
      [
        at("left", 0.5, "construction.start.start"),
        at("right", 0.5, "construction.edge.end"),
        at("bottom", 0.5, "construction.edge.attach"),
        at("top", 0.5, "construction.edge.free"),
      ],
    ],
    [
      "folded",
      [
        at("left", 1 / 3, "construction.start.start"),
        at("bottom", 0.75, "construction.visible"),
        at("left", 2 / 3, "construction.edge.attach"),
        at("right", 0.5, "construction.edge.free"),
        { ...at("fold", 0.5, "construction.fold"), axis: "columns" },
      ],
    ],
    ["rounds", [at("top", 0.5, "construction.start.crown"), at("bottom", 0.5, "construction.edge.brim")]],
    ["attachedRows", [at("top", 0.5, "construction.start.attach"), at("bottom", 0.5, "construction.edge.end")]],
    ["edging", [at("bottom", 0.5, "construction.start.attach"), at("top", 0.5, "construction.edge.free")]],
    ["inRound", [at("bottom", 0.5, "construction.start.attach"), at("top", 0.5, "construction.edge.free")]],
    ["round", [at("bottom", 0.5, "construction.start.attach"), at("top", 0.5, "construction.edge.free")]],
    ["flat", []],
  ])("pieces worked %s: the default direction parses as itself and labels its edges", (worked, labels) => {
    const direction = constructionForWorked(worked);
    if (direction) expect(parseConstructionDirection(direction)).toEqual(direction);
    expect(constructionEdgeLabels(direction)).toEqual(labels);
  });

  it("starts a band's stitches at the top only when it is attached there", () => {
    expect(sidewaysBandDirection("top").stitchesFrom).toBe("top");
    expect(sidewaysBandDirection("right", "vertical")).toMatchObject({ stitchesFrom: "bottom", bandAxis: "vertical" });
  });

  const band = constructionForWorked("folded")!;
  it.each<[string, unknown]>([
    ["not a record", [band]],
    ["a bottom-up piece whose rows start at the top", { ...constructionForWorked("bottomUp"), rowsFrom: "top" }],
    [
      "a top-down piece whose rows start at the bottom",
      { ...constructionForWorked("attachedRows"), rowsFrom: "bottom" },
    ],
    ["a band without an attached edge", { ...band, attachEdge: undefined }],
    ["a band whose rows start at the top", { ...band, rowsFrom: "top" }],
    ["a band without a side for its stitches", { ...band, stitchesFrom: "middle" }],
    ["a fold at 0", { ...band, fold: { ...band.fold, at: 0 } }],
    ["a fold at 1", { ...band, fold: { ...band.fold, at: 1 } }],
    ["a fold that turns by a text", { ...band, fold: { ...band.fold, turn: "yes" } }],
    ["an end label of no kind", { ...band, endLabel: "sleeve" }],
    ["a rail reversed by a number", { ...band, railReverse: 1 }],
    ["an unknown kind", { ...band, kind: "diagonal" }],
  ])("refuses %s", (_case, value) => {
    expect(parseConstructionDirection(value)).toBeUndefined();
  });

  it("copies what it accepts, own members only", () => {
    const stored = JSON.parse(
      '{"kind":"inRound","rowsFrom":"top","startLabel":"crown","endLabel":"brim","railReverse":false,' +
        '"fold":{"axis":"rows","at":0.25,"visible":"first","turn":false},"__proto__":{"attachEdge":"left"}}',
    );
    const copy = parseConstructionDirection(stored)!;
    expect(copy).toEqual({ ...constructionForWorked("rounds"), railReverse: false, fold: stored.fold });
    expect(copy.fold).not.toBe(stored.fold);
    const inherited = Object.create({ kind: "bottomUp", rowsFrom: "bottom", startLabel: "hem", endLabel: "end" });
    expect(parseConstructionDirection(inherited)).toBeUndefined();
  });

  it("reads a direction only from a piece drawn as worn", () => {
    const sideways = constructionForWorked("sideways");
    expect(asWornDirection(asWorn(sideways))).toEqual(sideways);
    expect(asWornDirection(piece({ version: 1, constructionDirection: sideways }))).toBeUndefined();
    // As worn with a direction that does not parse: no direction, so no labels around the chart.
    expect(constructionEdgeLabels(asWornDirection(asWorn({ kind: "sidewaysBand" })))).toEqual([]);
  });
});

describe("garment pieces among charts", () => {
  it.each<[string, Pattern["extensions"], boolean]>([
    ["a record", { [GARMENT_PIECE_KEY]: {} }, true],
    ["a list", { [GARMENT_PIECE_KEY]: [] }, false],
    ["null", { [GARMENT_PIECE_KEY]: null }, false],
    ["a record it only inherits", Object.create({ [GARMENT_PIECE_KEY]: {} }), false],
    ["nothing", {}, false],
  ])("a chart whose key holds %s", (_case, extensions, garment) => {
    expect(isGarmentPiece({ extensions })).toBe(garment);
    expect(chartKind({ craft: "tapestry", extensions })).toBe(garment ? "garment" : "tapestry");
  });

  it("copies maps from a file without prototypes or the names every object has", () => {
    const copy = copyRecord(
      JSON.parse('{"__proto__":{"polluted":1},"zone":{"constructor":2,"prototype":3,"maxW":4}}'),
    )!;
    expect(Object.getPrototypeOf(copy)).toBeNull();
    expect(Object.keys(copy)).toEqual(["zone"]);
    expect(Object.getPrototypeOf(copy.zone)).toBeNull();
    expect({ ...(copy.zone as object) }).toEqual({ maxW: 4 });
    expect(copyRecord([1])).toBeUndefined();
  });
});

describe("the as-worn gauge", () => {
  const gauge: Gauge = { stitchesPer4in: 14, rowsPer4in: 20, cellStitches: 1, cellRows: 2, yardsPerCell: 0.1 };
  it.each<[string, ReturnType<typeof piece>, Gauge | undefined]>([
    [
      "a sideways band turns stitches and rows",
      { ...asWorn(constructionForWorked("sideways")), gauge },
      { stitchesPer4in: 20, rowsPer4in: 14, cellStitches: 2, cellRows: 1, yardsPerCell: 0.1 },
    ],
    ["a bottom-up piece keeps its gauge", { ...asWorn(constructionForWorked("bottomUp")), gauge }, gauge],
    ["a band whose direction does not parse keeps it", { ...asWorn({ kind: "sidewaysBand" }), gauge }, gauge],
    ["a band without a gauge has none", asWorn(constructionForWorked("sideways")), undefined],
  ])("%s", (_case, chart, expected) => {
    expect(asWornGauge(chart)).toEqual(expected);
  });
});

describe("piece cells and chart cells", () => {
  it("turns a band of 12 stitches and 80 rows into 80 columns and 12 rows as worn", () => {
    expect(chartGridSize(constructionForWorked("sideways"), 12, 80)).toEqual({ cols: 80, rows: 12 });
    expect(chartGridSize(undefined, 12, 80)).toEqual({ cols: 12, rows: 80 });
  });

  it("turns the last part of a fold at 0.5 over 7 columns from column 4 (3.5 rounds up)", () => {
    const direction = constructionForWorked("folded")!;
    const columns = [0, 1, 2, 3, 4, 5, 6].map((row) => chartCellFor(direction, 3, 7, row, 0).col);
    expect(columns).toEqual([0, 1, 2, 3, 6, 5, 4]);
  });

  it.each<[string, ConstructionDirection | undefined, [number, number]]>([
    ["a legacy piece draws its first row at the bottom", undefined, [4, 0]],
    ["a top-down piece at the top", constructionForWorked("attachedRows"), [0, 0]],
    ["a band has its rows as columns, stitch 1 at the bottom", constructionForWorked("sideways"), [2, 0]],
    ["a band attached at the top has stitch 1 at the top", sidewaysBandDirection("top"), [0, 0]],
  ])("%s", (_case, direction, [row, col]) => {
    // Stitch 1 of the first row of a piece 3 stitches wide and 5 rows long.
    expect(chartCellFor(direction, 3, 5, 0, 0)).toEqual({ row, col });
  });

  const fold = fc.record({
    axis: fc.constantFrom("rows" as const, "columns" as const),
    at: fc.double({ min: 0.001, max: 0.999, noNaN: true }),
    visible: fc.constantFrom("first" as const, "last" as const),
    turn: fc.boolean(),
  });
  const direction = fc.oneof(
    fc.constant(undefined),
    fc.constantFrom(...["bottomUp", "rounds", "attachedRows", "edging"].map((worked) => constructionForWorked(worked))),
    fc
      .tuple(
        fc.constantFrom("top" as const, "bottom" as const, "left" as const, "right" as const),
        fc.constantFrom("top" as const, "bottom" as const),
        fc.option(fold, { nil: undefined }),
      )
      .map(([edge, stitchesFrom, f]) => ({ ...sidewaysBandDirection(edge, "horizontal", stitchesFrom), fold: f })),
  );
  const size = fc.integer({ min: 1, max: 60 });
  const place = fc.tuple(fc.nat(), fc.nat());

  it("finds every piece cell back from its chart cell, and every chart cell from its piece cell", () => {
    fc.assert(
      fc.property(direction, size, size, place, place, (d, cols, rows, [r, s], [cr, cc]) => {
        const chart = chartGridSize(d, cols, rows);
        const [row, stitch] = [r % rows, s % cols];
        const at = chartCellFor(d, cols, rows, row, stitch);
        expect(at.row >= 0 && at.row < chart.rows && at.col >= 0 && at.col < chart.cols).toBe(true);
        expect(pieceCellFor(d, chart.cols, chart.rows, at.row, at.col)).toEqual({ row, col: stitch });
        const [chartRow, chartCol] = [cr % chart.rows, cc % chart.cols];
        const back = pieceCellFor(d, chart.cols, chart.rows, chartRow, chartCol);
        expect(chartCellFor(d, cols, rows, back.row, back.col)).toEqual({ row: chartRow, col: chartCol });
      }),
      { numRuns: 2000 },
    );
  });
});
