import { describe, expect, it } from "vitest";
import {
  addLayer,
  addTextLayer,
  lassoMask,
  listLayers,
  lockLayer,
  maskIndices,
  readBackstitch,
  readLayers,
  setCells,
  type PaletteKey,
} from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import { editorHarness } from "../testing/harness";
import { pointDriver } from "../stitches/testing";
import { pointerDriver } from "./testing/pointer-driver";

const layerKind = (h: ReturnType<typeof setup>) => readLayers(h.doc.pattern)!.get(h.doc.activeLayerId)?.kind;

function setup(options: Parameters<typeof editorHarness>[0] = {}) {
  const h = editorHarness({ cols: 10, rows: 8, ...options });
  return { ...h, drive: pointerDriver(h.ctl) };
}

describe("where a contact goes", () => {
  it("deselects on the margin with the select tool, unless Shift is held", () => {
    const h = setup();
    const selection = { col: 0, row: 0, cols: 1, rows: 1, mask: new Uint8Array([1]) };
    h.ctl.store.set({ tool: "select" });
    h.doc.setSelection(selection);
    expect(h.drive.press(20, 2, { shift: true })).toBe(false);
    expect(h.doc.selection).toBeDefined();
    expect(h.drive.press(20, 2)).toBe(false);
    expect(h.doc.selection).toBeUndefined();
  });

  it("refuses painting on a read-only chart with the host's message but still picks colours", () => {
    const h = setup({ props: { readOnly: true, readOnlyMessage: "View only" } });
    expect(h.drive.press(1, 1)).toBe(false);
    expect(h.toastTexts()).toEqual(["View only"]);
    h.ctl.store.set({ tool: "pick" });
    expect(h.drive.press(1, 1)).toBe(true);
  });

  it("sends a tap to the progress tracker while it locks the chart, and draws nothing", () => {
    const h = setup({ craft: "tapestry" });
    const taps: unknown[] = [];
    h.ctl.core.live.onTrackTap = (cell) => taps.push(cell);
    h.ctl.store.set({ progressOpen: true });
    expect(h.drive.press(3, 2)).toBe(false);
    expect(taps).toEqual([{ col: 3, row: 2 }]);
    expect(h.doc.inTransaction).toBe(false);
  });

  it("explains a locked active layer once in two seconds and leaves no transaction open", () => {
    const h = setup({ craft: "tapestry" });
    h.doc.execute(addLayer());
    h.doc.execute(lockLayer(h.doc.activeLayerId!, true));
    expect(h.drive.press(1, 1)).toBe(false);
    expect(h.drive.press(1, 1)).toBe(false);
    expect(h.doc.inTransaction).toBe(false);
    expect(h.toastTexts()).toEqual(["Layer 2 is locked."]);
  });

  it("paints on a stitch layer when a text layer is active, and not over text above it", () => {
    const h = setup();
    h.doc.execute(addTextLayer({ text: textRecord("2"), aboveId: "L1" }));
    expect(layerKind(h)).toBe("text");
    h.drive.stroke([[5, 5]]);
    expect([layerKind(h), h.doc.pattern.cells[5 * 10 + 5]]).toEqual(["stitch", 1]);
    const before = h.doc.history.entries.length;
    expect(h.drive.press(0, 0)).toBe(false);
    expect(h.toastTexts()).toEqual([
      "This is text. Edit it in the Text panel, or turn it into stitches to paint on it.",
    ]);
    expect(h.doc.history.entries.length).toBe(before);
  });

  it("adds a Background layer in the stroke's own step when no layer can take paint", () => {
    const h = setup();
    h.doc.execute(addTextLayer({ text: textRecord("2"), aboveId: "L1" }));
    h.doc.execute(lockLayer("L1", true));
    const before = h.doc.history.entries.length;
    const names = () => listLayers(h.doc.pattern).map((l) => l.name);
    h.drive.stroke([[5, 5]]);
    expect(h.doc.history.entries.length).toBe(before + 1);
    expect(names()).toEqual(["Background", "Hi", "Background"]);
    expect(h.doc.pattern.cells[5 * 10 + 5]).toBe(1);
    h.ctl.undo();
    expect(names()).toEqual(["Background", "Hi"]);
  });
});

