// The gauge reader's settings (the remote group "gaugePhoto", each value
// taken on its own) and its fixed measures.
import { rangedSettings, type SettingRanges } from "../settings";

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

/** Each number's default and range. */
const NUMBERS: SettingRanges<Exclude<keyof GaugeSettings, "suggestCounts">> = {
  minCountStrength: [0.12, 0, 1],
  lowConfidenceStrength: [0.45, 0, 1],
  minRulerStrength: [0.25, 0, 1],
  tiltPercent: [8, 0, 50],
  smallSwatchIn: [2, 0, 12],
};

/**
 * The settings as the group came: a value missing, not a finite number in
 * its range (or not a boolean) is that value's default, the others kept.
 */
export function gaugeSettings(raw: unknown): GaugeSettings {
  const suggestCounts =
    raw !== null && typeof raw === "object" && Object.hasOwn(raw, "suggestCounts")
      ? (raw as Record<string, unknown>).suggestCounts
      : undefined;
  return { suggestCounts: typeof suggestCounts === "boolean" ? suggestCounts : true, ...rangedSettings(raw, NUMBERS) };
}

export const DEFAULT_GAUGE_SETTINGS: GaugeSettings = gaugeSettings(undefined);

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
