import { describe, expect, it } from "vitest";
import { createPattern, setCells, type PaletteKey } from "../../document";
import { cellViewRect, createViewport } from "../../render";
import { previewMargins, requestAddRowsColumns } from "../chart/add-edges";
import { editorHarness } from "../testing/harness";
import { setInstructionsLine } from "./instructions-line";
import { gutterStep, rowGutter } from "./row-gutter";

describe("row numbers beside the chart", () => {
  it.each([
    [20, 5],
    [2, 10],
    [1, 25],
    [0.01, 1000],
  ])("at %s px per row labels every %ith row", (px, step) => {
    expect(gutterStep(px)).toBe(step);
  });

  it("alternates sides, marks the current row and lets close labels give way", () => {
    const pattern = createPattern({ craft: "graphghan", cols: 30, rows: 40 });
    const vp = { ...createViewport(1000, 900, 1, 20), originX: 100, originY: 10 };
    const gutter = rowGutter(vp, pattern, { currentRow: 20, bandPx: 36 })!;
    // Rows count from the bottom: chart row 20 is row 20.
    expect(gutter.labels.find((l) => l.current)).toMatchObject({ n: 20, side: "left" });
    const sides = Object.fromEntries(gutter.labels.filter((l) => !l.current).map((l) => [l.n, l.side]));
    expect(sides).toEqual({
      1: "right",
      5: "right",
      15: "right",
      25: "right",
      30: "left",
      35: "right",
      40: "left",
      10: "left",
    });
    // The plain label of the current row gives way to the current one.
    expect(sides[20]).toBeUndefined();
    expect(gutter.labels.find((l) => l.n === 40)!.y).toBeCloseTo(20);
    expect([gutter.left, gutter.right, gutter.pinLeft, gutter.pinRight]).toEqual([
      100,
      100 + 30 * 20 * pattern.grid.cellAspect,
      false,
      false,
    ]);
  });

  it("drops labels outside the view and gives nothing for a turned view", () => {
    const pattern = createPattern({ craft: "graphghan", cols: 30, rows: 40 });
    const vp = { ...createViewport(800, 300, 1, 20), originX: 10, originY: 10 };
    const gutter = rowGutter(vp, pattern)!;
    expect(gutter.labels.every((l) => l.y >= 7 && l.y <= 293)).toBe(true);
    expect(gutter.pinLeft).toBe(true);
    expect(rowGutter({ ...vp, rotation: 1 }, pattern)).toBeNull();
  });

  it.each([
    ["bottomUp", 7],
    ["topDown", 7],
    ["bottomUp", 3.3],
    ["topDown", 23.7],
  ] as const)(
    "labels every stepped row on screen of a tall chart zoomed in (%s, %s px per row)",
    (rowNumbering, zoom) => {
      const plain = createPattern({ craft: "graphghan", cols: 30, rows: 2000 });
      const pattern = { ...plain, instructions: { ...plain.instructions, rowNumbering } };
      const vp = { ...createViewport(900, 700, 1, zoom), originX: 50, originY: -zoom * 1111.4 };
      const step = gutterStep(zoom);
      // Every stepped row whose centre has room on screen, found one by one.
      const expected = Array.from({ length: 2000 / step }, (_, i) => (i + 1) * step).filter((n) => {
        const box = cellViewRect(vp, pattern.grid, 0, rowNumbering === "bottomUp" ? 2000 - n : n - 1);
        const y = box.y + box.height / 2;
        return y - 7 >= 0 && y + 7 <= 700;
      });
      expect(expected.length).toBeGreaterThan(5);
      expect(
        rowGutter(vp, pattern)!
          .labels.map((l) => l.n)
          .sort((a, b) => a - b),
      ).toEqual(expected);
    },
  );
});

describe("the editor's row numbers", () => {
  // Crochet counts rows from the bottom: on 40 rows, chart row r is row 40 - r.
  const setup = () => {
    const h = editorHarness({ craft: "graphghan", cols: 30, rows: 40 });
    const current = () => h.ctl.rowGutter()?.labels.find((l) => l.current)?.n;
    return { h, core: h.ctl.core, current };
  };

  it("mark the written row chosen in the instructions panel as current, else the keyboard cursor's row", () => {
    const { h, core, current } = setup();
    h.ctl.store.set({ cursor: { col: 0, row: 5 } });
    expect(current()).toBe(35);
    setInstructionsLine(core, { chartRow: 12 });
    expect(current()).toBe(28);
    // A row worked down a column has no chart row: the cursor's row is current again.
    setInstructionsLine(core, { chartCol: 3 });
    expect(current()).toBe(35);
    setInstructionsLine(core, { chartRow: 12 });
    setInstructionsLine(core, undefined);
    expect(current()).toBe(35);
  });

  it("are worked out again when the view or the band changes, not when a stroke changes cells", () => {
    const { h } = setup();
    h.renderer.setViewport({ ...h.renderer.getViewport(), zoom: 10, originX: 100, originY: 0 });
    const before = h.ctl.rowGutter();
    h.doc.execute(setCells([3 * 30 + 2], 1 as PaletteKey));
    expect(h.ctl.rowGutter()).toBe(before);
    h.renderer.setViewport({ ...h.renderer.getViewport(), zoom: 20 });
    const zoomed = h.ctl.rowGutter();
    expect(zoomed).not.toBe(before);
    expect(zoomed).toEqual(rowGutter(h.renderer.getViewport(), h.doc.pattern));
    expect(h.ctl.rowGutter(48, 9)).toEqual(
      rowGutter(h.renderer.getViewport(), h.doc.pattern, { bandPx: 48, halfLabel: 9 }),
    );
  });

  it("stand beside the margins the add-rows-and-columns panel previews", () => {
    const h = editorHarness({ cols: 30, rows: 40 });
    const edges = () => [h.ctl.rowGutter()!.left, h.ctl.rowGutter()!.right];
    h.renderer.setViewport({ ...h.renderer.getViewport(), zoom: 10, originX: 100, originY: 0 });
    expect(edges()).toEqual([100, 400]);
    requestAddRowsColumns(h.ctl.core);
    previewMargins(h.ctl.core, { left: 2, right: 3, top: 1, bottom: 0 });
    expect(edges()).toEqual([80, 430]);
    previewMargins(h.ctl.core, null);
    expect(edges()).toEqual([100, 400]);
  });
});
