/** The chart limits used everywhere. */
export const ChartLimits = Object.freeze({
  maxCols: 2000,
  maxRows: 2000,
  /** 65,534, although keys run to 65,535. */
  maxPaletteEntries: 65534,
  /** Advisory only: no document rule enforces it. */
  recommendedMaxColors: 500,
});

/** Chart and garment files. */
export const fileExtension = "marrowlace";
