import { describe, expect, it } from "vitest";
import { markNoStitch, readFractional, setCells, setFractional, type PaletteKey } from "../../document";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { applyAtCursor } from "../cursor/apply";
import { fillAt } from "./fill";
import { shapeCells } from "./shapes";

const WHITE = 1 as PaletteKey;
const BLACK = 2 as PaletteKey;

function setup(options: Parameters<typeof editorHarness>[0] = {}) {
  const h = editorHarness({ cols: 40, rows: 12, ...options });
  return {
    ...h,
    drive: pointerDriver(h.ctl),
    labels: () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label),
  };
}

const row = (r: number, from: number, to: number): [number, number][] =>
  Array.from({ length: to - from + 1 }, (_, i) => [from + i, r]);
const keyAt = (h: ReturnType<typeof setup>, col: number, r: number): number =>
  h.doc.pattern.cells[r * h.doc.pattern.grid.cols + col];

describe("draw and erase strokes", () => {
  it("writes the stroke live and makes one history entry counting only the cells it changed", () => {
    const h = setup();
    h.doc.execute(
      setCells(
        Array.from({ length: 10 }, (_, i) => 2 * 40 + i),
        WHITE,
      ),
    );
    const before = h.labels().length;
    expect(h.drive.press(0, 2)).toBe(true);
    h.drive.move(...row(2, 1, 15));
    expect(keyAt(h, 15, 2)).toBe(WHITE);
    expect(h.doc.inTransaction).toBe(true);
    h.drive.move(...row(2, 16, 29));
    h.drive.release();
    expect(h.doc.inTransaction).toBe(false);
    expect(h.labels().slice(before)).toEqual(["Drew 20 stitches in White"]);
    expect(row(2, 0, 29).every(([c, r]) => keyAt(h, c, r) === WHITE)).toBe(true);
    h.ctl.undo();
    expect(keyAt(h, 9, 2)).toBe(WHITE);
    expect(keyAt(h, 10, 2)).toBe(0);
  });

  it.each([
    [
      "a free stroke",
      {},
      [
        [0, 2, 6, 1],
        [6, 2, 5, 1],
      ],
      ["do", "do"],
    ],
    [
      "a Shift line, taking its previous line back as its end moves",
      { shift: true },
      [
        [0, 2, 6, 1],
        [0, 2, 6, 1],
        [0, 2, 11, 1],
      ],
      ["do", "undo", "do"],
    ],
  ] as const)(
    "paints %s in one transaction: each frame's cells are repainted once, the end only records the entry",
    (_name, press, repaints, directions) => {
      const h = setup();
      const before = h.doc.history.entries.length;
      const changes: string[][] = [];
      const edits: string[] = [];
      const offChanges = h.doc.subscribe((list) => changes.push(list.map((c) => c.kind)));
      const offEdits = h.doc.onEdit((_edit, direction) => edits.push(direction));
      h.renderer.calls.length = 0;
      h.drive.press(0, 2, press);
      h.drive.move(...row(2, 1, 5));
      h.drive.move(...row(2, 6, 10));
      const duringStroke = changes.length;
      h.drive.release();
      offChanges();
      offEdits();
      const rects = h.renderer.named("invalidate").map((c) => {
        const rect = c.args[0] as { col: number; row: number; cols: number; rows: number } | undefined;
        return rect ? [rect.col, rect.row, rect.cols, rect.rows] : "all";
      });
      expect(rects).toEqual(repaints);
      expect(
        changes
          .slice(duringStroke)
          .flat()
          .filter((k) => k !== "dirty"),
      ).toEqual(["history"]);
      expect(edits).toEqual(directions);
      expect(h.doc.history.entries.length).toBe(before + 1);
      expect(h.labels().at(-1)).toBe("Drew 11 stitches in White");
    },
  );

  it.each([
    ["the contact is cancelled", (h: ReturnType<typeof setup>) => h.drive.cancel()],
    ["Undo is pressed during the stroke", (h: ReturnType<typeof setup>) => h.ctl.undo()],
  ])("leaves no history and no cells when %s", (_name, stop) => {
    const h = setup();
    const before = h.doc.history.entries.length;
    h.drive.press(0, 0);
    h.drive.move(...row(0, 1, 8));
    expect(keyAt(h, 5, 0)).toBe(WHITE);
    stop(h);
    h.drive.release();
    expect(h.doc.history.entries.length).toBe(before);
    expect(h.doc.pattern.cells.every((k) => k === 0)).toBe(true);
    expect(h.doc.inTransaction).toBe(false);
  });

  it.each([
    ["commit", ["Drew 5 stitches in White"], WHITE],
    ["cancel", [], 0],
  ] as const)("ends a running stroke with the document when it settles its transactions (%s)", (mode, labels, key) => {
    const h = setup();
    h.drive.press(0, 0);
    h.drive.move(...row(0, 1, 4));
    h.doc.settleTransactions(mode);
    expect([h.labels(), keyAt(h, 4, 0), h.doc.inTransaction, h.ctl.core.live.session]).toEqual([
      labels,
      key,
      false,
      null,
    ]);
    h.drive.move([6, 0]);
    h.drive.release();
    expect(h.labels()).toEqual(labels);
  });

  it("adds no history entry for a drag over cells that already hold the colour", () => {
    const h = setup();
    h.doc.execute(setCells([0, 1, 2, 3], WHITE));
    const before = h.doc.history.entries.length;
    h.drive.stroke(row(0, 0, 3));
    expect(h.doc.history.entries.length).toBe(before);
  });

  it.each([
    ["c2c", "Drew 3 tiles in Black"],
    ["diamondPainting", "Drew 3 drills in Black"],
  ] as const)("names the cells with the craft's noun (%s)", (craft, label) => {
    const h = setup({ craft });
    h.ctl.store.set({ currentKey: BLACK });
    h.drive.stroke(row(1, 0, 2));
    expect(h.labels().at(-1)).toBe(label);
  });

  it("erases part stitches of the erased cells in the same step, and leaves a cell holding only a part stitch alone", () => {
    const h = setup();
    h.doc.execute(setCells([0, 1], BLACK));
    h.doc.execute(setFractional(1, "half", 0, WHITE));
    h.doc.execute(setFractional(2, "half", 0, WHITE));
    const before = h.doc.history.entries.length;
    h.ctl.store.set({ tool: "erase" });
    h.drive.stroke(row(0, 0, 2));
    expect(h.labels().at(-1)).toBe("Erased 2 stitches");
    expect(h.doc.history.entries.length).toBe(before + 1);
    const stitches = readFractional(h.doc.pattern);
    expect([stitches.has(1), stitches.has(2)]).toEqual([false, true]);
    h.ctl.undo();
    expect(readFractional(h.doc.pattern).has(1)).toBe(true);
    expect(keyAt(h, 0, 0)).toBe(BLACK);
  });

  it("Shift draws a line: snapped to 45 degrees from the press without an earlier stroke, else from where the last stroke ended", () => {
    const h = setup();
    h.drive.press(2, 2, { shift: true });
    h.drive.move([7, 4]);
    h.drive.release();
    expect(row(2, 2, 7).every(([c, r]) => keyAt(h, c, r) === WHITE)).toBe(true);
    expect(keyAt(h, 7, 4)).toBe(0);
    h.drive.press(7, 6, { shift: true });
    h.drive.release();
    expect([keyAt(h, 7, 3), keyAt(h, 7, 4), keyAt(h, 7, 6)]).toEqual([WHITE, WHITE, WHITE]);
  });

  it("keeps feeding a stroke dragged outside the chart and never writes outside it", () => {
    const h = setup({ cols: 10, rows: 4 });
    h.drive.press(7, 1);
    h.drive.move([12, 1], [15, 3], [8, 3]);
    h.drive.release();
    expect(row(1, 7, 9).every(([c, r]) => keyAt(h, c, r) === WHITE)).toBe(true);
    expect(keyAt(h, 8, 3)).toBe(WHITE);
    expect(keyAt(h, 9, 3)).toBe(WHITE);
    expect(h.doc.pattern.cells.length).toBe(40);
  });

  it("paints mirror copies with the brush", () => {
    const h = setup({ cols: 10, rows: 10 });
    h.ctl.store.set({ mirror: "both" });
    h.drive.stroke([[0, 0]]);
    expect([keyAt(h, 0, 0), keyAt(h, 9, 0), keyAt(h, 0, 9), keyAt(h, 9, 9)]).toEqual([WHITE, WHITE, WHITE, WHITE]);
    expect(h.labels().at(-1)).toBe("Drew 4 stitches in White");
  });

  it("starts nothing and leaves no transaction open with the current colour 0", () => {
    for (const tool of ["draw", "shapes"] as const) {
      const h = setup();
      h.ctl.store.set({ tool, currentKey: 0 });
      expect(h.drive.press(1, 1)).toBe(false);
      expect(h.doc.inTransaction).toBe(false);
      expect(h.ctl.core.live.session).toBeNull();
    }
  });

  it("erases at the keyboard cursor leaving part stitches, and draws a shape from two presses", () => {
    const h = setup();
    h.doc.execute(setCells([0], BLACK));
    h.doc.execute(setFractional(0, "half", 0, WHITE));
    h.ctl.store.set({ tool: "erase", cursor: { col: 0, row: 0 } });
    applyAtCursor(h.ctl.core);
    expect([keyAt(h, 0, 0), readFractional(h.doc.pattern).has(0), h.labels().at(-1)]).toEqual([
      0,
      true,
      "Erased 1 stitch",
    ]);
    h.ctl.store.set({ tool: "shapes", shapeKind: "rectangle", cursor: { col: 2, row: 2 } });
    applyAtCursor(h.ctl.core);
    expect(h.labels().at(-1)).toBe("Erased 1 stitch");
    h.ctl.store.set({ cursor: { col: 4, row: 4 } });
    applyAtCursor(h.ctl.core);
    expect([h.labels().at(-1), h.doc.pattern.cells.filter((k) => k === WHITE).length]).toEqual([
      "Drew a rectangle in White",
      8,
    ]);
  });

  it("draws at the keyboard cursor with its mirror copies as one step", () => {
    const h = setup({ cols: 10, rows: 10 });
    h.ctl.store.set({ cursor: { col: 1, row: 1 }, mirror: "leftRight" });
    applyAtCursor(h.ctl.core);
    expect([keyAt(h, 1, 1), keyAt(h, 8, 1)]).toEqual([WHITE, WHITE]);
    expect(h.labels().at(-1)).toBe("Drew 2 stitches in White");
  });
});

