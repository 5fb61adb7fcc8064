// The PDF tab's pure rules: zoom steps, the fitted scale and the page keys.

export const ZOOM_STEPS: readonly number[] = [0.5, 0.75, 1, 1.25, 1.5, 2, 3];
export const DEFAULT_ZOOM_STEP = 2;

export type FitMode = "width" | "page";

/** The stage keeps this much room around the page. */
const STAGE_MARGIN = 32;
const MIN_FIT = 0.1;

export interface Size {
  readonly width: number;
  readonly height: number;
}

/** The scale a page is drawn at (before the display's pixel ratio). */
export function pageScale(stage: Size, page: Size, fit: FitMode, zoomStep: number): number {
  const width = Math.max(MIN_FIT, (stage.width - STAGE_MARGIN) / page.width);
  const fitted =
    fit === "width" ? width : Math.max(MIN_FIT, Math.min(width, (stage.height - STAGE_MARGIN) / page.height));
  return fitted * (ZOOM_STEPS[zoomStep] ?? 1);
}

/** The page (from 0) a key on the page stage moves to, or null when the key does not move it. */
export function pageForKey(key: string, page: number, total: number): number | null {
  const last = Math.max(0, total - 1);
  const clamp = (n: number) => Math.min(last, Math.max(0, n));
  switch (key) {
    case "PageDown":
    case "ArrowRight":
    case "ArrowDown":
      return clamp(page + 1);
    case "PageUp":
    case "ArrowLeft":
    case "ArrowUp":
      return clamp(page - 1);
    case "Home":
      return 0;
    case "End":
      return last;
    default:
      return null;
  }
}
