export const ZOOM_STEPS: readonly number[] = [10, 25, 33, 50, 67, 100, 150, 200, 300, 400, 600, 800, 1200, 1600];

/** The zoom step the menu checks: the one equal to the rounded zoom, if any. */
export const checkedZoomStep = (zoomPercent: number): number | null => {
  const rounded = Math.round(zoomPercent);
  return ZOOM_STEPS.includes(rounded) ? rounded : null;
};