describe("fill", () => {
  it("fills the region under a press released on the same cell, and drops the fill when the pointer moved off", () => {
    const h = setup({ cols: 6, rows: 4 });
    h.doc.execute(setCells([2, 8, 14, 20], BLACK));
    h.ctl.store.set({ tool: "fill" });
    h.drive.press(0, 0);
    h.drive.move([1, 0]);
    h.drive.release();
    expect(keyAt(h, 0, 0)).toBe(0);
    h.drive.stroke([[0, 0]]);
    expect(h.labels().at(-1)).toBe("Filled 8 stitches with White");
    expect([keyAt(h, 1, 3), keyAt(h, 3, 0)]).toEqual([WHITE, 0]);
  });

  it("stays inside the selection, and ignores a seed outside it", () => {
    const h = setup({ cols: 6, rows: 4 });
    h.doc.setSelection({ col: 0, row: 0, cols: 2, rows: 2, mask: new Uint8Array([1, 1, 1, 1]) });
    expect(fillAt(h.ctl.core, { col: 4, row: 3 }, false)).toBe(false);
    expect(fillAt(h.ctl.core, { col: 0, row: 0 }, false)).toBe(true);
    expect(h.doc.pattern.cells.filter((k) => k === WHITE).length).toBe(4);
    expect(keyAt(h, 2, 0)).toBe(0);
  });

  it("counts no-stitch marks as their own regions and does nothing over marks that keep the fill colour", () => {
    const h = setup({ craft: "tapestry", cols: 4, rows: 1 });
    h.ctl.store.set({ currentKey: BLACK });
    h.doc.execute(setCells([0, 1, 2, 3], BLACK));
    h.doc.execute(markNoStitch([2, 3]));
    const before = h.doc.history.entries.length;
    expect(fillAt(h.ctl.core, { col: 3, row: 0 }, false)).toBe(false);
    h.ctl.store.set({ currentKey: WHITE });
    expect(fillAt(h.ctl.core, { col: 0, row: 0 }, false)).toBe(true);
    expect(h.doc.history.entries.length).toBe(before + 1);
    expect(h.labels().at(-1)).toBe("Filled 2 stitches with White");
  });

  it("seeds each mirror copy once: a region already filled is not filled twice", () => {
    const h = setup({ cols: 6, rows: 6 });
    h.ctl.store.set({ mirror: "both" });
    expect(fillAt(h.ctl.core, { col: 0, row: 0 }, false)).toBe(true);
    expect(h.labels().at(-1)).toBe("Filled 36 stitches with White");
  });

  it("fills every cell of the value with Shift, and through corners only with diagonals in the advanced mode", () => {
    const h = setup({ cols: 3, rows: 3 });
    h.doc.execute(setCells([1, 3, 5, 7], BLACK));
    expect(fillAt(h.ctl.core, { col: 0, row: 0 }, false)).toBe(true);
    expect(h.labels().at(-1)).toBe("Filled 1 stitch with White");
    h.ctl.undo();
    expect(fillAt(h.ctl.core, { col: 0, row: 0 }, true)).toBe(true);
    expect(h.labels().at(-1)).toBe("Filled 5 stitches with White");
    h.ctl.undo();
    h.ctl.store.set({ fillDiagonals: true });
    expect(fillAt(h.ctl.core, { col: 0, row: 0 }, false)).toBe(true);
    expect(h.labels().at(-1)).toBe("Filled 5 stitches with White");
  });
});

