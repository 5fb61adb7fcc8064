// The gauge reader's settings (the remote group "gaugePhoto", each value
// taken on its own) and its fixed measures.

export interface GaugeSettings {
  readonly suggestCounts: boolean;
  /** Weakest averaged autocorrelation peak taken as a stitch or row period. */
  readonly minCountStrength: number;
  /** Counts below this confidence are a best guess. */
  readonly lowConfidenceStrength: number;
  /** Weakest mean strength of a ruler. */
  readonly minRulerStrength: number;
  /** Card aspect error (percent) above which the photo is tilted. */
  readonly tiltPercent: number;
  /** Swatch width (inches) below which it is small. */
  readonly smallSwatchIn: number;
}

export const DEFAULT_GAUGE_SETTINGS: GaugeSettings = {
  suggestCounts: true,
  minCountStrength: 0.12,
  lowConfidenceStrength: 0.45,
  minRulerStrength: 0.25,
  tiltPercent: 8,
  smallSwatchIn: 2,
};

const RANGES: { readonly [K in Exclude<keyof GaugeSettings, "suggestCounts">]: readonly [number, number] } = {
  minCountStrength: [0, 1],
  lowConfidenceStrength: [0, 1],
  minRulerStrength: [0, 1],
  tiltPercent: [0, 50],
  smallSwatchIn: [0, 12],
};

/**
 * The settings as the group came: a value missing, not a finite number in
 * its range (or not a boolean) is that value's default, the others kept.
 */
export function gaugeSettings(raw: unknown): GaugeSettings {
  const given = (raw && typeof raw === "object" ? raw : {}) as Record<string, unknown>;
  const out: Record<string, number | boolean> = {
    suggestCounts:
      typeof given.suggestCounts === "boolean" ? given.suggestCounts : DEFAULT_GAUGE_SETTINGS.suggestCounts,
  };
  for (const [name, [lo, hi]] of Object.entries(RANGES)) {
    const v = given[name];
    out[name] =
      typeof v === "number" && Number.isFinite(v) && v >= lo && v <= hi
        ? v
        : DEFAULT_GAUGE_SETTINGS[name as keyof typeof RANGES];
  }
  return out as unknown as GaugeSettings;
}

/** An ID-1 card's sides in millimetres. */
export const CARD_LONG_MM = 85.6;
export const CARD_SHORT_MM = 53.98;
export const MM_PER_INCH = 25.4;

/** Longer sides of the analysis pictures. */
export const RULER_SIDE = 1400;
export const SWATCH_SIDE = 480;
export const COUNT_SIDE = 1600;

/** The ruler scan: line spacing, window and its step, the longest lag and the period range, all in pixels. */
export const RULER_LINE_SPACING = 6;
export const RULER_WINDOW = 256;
export const RULER_WINDOW_STEP = 128;
export const RULER_MAX_LAG = 50;
export const RULER_MIN_PERIOD = 3;
export const RULER_MAX_PERIOD = 48;
export const RULER_BAND = 3;
export const RULER_DETREND = 96;
export const MIN_CELL_STRENGTH = 0.3;

/** Counting: parallel lines, band half-width, peak share. */
export const COUNT_LINES = 31;
export const COUNT_BAND = 1;
export const PEAK_SHARE = 0.8;
