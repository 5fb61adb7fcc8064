import type { EditorController } from "../../controller/controller";
import { gestureSinkOf } from "../../controller/gesture-sink";
import type { ContactStartEvent } from "../../gestures";

export interface Press {
  readonly shift?: boolean;
  readonly alt?: boolean;
  readonly pointerType?: "mouse" | "pen" | "touch";
  readonly eraser?: boolean;
}

/**
 * Drives a controller's gesture sink by cells, for a harness whose
 * recording renderer puts cell (col, row) under client point
 * (col × zoom, row × zoom) (zoom 10): each point is the cell's middle.
 */
export function pointerDriver(ctl: EditorController, zoom = 10) {
  const sink = gestureSinkOf(ctl.core);
  const at = (cell: number): number => cell * zoom + zoom / 2;
  return {
    sink,
    press(col: number, row: number, options: Press = {}): boolean {
      const event: ContactStartEvent = {
        pointerId: 1,
        pointerType: options.pointerType ?? "mouse",
        clientX: at(col),
        clientY: at(row),
        button: 0,
        buttons: 1,
        eraser: options.eraser ?? false,
        shiftKey: options.shift ?? false,
        altKey: options.alt ?? false,
        ctrlKey: false,
        metaKey: false,
        tentative: options.pointerType === "touch",
      };
      return sink.contactStart(event);
    },
    /** Real samples at each cell, then the frame. */
    move(...cells: readonly (readonly [number, number])[]): void {
      for (const [col, row] of cells) sink.contactSample(at(col), at(row), false);
      sink.contactFrame();
    },
    predict(col: number, row: number): void {
      sink.contactSample(at(col), at(row), true);
    },
    release(): void {
      sink.contactEnd();
    },
    cancel(): void {
      sink.contactCancel();
    },
    hover(col: number, row: number): void {
      sink.hover(at(col), at(row), "mouse", false);
    },
    /** A press, samples along the given cells and a release. */
    stroke(cells: readonly (readonly [number, number])[], options: Press = {}): boolean {
      const [first, ...rest] = cells;
      const took = this.press(first[0], first[1], options);
      if (rest.length > 0) this.move(...rest);
      this.release();
      return took;
    },
  };
}
