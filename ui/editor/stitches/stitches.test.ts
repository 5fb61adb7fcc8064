import { describe, expect, it } from "vitest";
import { addBackstitch, readBackstitch, readFractional, type PaletteKey } from "../../document";
import { gestureSinkOf } from "../controller/gesture-sink";
import { applyAtCursor } from "../cursor/apply";
import { escape } from "../gateway/escape";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { eraseBackstitchAt } from "./backstitch";
import { placeFractional } from "./fractional";
import { latticePointAt, quadrantAt } from "./geometry";
import { pointDriver, type ChartPoint } from "./testing";

const BLACK = 2 as PaletteKey;

function setup(tool: "fractional" | "backstitch") {
  const h = editorHarness({ cols: 10, rows: 8 });
  setTool(h.ctl.core, tool);
  h.ctl.core.store.set({ currentKey: BLACK });
  const labels = () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label);
  return { ...h, core: h.ctl.core, drive: pointDriver(h.ctl), labels };
}

describe("which part of a cell a position means", () => {
  it.each([
    [0.2, 0.2, 0],
    [0.8, 0.1, 1],
    [0.9, 0.9, 2],
    [0.1, 0.6, 3],
    [0.5, 0.5, 2],
    [0.49, 0.5, 3],
    [0.5, 0.49, 1],
  ] as const)("(%f, %f) is quadrant %i", (fx, fy, quadrant) => {
    expect(quadrantAt(fx, fy)).toBe(quadrant);
  });

  it.each([
    ["a corner", 3, 2, 0, 0, { x: 6, y: 4 }],
    ["a cell's middle", 3, 2, 0.5, 0.5, { x: 7, y: 5 }],
    ["just short of the middle", 3, 2, 0.2, 0.74, { x: 6, y: 5 }],
    ["past the right and bottom edges", 12, 9, 0.5, 0.5, { x: 20, y: 16 }],
    ["before the left and top edges", -2, -1, 0.2, 0.2, { x: 0, y: 0 }],
  ] as const)("the lattice point of %s", (_name, col, row, fx, fy, point) => {
    expect(latticePointAt(col, row, fx, fy, 10, 8)).toEqual(point);
  });
});

describe("the fractional stitch tool", () => {
  it("lays a stitch in each new quadrant of a stroke as one history entry, and undoes it as one", () => {
    const h = setup("fractional");
    h.core.store.set({ fractionalKind: "quarter" });
    const path: ChartPoint[] = [
      [1.2, 1.2],
      [1.3, 1.3],
      [1.8, 1.2],
      [1.8, 1.8],
      [2.2, 1.8],
      [2.7, 1.7],
      [2.7, 1.2],
    ];
    expect(h.drive.drag(path)).toBe(true);
    expect(h.labels()).toEqual(["Added fractional stitches"]);
    const stitches = readFractional(h.doc.pattern);
    expect(stitches.get(11)?.quarters).toEqual([BLACK, BLACK, BLACK, 0]);
    expect(stitches.get(12)?.quarters).toEqual([0, BLACK, BLACK, BLACK]);
    h.ctl.undo();
    expect(readFractional(h.doc.pattern).isEmpty()).toBe(true);
  });

  it("fills every quadrant on the way between two far-apart samples of a fast stroke", () => {
    const h = setup("fractional");
    h.core.store.set({ fractionalKind: "quarter" });
    h.drive.drag([
      [1.2, 1.7],
      [3.7, 1.7],
    ]);
    const stitches = readFractional(h.doc.pattern);
    expect([11, 12, 13].map((i) => stitches.get(i)?.quarters)).toEqual([
      [0, 0, BLACK, BLACK],
      [0, 0, BLACK, BLACK],
      [0, 0, BLACK, BLACK],
    ]);
    expect(h.labels()).toEqual(["Added fractional stitches"]);
  });

  it("places one stitch by quadrant under its own label, and erasing (Alt) clears it without merging", () => {
    const h = setup("fractional");
    h.core.store.set({ fractionalKind: "threeQuarter", fractionalMerge: true });
    expect(placeFractional(h.core, { col: 4, row: 3 }, quadrantAt(0.5, 0.5), false)).toBe(true);
    expect(h.labels()).toEqual(["Added a three quarters stitch in Black"]);
    expect(readFractional(h.doc.pattern).get(34)).toBeDefined();
    h.drive.drag([[4.7, 3.7]], { alt: true });
    expect(h.labels().at(-1)).toBe("Removed fractional stitches");
    expect(readFractional(h.doc.pattern).get(34)).toBeUndefined();
  });

  it("draws nothing without a colour, and a cancelled stroke leaves no trace", () => {
    const h = setup("fractional");
    h.core.store.set({ currentKey: 0 });
    expect(
      h.drive.drag([
        [1.2, 1.2],
        [2.2, 1.2],
      ]),
    ).toBe(false);
    h.core.store.set({ currentKey: BLACK });
    h.drive.press([1.2, 1.2]);
    h.ctl.core.cancelSession();
    expect(h.doc.inTransaction).toBe(false);
    expect(readFractional(h.doc.pattern).isEmpty()).toBe(true);
    expect(h.labels()).toEqual([]);
  });
});

