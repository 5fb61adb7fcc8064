// jsdom lays nothing out: the photo stage's box is given here, measured
// at once by a resize observer that reports as soon as it observes.
import { vi } from "vitest";

/** Every element measures `width` × `height`; undone by `vi.restoreAllMocks` and `vi.unstubAllGlobals`. */
export function stubStageBox(width: number, height: number): void {
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(private readonly changed: () => void) {}
      observe() {
        this.changed();
      }
      disconnect() {}
    },
  );
  vi.spyOn(Element.prototype, "clientWidth", "get").mockReturnValue(width);
  vi.spyOn(Element.prototype, "clientHeight", "get").mockReturnValue(height);
}
