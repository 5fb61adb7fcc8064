import { describe, expect, it } from "vitest";
import { outlineBand } from "./band";
import {
  clampOutlineWidth,
  newOutlineDraft,
  outlineCraftLine,
  outlineDraftFromLayer,
  outlineLayerCells,
  outlineSpec,
  outlineWidthCells,
  pickOutlineColour,
  planOutlineDraft,
  type OutlineDraft,
} from "./draft";
import { designMask, dominantColour, planOutline, planShapesOutline } from "./plan";

const W = 1; // white background
const R = 2; // red
const B = 3; // blue
const K = 4; // black
const PALETTE = [
  { key: W, rgb: { r: 255, g: 255, b: 255 } },
  { key: R, rgb: { r: 220, g: 30, b: 40 } },
  { key: B, rgb: { r: 30, g: 60, b: 200 } },
  { key: K, rgb: { r: 0, g: 0, b: 0 } },
];

/** A grid from rows of digits. */
const grid = (...rows: string[]) => ({
  cols: rows[0]!.length,
  rows: rows.length,
  cells: Uint16Array.from(rows.join(""), Number),
});
/** The rows of a mask or cell array as digits. */
const rowsOf = (cells: ArrayLike<number>, cols: number) =>
  Array.from({ length: cells.length / cols }, (_, r) =>
    Array.from({ length: cols }, (_, c) => cells[r * cols + c]).join(""),
  );

const HEART = grid("111111", "111111", "112211", "112211", "111111", "111111");

describe("outline band", () => {
  it.each([
    ["square", ["000000", "011110", "010010", "010010", "011110", "000000"]],
    ["rounded", ["000000", "001100", "010010", "010010", "001100", "000000"]],
  ] as const)("rings a shape outside with %s corners", (corners, ring) => {
    const shape = designMask(HEART, { backgroundKey: W });
    expect(rowsOf(outlineBand(shape, 6, 6, { width: 1, side: "outside", corners }), 6)).toEqual(ring);
  });

  it("grows a rectangular band when the widths across and down differ", () => {
    const g = grid("0000000", "0000000", "0000000", "0002000", "0000000", "0000000", "0000000");
    const band = outlineBand(designMask(g), 7, 7, { width: 1, widthRows: 2, side: "outside" });
    expect(rowsOf(band, 7)).toEqual(["0000000", "0011100", "0011100", "0010100", "0011100", "0011100", "0000000"]);
  });

  it.each([
    [{ width: 0, side: "outside" as const }, "outline width must be an integer ≥ 1 (got 0)."],
    [{ width: 1, widthRows: 1.5, side: "outside" as const }, "outline widthRows must be an integer ≥ 1 (got 1.5)."],
  ])("refuses %o", (options, message) => {
    expect(() => outlineBand(new Uint8Array(4), 2, 2, options)).toThrow(message);
  });

  it("refuses a shape of the wrong size", () => {
    expect(() => outlineBand(new Uint8Array(3), 2, 2, { width: 1, side: "outside" })).toThrow(
      "mask length 3 does not equal cols*rows (4).",
    );
  });
});

describe("planOutline", () => {
  const base = { key: K, width: 1, side: "outside" as const, corners: "square" as const, backgroundKey: W };

  it("leaves out a design touching the chart's edge on the whole design, but outlines it as a selection (off the chart)", () => {
    const g = grid("2211", "2211", "1111", "1111");
    const draft: OutlineDraft = {
      scope: "design",
      key: K,
      width: 1,
      craftReal: true,
      side: "outside",
      corners: "square",
      background: W,
      guessed: false,
      selection: null,
      layerId: null,
      editingLayerId: null,
    };
    expect(planOutlineDraft(g, draft, { cellAspect: 1 })!.changes).toEqual([]);
    const selected = planOutlineDraft(
      g,
      { ...draft, scope: "selection", selection: new Uint8Array(16).fill(1) },
      { cellAspect: 1 },
    )!;
    expect(selected.changes.map((c) => c.index)).toEqual([2, 6, 8, 9, 10]);
    expect(selected.offChart).toBe(true);
  });

  it("stops an outside band where it meets another colour and reports the place", () => {
    const g = grid("111111", "111111", "112231", "112231", "111111", "111111");
    const plan = planOutline({ ...base, grid: g, shape: Uint8Array.from(g.cells, (k) => (k === R ? 1 : 0)) });
    expect(plan.blocked).toEqual([{ cells: 2, col: 4, row: 2, cols: 1, rows: 2 }]);
    expect(plan.changes.every((c) => c.from === W)).toBe(true);
  });

  it("recolours the shape's rim for an inside band", () => {
    const g = grid("11111", "12221", "12221", "12221", "11111");
    const plan = planOutline({ ...base, grid: g, side: "inside", shape: designMask(g, { backgroundKey: W }) });
    expect(rowsOf(outlineLayerCells(plan, 5, 5), 5)).toEqual(["00000", "04440", "04040", "04440", "00000"]);
  });

  it("says when the outline has the shape's own colour next to it", () => {
    const g = grid("11111", "12441", "12441", "11111", "11111");
    const plan = planOutline({ ...base, grid: g, shape: Uint8Array.from(g.cells, (k) => (k === R ? 1 : 0)) });
    expect(plan.touchesSameColor).toBe(false);
    const both = planOutline({ ...base, grid: g, shape: designMask(g, { backgroundKey: W }) });
    expect(both.touchesSameColor).toBe(true);
  });

  it.each([
    [{ key: 0 }, "outline colour must be a palette key, not EMPTY."],
    [{ shape: new Uint8Array(3) }, "shape length 3 does not equal cols*rows (4)."],
    [{ locked: new Uint8Array(5) }, "locked length 5 does not equal cols*rows (4)."],
  ])("refuses %o", (patch, message) => {
    expect(() => planOutline({ ...base, grid: grid("11", "11"), shape: new Uint8Array(4), ...patch })).toThrow(message);
  });
});