describe("the backstitch tool", () => {
  const lines = (h: ReturnType<typeof setup>) =>
    readBackstitch(h.doc.pattern)
      .lines()
      .map(({ x0, y0, x1, y1 }) => [x0, y0, x1, y1]);

  it("chains lines end to end: a tap anchors, each drag goes on from the last end; Escape ends the chain", () => {
    const h = setup("backstitch");
    h.drive.drag([[1, 1]]);
    expect(h.core.ui.backstitchAnchor).toEqual({ x: 2, y: 2 });
    expect(lines(h)).toEqual([]);
    h.drive.drag([
      [2.9, 1.1],
      [3, 3],
    ]);
    h.drive.drag([
      [5, 3],
      [5.4, 5.1],
    ]);
    expect(lines(h)).toEqual([
      [2, 2, 6, 6],
      [6, 6, 11, 10],
    ]);
    expect(h.labels()).toEqual(["Backstitched in Black", "Backstitched in Black"]);
    expect(h.core.ui.backstitchAnchor).toEqual({ x: 11, y: 10 });
    expect(escape(h.core)).toBe("backstitchChain");
    expect(h.core.ui.backstitchAnchor).toBeNull();
    expect(h.renderer.named("setLatticeSnap").at(-1)?.args[0]).toBeNull();
  });

  it("previews the line while dragging and draws a separate line per drag with chaining off", () => {
    const h = setup("backstitch");
    h.core.store.set({ backstitchChain: false });
    h.drive.drag([
      [1, 1],
      [3, 1],
    ]);
    expect(h.renderer.named("setBackstitchPreview").map((c) => c.args[0])).toEqual([
      { x0: 2, y0: 2, x1: 6, y1: 2, key: BLACK },
      null,
    ]);
    h.drive.drag([
      [1, 4],
      [1, 6],
    ]);
    expect(lines(h)).toEqual([
      [2, 2, 6, 2],
      [2, 8, 2, 12],
    ]);
    expect(h.core.ui.backstitchAnchor).toBeNull();
  });

  it("marks the lattice point under a hovering pointer, and the anchor once the pointer leaves", () => {
    const h = setup("backstitch");
    h.drive.drag([[2, 2]]);
    gestureSinkOf(h.core).hover(34, 41, "mouse", false);
    expect(h.renderer.named("setLatticeSnap").at(-1)?.args[0]).toEqual({ x: 7, y: 8 });
    gestureSinkOf(h.core).hoverEnd();
    expect(h.renderer.named("setLatticeSnap").at(-1)?.args[0]).toEqual({ x: 4, y: 4 });
  });

  it("adds no line for a drag that ends where it started, and draws nothing without a colour", () => {
    const h = setup("backstitch");
    h.drive.drag([
      [2, 2],
      [2.6, 2.6],
      [2.1, 2.1],
    ]);
    expect(lines(h)).toEqual([]);
    expect(h.core.ui.backstitchAnchor).toEqual({ x: 4, y: 4 });
    escape(h.core);
    h.core.store.set({ currentKey: 0 });
    expect(
      h.drive.drag([
        [1, 1],
        [4, 4],
      ]),
    ).toBe(false);
    expect(lines(h)).toEqual([]);
    expect(h.labels()).toEqual([]);
  });

  it.each([
    [
      "the line through the point, though an older one is as near",
      [4.5, 2],
      [
        [8, 0, 8, 8],
        [10, 4, 6, 4],
      ],
      [[8, 0, 8, 8]],
    ],
    [
      "the nearest line within 0.35 cells",
      [4.3, 3.8],
      [
        [8, 7, 12, 7],
        [8, 8, 12, 8],
      ],
      [[8, 7, 12, 7]],
    ],
    [
      "among equally near lines, the one drawn first",
      [4.5, 3.75],
      [
        [8, 7, 10, 7],
        [8, 8, 10, 8],
      ],
      [[8, 8, 10, 8]],
    ],
    ["nothing farther than 0.35 cells", [4.5, 2.6], [[8, 4, 10, 4]], [[8, 4, 10, 4]]],
  ] as const)("the eraser takes %s", (_name, [x, y], drawn, left) => {
    const h = setup("backstitch");
    h.doc.execute(addBackstitch(drawn.map(([x0, y0, x1, y1]) => ({ x0, y0, x1, y1, key: BLACK }))));
    const before = h.doc.history.position;
    h.drive.drag([[x, y]], { alt: true });
    expect(lines(h)).toEqual(left);
    expect(h.doc.history.position - before).toBe(drawn.length - left.length);
  });

  it("erases each line it sweeps over as its own undo step", () => {
    const h = setup("backstitch");
    h.doc.execute(addBackstitch([0, 1, 2].map((c) => ({ x0: 2 * c + 1, y0: 0, x1: 2 * c + 1, y1: 16, key: BLACK }))));
    h.drive.drag(
      [
        [0.5, 3],
        [1.5, 3],
        [2.5, 3],
      ],
      { eraser: true },
    );
    expect(lines(h)).toEqual([]);
    expect(h.labels().slice(-3)).toEqual(["Removed backstitch", "Removed backstitch", "Removed backstitch"]);
    h.ctl.undo();
    expect(lines(h)).toEqual([[5, 0, 5, 16]]);
    expect(eraseBackstitchAt(h.core, 7, 7)).toBe(false);
  });
});