describe("shapes", () => {
  const spec = { keepEven: false, fromCenter: false, filled: false, cols: 20, rows: 20, mirror: "off" as const };

  it.each([
    ["a line kept even snaps to 45 degrees", { kind: "line", keepEven: true }, { col: 10, row: 5 }, 6],
    ["an outline rectangle", { kind: "rectangle" }, { col: 9, row: 6 }, 2 * 5 + 2 * 2],
    ["a filled rectangle", { kind: "rectangle", filled: true }, { col: 9, row: 6 }, 20],
    [
      "a square kept even from the centre",
      { kind: "rectangle", keepEven: true, fromCenter: true },
      { col: 7, row: 4 },
      16,
    ],
  ] as const)("%s", (_name, options, end, count) => {
    expect(shapeCells({ col: 5, row: 3 }, end, { ...spec, ...options }).length).toBe(count);
  });

  it("centres a from-centre, keep-even shape on the press cell", () => {
    const cells = shapeCells(
      { col: 10, row: 10 },
      { col: 12, row: 11 },
      { ...spec, kind: "oval", keepEven: true, fromCenter: true, filled: true },
    );
    const cols = Array.from(cells, (i) => i % 20);
    const rows = Array.from(cells, (i) => Math.floor(i / 20));
    expect([Math.min(...cols), Math.max(...cols), Math.min(...rows), Math.max(...rows)]).toEqual([8, 12, 8, 12]);
  });

  it("drags a shape as one history entry with the shape's name", () => {
    const h = setup();
    h.ctl.store.set({ tool: "shapes", shapeKind: "rectangle", currentKey: BLACK });
    h.drive.press(1, 1);
    h.drive.move([5, 5]);
    expect(keyAt(h, 5, 5)).toBe(BLACK);
    h.drive.move([3, 3]);
    expect(keyAt(h, 5, 5)).toBe(0);
    h.drive.release();
    expect(h.labels().at(-1)).toBe("Drew a rectangle in Black");
    expect(h.doc.pattern.cells.filter((k) => k === BLACK).length).toBe(8);
  });
});