describe("every shape", () => {
  const G = grid("333333", "333333", "332333", "332233", "333333");

  it("draws the line on the bigger colour's side", () => {
    const plan = planShapesOutline({ grid: G, key: K, width: 1, corners: "square", minArea: 3 });
    expect(plan.changes.every((c) => c.from === B)).toBe(true);
    expect(plan.changes.length).toBeGreaterThan(0);
  });

  it("ignores an area smaller than the least shape size", () => {
    expect(planShapesOutline({ grid: G, key: K, width: 1, corners: "square", minArea: 4 }).changes).toEqual([]);
  });
});

describe("the outline draft", () => {
  it("counts real size on wide stitches: width 2 at aspect 1.5 is 2 columns and 3 rows", () => {
    expect(outlineWidthCells(2, 1.5)).toEqual({ cols: 2, rows: 3 });
    expect(outlineWidthCells(2, 1.5, false)).toEqual({ cols: 2, rows: 2 });
    expect(outlineCraftLine({ width: 2, craftReal: true } as OutlineDraft, 1.5)).toEqual({
      link: "blocks",
      uneven: { stitches: 2, rows: 3 },
    });
    expect(outlineCraftLine({ width: 2, craftReal: true } as OutlineDraft, 1.03)).toBeUndefined();
  });

  it.each([
    [25, 10],
    [0, 1],
    [3.6, 4],
  ])("stores a width of %d as %d with the default maximum", (width, stored) => {
    expect(clampOutlineWidth(width, 10)).toBe(stored);
  });

  it("picks the darkest colour off the shape's rim, and wants black when none is left", () => {
    const shape = designMask(HEART, { backgroundKey: W });
    expect(pickOutlineColour(HEART, PALETTE, shape, W)).toEqual({ key: K, wantsBlack: false });
    expect(pickOutlineColour(HEART, PALETTE.slice(0, 2), shape, W)).toEqual({ key: undefined, wantsBlack: true });
  });

  it("guesses the background as the biggest area and starts outside, one wide, square", () => {
    const { draft } = newOutlineDraft({
      grid: HEART,
      chart: { cellAspect: 1 },
      palette: PALETTE,
      selection: null,
      background: null,
      currentKey: R,
      layerId: "a",
    });
    expect(draft).toMatchObject({
      scope: "design",
      key: K,
      background: W,
      guessed: true,
      width: 1,
      side: "outside",
      corners: "square",
      layerId: "a",
    });
    expect(dominantColour(HEART)).toBe(W);
  });

  it("keeps its settings on the layer and comes back from them to redraw that layer", () => {
    const selection = new Uint8Array(36).fill(1);
    const { draft } = newOutlineDraft({
      grid: HEART,
      chart: { cellAspect: 1 },
      palette: PALETTE,
      selection,
      background: W,
      currentKey: R,
      layerId: "a",
    });
    const spec = outlineSpec(draft);
    expect(spec).toMatchObject({ scope: "selection", key: K, background: W });
    expect(spec.selection).toEqual(selection);
    expect(outlineDraftFromLayer(spec, "outline-1", "b")).toMatchObject({
      editingLayerId: "outline-1",
      layerId: "b",
      guessed: false,
    });
  });

  it("has no plan when its selection no longer fits the chart", () => {
    const { draft } = newOutlineDraft({
      grid: HEART,
      chart: { cellAspect: 1 },
      palette: PALETTE,
      selection: new Uint8Array(36).fill(1),
      background: W,
      currentKey: R,
      layerId: "a",
    });
    expect(planOutlineDraft(grid("11", "11"), draft, { cellAspect: 1 })).toBeUndefined();
  });
});
