import { beforeEach, describe, expect, it } from "vitest";
import {
  addLayer,
  boxMask,
  layerCells,
  listLayers,
  lockLayer,
  maskIndices,
  setCells,
  type PaletteKey,
} from "../../document";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { LAYERS_CONFIG } from "../layers/operations";
import { setTool } from "../tools/tools";
import { clearSelectionContents, transform } from "./actions";
import { cellClipboard, copy, cut, pasteArea } from "./clipboard";
import { floatOf } from "./float";
import { nextFreeNumber, pieceView, reopenActiveLayer, reopenLayerAsPiece, setPieceAngle } from "./piece";

const WHITE = 1 as PaletteKey;
const BLACK = 2 as PaletteKey;

/** A 12 × 8 chart with the select tool and a 4 × 2 block (one white cell at its top right) on the clipboard. */
function setup() {
  const h = editorHarness({ cols: 12, rows: 8 });
  const core = h.ctl.core;
  setTool(core, "select");
  cellClipboard.set({
    cols: 4,
    rows: 2,
    cells: new Uint16Array([2, 2, 2, 1, 2, 2, 2, 2]),
    palette: h.doc.pattern.palette.map((e) => ({ ...e })),
  });
  const names = () => listLayers(h.doc.pattern).map((l) => l.name);
  const labels = () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label);
  const activeName = () => listLayers(h.doc.pattern).find((l) => l.id === h.doc.activeLayerId)?.name;
  const cellsOf = (name: string) => {
    const layer = listLayers(h.doc.pattern).find((l) => l.name === name)!;
    return Array.from(layerCells(h.doc.pattern, layer.id)!.keys()).filter(
      (i) => layerCells(h.doc.pattern, layer.id)![i] !== 0,
    );
  };
  /** A placed "Pasted 1" layer at (4, 3), made by pasting. */
  const placed = () => {
    pasteArea(core, { col: 4, row: 3 });
    core.commitFloat();
    return listLayers(h.doc.pattern).find((l) => l.name === "Pasted 1")!;
  };
  return { ...h, core, drive: pointerDriver(h.ctl), names, labels, activeName, cellsOf, placed };
}

const rectCells = (col: number, row: number, cols: number, rows: number, width = 12): number[] =>
  Array.from(maskIndices(boxMask(col, row, col + cols - 1, row + rows - 1, width, 8), width, 8));

beforeEach(() => cellClipboard.set({ cols: 0, rows: 0, cells: new Uint16Array(0), palette: [] }));

describe("the next free number of a layer name", () => {
  it.each([
    ["no layer of the pattern", ["Background", "Layer 2"], "Pasted {n}", 1],
    ["one more than the largest, gaps kept", ["Pasted 1", "Pasted 7", "Pasted 3"], "Pasted {n}", 8],
    [
      "numbers of more than six digits and other words do not count",
      ["Pasted 1234567", "Pasted x", "Pasted ", "Pasted 2 copy"],
      "Pasted {n}",
      1,
    ],
    ["the text after the number must match too", ["Pasted picture 4", "Pasted 2"], "Pasted picture {n}", 5],
  ])("%s", (_, names, pattern, n) => {
    expect(nextFreeNumber(names, pattern)).toBe(n);
  });
});