describe("pick", () => {
  it("says an empty square has no stitch and keeps the current colour", () => {
    const h = setup();
    h.ctl.store.set({ tool: "pick", currentKey: BLACK });
    h.drive.stroke([[3, 3]]);
    expect(h.toastTexts()).toEqual(["That square has no stitch."]);
    expect(h.ctl.ui.currentKey).toBe(BLACK);
  });

  it("returns from the pick tool to the tool used before it", () => {
    const h = setup();
    h.doc.execute(setCells([0], BLACK));
    h.ctl.store.set({ tool: "pick", toolBeforePick: "fill" });
    h.drive.stroke([[0, 0]]);
    expect([h.ctl.ui.currentKey, h.ctl.ui.lastKey, h.ctl.ui.tool]).toEqual([BLACK, WHITE, "fill"]);
  });

  it("picks with Alt and stays on the draw tool, drawing nothing", () => {
    const h = setup();
    h.doc.execute(setCells([0], BLACK));
    const before = h.doc.history.entries.length;
    h.drive.stroke(
      [
        [1, 0],
        [0, 0],
      ],
      { alt: true },
    );
    expect([h.ctl.ui.currentKey, h.ctl.ui.tool]).toEqual([BLACK, "draw"]);
    expect(h.doc.history.entries.length).toBe(before);
  });
});