describe("samples, hover and the stroke preview", () => {
  it("shows predicted points only as the renderer's stroke preview, and clears it when the contact ends", () => {
    const h = setup();
    h.drive.press(0, 0);
    h.drive.predict(4, 0);
    const preview = h.renderer.named("setStroke").at(-1)!.args[0] as { predicted: ArrayLike<number> };
    expect(Array.from(preview.predicted)).toEqual([0, 1, 2, 3, 4]);
    h.drive.move();
    expect(h.doc.pattern.cells[4]).toBe(0);
    h.drive.release();
    expect(h.renderer.named("setStroke").at(-1)!.args[0]).toBeNull();
  });

  it.each([
    ["mouse", { col: 3, row: 0 }],
    ["touch", null],
  ] as const)("after a %s stroke the hovered cell is %j", (pointerType, hover) => {
    const h = setup();
    h.drive.press(0, 0, { pointerType });
    h.drive.move([3, 0]);
    h.drive.release();
    expect(h.ctl.core.pointer.hoverCell).toEqual(hover);
    expect(h.renderer.named("setHover").at(-1)!.args[0]).toEqual(hover);
  });

  it("reports the hovered cell's colour in the status", () => {
    const h = setup();
    h.doc.execute(setCells([2], 2 as PaletteKey));
    h.drive.hover(2, 0);
    h.runFrames();
    expect(h.statuses.at(-1)?.colorUnderPointer).toEqual({ key: 2, count: 1 });
  });
});

describe("a drag past the chart's edge", () => {
  // A 10 × 8 chart; points in cells, the last one past an edge.
  const chart = () => {
    const h = setup();
    h.ctl.store.set({ currentKey: 2 });
    return { ...h, points: pointDriver(h.ctl) };
  };

  it.each([
    ["right", [12.3, 3.1], { x: 20, y: 6 }],
    ["left", [-1.6, 5.9], { x: 0, y: 12 }],
    ["top", [2.1, -0.7], { x: 4, y: 0 }],
    ["bottom", [6.9, 9.4], { x: 14, y: 16 }],
  ] as const)("ends a backstitch at the lattice point nearest the pointer on the %s edge", (_edge, past, end) => {
    const h = chart();
    h.ctl.store.set({ tool: "backstitch", backstitchChain: false });
    h.points.drag([[4, 4], past]);
    const ends = readBackstitch(h.doc.pattern)
      .lines()
      .flatMap(({ x0, y0, x1, y1 }) => [
        { x: x0, y: y0 },
        { x: x1, y: y1 },
      ]);
    expect(ends).toHaveLength(2);
    expect(ends).toEqual(expect.arrayContaining([{ x: 8, y: 8 }, end]));
  });

  it.each([
    [
      "right",
      [
        [4, 1],
        [3, 5],
        [10.1, 7],
      ],
    ],
    [
      "left",
      [
        [9, 2],
        [5, 7],
        [-0.8, 1.1],
      ],
    ],
    [
      "top",
      [
        [1, 6],
        [9, 7],
        [1.9, -0.9],
      ],
    ],
    [
      "bottom",
      [
        [2, 1],
        [9, 2],
        [2.9, 8.2],
      ],
    ],
  ] as const)("lassoes the polygon through the pointer on the %s edge, clipped to the grid", (_edge, polygon) => {
    const h = chart();
    h.ctl.store.set({ tool: "select", selectShape: "lasso" });
    h.points.drag(polygon);
    const expected = lassoMask(
      polygon.map(([x, y]) => ({ x, y })),
      10,
      8,
    );
    expect(maskIndices(h.doc.selection!, 10, 8)).toEqual(maskIndices(expected, 10, 8));
  });
});
