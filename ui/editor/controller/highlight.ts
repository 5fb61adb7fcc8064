// The colour highlight: a newly highlighted colour blinks twice so the eye
// finds it, then stays marked. The renderer animates only while the flash
// runs, and never for a user who asked for reduced motion.
import type { EditorCore } from "../core/core";

export const FLASH_TIMES = 2;
/** The flash ends this long after it starts. */
export const FLASH_MS = 1500;

/** Ends a running flash; the highlight stays. */
export function endFlash(core: EditorCore): void {
  core.timers.clear("flash");
  if (!core.ui.flashing) return;
  core.renderer?.stopFlash();
  core.store.set({ flashing: false });
}

/** Shows the highlighted colour (or none) and starts its flash when one is turned on. */
export function applyHighlight(core: EditorCore, key: number | null): void {
  core.renderer?.setHighlight(key);
  if (key === null || core.prefersReducedMotion()) {
    endFlash(core);
    return;
  }
  core.renderer?.flashColor(key, { times: FLASH_TIMES });
  core.store.set({ flashing: true });
  core.timers.restart("flash", () => endFlash(core), FLASH_MS);
}
