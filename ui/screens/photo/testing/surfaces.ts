import { vi } from "vitest";
import { stubElementBoxes, stubPointerEvents } from "../../../editor/testing/jsdom";

/** For the brush surfaces under jsdom: pointer events, canvases that draw nothing, and every box `side` pixels square. */
export function stubSurfaces(side = 100): void {
  stubPointerEvents();
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
  stubElementBoxes(side);
}
