import { vi } from "vitest";

/** jsdom measures nothing and draws nothing: the editor keeps its assumed size and its canvas no context. */
export function stubMeasuring(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  HTMLCanvasElement.prototype.getContext = () => null;
}

/** jsdom has no pointer events: this one is a mouse event with the pointer's id and type. */
export function stubPointerEvents(): void {
  if (typeof window.PointerEvent !== "undefined") return;
  class TestPointerEvent extends MouseEvent {
    readonly pointerId: number;
    readonly pointerType: string;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 0;
      this.pointerType = init.pointerType ?? "mouse";
    }
  }
  Object.assign(window, { PointerEvent: TestPointerEvent });
}

/** A rectangle at the page's origin, as `getBoundingClientRect` answers it. */
export const boxAtOrigin = (width: number, height: number): DOMRect =>
  ({ left: 0, top: 0, width, height, right: width, bottom: height, x: 0, y: 0, toJSON: () => ({}) }) as DOMRect;

/** Every element measures as a square of `side` pixels at the page's origin (vi.restoreAllMocks undoes it). */
export function stubElementBoxes(side: number): void {
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockReturnValue(boxAtOrigin(side, side));
}