describe("a paste on a layer of its own", () => {
  it('floats on a new active layer "Pasted 1"; placing is one undo step and Undo takes the layer away', () => {
    const h = setup();
    const before = h.labels().length;
    pasteArea(h.core, { col: 4, row: 3 });
    expect([h.names(), h.activeName(), h.core.ui.floating !== null]).toEqual([
      ["Background", "Pasted 1"],
      "Pasted 1",
      true,
    ]);
    h.core.commitFloat();
    expect(h.labels().slice(before)).toEqual(["Pasted on a new layer, Pasted 1"]);
    expect(h.cellsOf("Pasted 1")).toEqual(rectCells(4, 3, 4, 2));
    expect(h.toastTexts()).toContain(
      "Placed on its own layer, “Pasted 1”. Tap it with Select to move, turn or flip it again.",
    );
    h.ctl.undo();
    expect(h.names()).toEqual(["Background"]);
  });

  it("Escape leaves no trace and gives the layer active before back", () => {
    const h = setup();
    h.doc.execute(addLayer({ name: "Mine" }));
    const mine = h.doc.activeLayerId;
    const before = h.labels();
    pasteArea(h.core, { col: 0, row: 0 });
    h.core.cancelFloat();
    expect([h.names(), h.doc.activeLayerId, h.labels()]).toEqual([["Background", "Mine"], mine, before]);
  });

  it("with the most layers a chart may hold, goes onto the active layer and says so; deleted, Undo brings it back once", () => {
    const h = setup();
    for (let i = listLayers(h.doc.pattern).length; i < LAYERS_CONFIG.maxLayers; i++) h.doc.execute(addLayer({}));
    pasteArea(h.core, { col: 10, row: 0 });
    expect(h.toastTexts().at(-1)).toBe(
      `This chart has ${LAYERS_CONFIG.maxLayers} layers, the most it can have, so the paste goes on the layer you are on. Merge some layers to paste onto a new one.`,
    );
    expect(listLayers(h.doc.pattern)).toHaveLength(LAYERS_CONFIG.maxLayers);
    clearSelectionContents(h.core);
    expect(h.toastTexts().at(-1)).toBe("Removed the paste.");
    h.ctl.undo();
    h.core.commitFloat();
    expect(h.labels().at(-1)).toBe("Pasted");
    expect(h.toastTexts().at(-1)).toBe("Parts outside the chart were left out.");
  });

  it("deleted while it floats, comes back on a new layer with its turn, angle and steps at the first Undo only", () => {
    const h = setup();
    pasteArea(h.core, { col: 4, row: 3 });
    transform(h.core, "rotateRight");
    setPieceAngle(h.core, 30);
    clearSelectionContents(h.core);
    expect([h.names(), h.toastTexts().at(-1)]).toEqual([["Background"], "Removed “Pasted 1”."]);
    h.ctl.undo();
    const back = floatOf(h.core)!;
    expect([h.names(), back.orient, back.angle, back.steps.length]).toEqual([
      ["Background", "Pasted 1"],
      { flip: false, turns: 1 },
      30,
      2,
    ]);
    h.core.commitFloat();
    expect(h.labels().at(-1)).toBe("Inserted Pasted 1 on a new layer");
    h.ctl.undo();
    pasteArea(h.core, { col: 0, row: 0 });
    clearSelectionContents(h.core);
    h.doc.execute(setCells([0], BLACK));
    h.ctl.undo();
    expect(h.core.live.float).toBeNull();
  });
});

describe("turning a piece by an angle", () => {
  it("90° gives the same cells and place as a quarter turn, keeping the centre", () => {
    const a = setup();
    pasteArea(a.core, { col: 4, row: 3 });
    transform(a.core, "rotateRight");
    const b = setup();
    pasteArea(b.core, { col: 4, row: 3 });
    setPieceAngle(b.core, 90);
    expect(pieceView(b.core)!.rect).toEqual(pieceView(a.core)!.rect);
    expect(Array.from(b.doc.pattern.cells)).toEqual(Array.from(a.doc.pattern.cells));
  });

  it.each([
    ["the same angle again does nothing", [30, 30], 30, 1],
    ["390° is 30°", [390], 30, 1],
    ["−200° is 160°", [-200], 160, 1],
  ])("%s", (_, angles, angle, steps) => {
    const h = setup();
    pasteArea(h.core, { col: 4, row: 3 });
    for (const a of angles) setPieceAngle(h.core, a);
    expect([floatOf(h.core)!.angle, floatOf(h.core)!.steps.length]).toEqual([angle, steps]);
  });

  it("Undo walks the angles back one by one while it floats", () => {
    const h = setup();
    pasteArea(h.core, { col: 4, row: 3 });
    setPieceAngle(h.core, 45);
    setPieceAngle(h.core, -15);
    h.ctl.undo();
    expect(floatOf(h.core)!.angle).toBe(45);
    h.ctl.undo();
    expect([floatOf(h.core)!.angle, pieceView(h.core)!.rect]).toEqual([0, { col: 4, row: 3, cols: 4, rows: 2 }]);
  });

  it("a piece moved partly off the chart counts what is outside, says so when placed, and Undo brings the cells back", () => {
    const h = setup();
    pasteArea(h.core, { col: 10, row: 7 });
    expect(pieceView(h.core)!.offChart).toBe(6);
    h.core.commitFloat();
    expect(h.toastTexts().at(-1)).toBe("Placed on “Pasted 1”. The parts outside the chart were left out.");
    h.ctl.undo();
    expect(h.names()).toEqual(["Background"]);
  });
});

