import type { ZoomLimits } from "../../render";

/** The slider's position (0..1) of a zoom percent, on a logarithmic scale. */
export function sliderPosition(percent: number, limits: ZoomLimits): number {
  if (!(limits.max > limits.min) || !(percent > 0)) return 0;
  const p = Math.log(percent / limits.min) / Math.log(limits.max / limits.min);
  return Math.min(1, Math.max(0, p));
}

/** The zoom percent at a slider position. */
export function percentAtPosition(position: number, limits: ZoomLimits): number {
  const p = Math.min(1, Math.max(0, position));
  return limits.min * Math.pow(limits.max / limits.min, p);
}

/** The zoom as the field shows it: at most two decimals. */
export function zoomFieldText(percent: number): string {
  return String(Math.round(percent * 100) / 100);
}

/**
 * Reads the zoom field: a number with an optional trailing "%", taken when
 * its rounded value lies within the rounded limits; the result is clamped.
 */
export function parseZoomField(text: string, limits: ZoomLimits): number | null {
  const match = /^\s*([0-9]+(?:\.[0-9]*)?|\.[0-9]+)\s*%?\s*$/.exec(text);
  if (!match) return null;
  const value = Number(match[1]);
  if (!Number.isFinite(value)) return null;
  const rounded = Math.round(value);
  if (rounded < Math.round(limits.min) || rounded > Math.round(limits.max)) return null;
  return Math.min(limits.max, Math.max(limits.min, value));
}