describe("Enter at the keyboard cursor", () => {
  const enterAt = (h: ReturnType<typeof setup>, col: number, row: number): boolean => {
    h.core.store.set({ cursor: { col, row } });
    return applyAtCursor(h.core);
  };
  const lines = (h: ReturnType<typeof setup>) =>
    readBackstitch(h.doc.pattern)
      .lines()
      .map(({ x0, y0, x1, y1 }) => [x0, y0, x1, y1]);

  it("places the fractional kind in the cell's top-left quarter", () => {
    const h = setup("fractional");
    h.core.store.set({ fractionalKind: "quarter" });
    expect(enterAt(h, 3, 2)).toBe(true);
    expect(readFractional(h.doc.pattern).get(23)?.quarters).toEqual([BLACK, 0, 0, 0]);
    expect(h.labels()).toEqual(["Added a quarter stitch in Black"]);
  });

  it.each([
    [
      "chaining: each press goes on from the last",
      true,
      [
        [2, 2, 8, 2],
        [8, 2, 8, 6],
      ],
      { x: 8, y: 6 },
    ],
    ["without chaining: a press after a line anchors afresh", false, [[2, 2, 8, 2]], { x: 8, y: 6 }],
  ] as const)("backstitches from cell corners, %s", (_name, chain, drawn, anchor) => {
    const h = setup("backstitch");
    h.core.store.set({ backstitchChain: chain });
    enterAt(h, 1, 1);
    expect([lines(h), h.core.ui.backstitchAnchor]).toEqual([[], { x: 2, y: 2 }]);
    enterAt(h, 4, 1);
    enterAt(h, 4, 3);
    expect(lines(h)).toEqual(drawn);
    expect(h.core.ui.backstitchAnchor).toEqual(anchor);
    expect(h.labels()).toEqual(drawn.map(() => "Backstitched in Black"));
  });

  it("adds no line for a press at the anchor, nor without a colour, and the read-only chart takes nothing", () => {
    const h = setup("backstitch");
    enterAt(h, 2, 2);
    enterAt(h, 2, 2);
    h.core.store.set({ currentKey: 0 });
    enterAt(h, 5, 5);
    expect([lines(h), h.core.ui.backstitchAnchor]).toEqual([[], { x: 4, y: 4 }]);
    const ro = editorHarness({ cols: 4, rows: 4, docReadOnly: true });
    setTool(ro.ctl.core, "fractional");
    ro.ctl.core.store.set({ currentKey: BLACK, cursor: { col: 1, row: 1 } });
    expect(applyAtCursor(ro.ctl.core)).toBe(true);
    expect(readFractional(ro.doc.pattern).isEmpty()).toBe(true);
  });
});