describe("a pasted layer reopened as a piece", () => {
  it("a click with Select on it reopens it; placing it unmoved adds no undo step", () => {
    const h = setup();
    h.placed();
    const before = h.labels();
    h.drive.press(5, 3);
    h.drive.release();
    expect(pieceView(h.core)).toMatchObject({
      name: "Pasted 1",
      reopen: true,
      rect: { col: 4, row: 3, cols: 4, rows: 2 },
    });
    h.core.commitFloat();
    expect(h.labels()).toEqual(before);
    expect(h.cellsOf("Pasted 1")).toEqual(rectCells(4, 3, 4, 2));
  });

  it("turned a few degrees without moving it and placed, keeps the turn in one named step", () => {
    const h = setup();
    h.placed();
    reopenActiveLayer(h.core);
    setPieceAngle(h.core, 20);
    const turned = h.cellsOf("Pasted 1");
    h.core.commitFloat();
    expect(h.labels().at(-1)).toBe("Moved, turned or flipped Pasted 1");
    expect(h.cellsOf("Pasted 1")).toEqual(turned);
    expect(turned).not.toEqual(rectCells(4, 3, 4, 2));
  });

  it("dragged, moves the whole layer's content: the old cells empty, nothing else touched", () => {
    const h = setup();
    h.doc.execute(setCells([0], WHITE));
    h.placed();
    reopenActiveLayer(h.core);
    h.drive.stroke([
      [5, 3],
      [5, 5],
    ]);
    h.core.commitFloat();
    expect(h.cellsOf("Pasted 1")).toEqual(rectCells(4, 5, 4, 2));
    expect(h.doc.pattern.cells[0]).toBe(WHITE);
  });

  it("cut, its content leaves the layer and waits on the clipboard", () => {
    const h = setup();
    h.placed();
    reopenActiveLayer(h.core);
    cut(h.core);
    expect(h.cellsOf("Pasted 1")).toEqual([]);
    expect(cellClipboard.get()).toMatchObject({ cols: 4, rows: 2 });
  });

  it("deleted, the layer goes; Undo brings it back and reopens it", () => {
    const h = setup();
    h.placed();
    reopenActiveLayer(h.core);
    clearSelectionContents(h.core);
    expect(h.names()).toEqual(["Background"]);
    h.ctl.undo();
    expect([h.names(), pieceView(h.core)?.reopen]).toEqual([["Background", "Pasted 1"], true]);
  });

  it.each([
    [
      "the bottom layer",
      (h: ReturnType<typeof setup>) => listLayers(h.doc.pattern)[0].id,
      "This is the bottom layer: select an area of it and drag it instead.",
    ],
    [
      "an empty layer",
      (h: ReturnType<typeof setup>) => (h.doc.execute(addLayer({ name: "Empty" })), h.doc.activeLayerId!),
      "Nothing on this layer yet.",
    ],
    [
      "a locked layer",
      (h: ReturnType<typeof setup>) => {
        const id = h.placed().id;
        h.doc.execute(lockLayer(id, true));
        return id;
      },
      "Pasted 1 is locked.",
    ],
  ])("%s cannot be reopened and says why", (_, layerOf, message) => {
    const h = setup();
    h.doc.execute(setCells([0], BLACK));
    const id = layerOf(h);
    expect(reopenLayerAsPiece(h.core, id)).toBeUndefined();
    expect([h.core.live.float, h.toastTexts().at(-1)]).toEqual([null, message]);
  });
});

describe("copying a piece", () => {
  it("copies the block as it lies now, turned", () => {
    const h = setup();
    pasteArea(h.core, { col: 4, row: 3 });
    setPieceAngle(h.core, 90);
    copy(h.core);
    expect([cellClipboard.get()!.cols, cellClipboard.get()!.rows]).toEqual([2, 4]);
  });
});
