import type { EditorController } from "../controller/controller";
import { gestureSinkOf } from "../controller/gesture-sink";
import type { ContactStartEvent } from "../gestures";

/** A point of the chart in cells (col + fx, row + fy). */
export type ChartPoint = readonly [number, number];

/**
 * Drives a harness controller's gesture sink by points in cells, fractions
 * included (the recording renderer puts cell (c, r) at client
 * (c × 10 × cell aspect, r × 10)).
 */
export function pointDriver(ctl: EditorController, zoom = 10) {
  const sink = gestureSinkOf(ctl.core);
  const width = zoom * (ctl.core.pattern.grid.cellAspect || 1);
  const press = (
    [x, y]: ChartPoint,
    modifiers: { readonly alt?: boolean; readonly eraser?: boolean } = {},
  ): boolean => {
    const event: ContactStartEvent = {
      pointerId: 1,
      pointerType: "mouse",
      clientX: x * width,
      clientY: y * zoom,
      button: 0,
      buttons: 1,
      eraser: modifiers.eraser ?? false,
      shiftKey: false,
      altKey: modifiers.alt ?? false,
      ctrlKey: false,
      metaKey: false,
      tentative: false,
    };
    return sink.contactStart(event);
  };
  return {
    press,
    /** A press, a frame per following point, and a release. */
    drag(
      points: readonly ChartPoint[],
      modifiers: { readonly alt?: boolean; readonly eraser?: boolean } = {},
    ): boolean {
      const [first, ...rest] = points;
      const took = press(first, modifiers);
      for (const [x, y] of rest) {
        sink.contactSample(x * width, y * zoom, false);
        sink.contactFrame();
      }
      sink.contactEnd();
      return took;
    },
  };
}
