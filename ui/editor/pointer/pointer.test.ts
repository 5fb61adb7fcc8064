import { describe, expect, it } from "vitest";
import { addLayer, addTextLayer, listLayers, lockLayer, readLayers, setCells, type PaletteKey } from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import { editorHarness } from "../testing/harness";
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
    const preview = h.renderer.named("setStroke").at(-1)!.args[0] as { predicted: number[] };
    expect(preview.predicted).toEqual([0, 1, 2, 3, 4]);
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
