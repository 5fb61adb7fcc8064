// A gradient's colour along its stops: the stops as shown (reversed when the
// gradient is), the blend through a gap with its midpoint, and the colours
// the gradient is painted with.
import type { Rgb } from "../../base/vocabulary";
import type { GradientFill, GradientStop } from "../../document";

/** The settings of a gradient without its line: what the tool paints next, or a preset. */
export type GradientDraft = Omit<GradientFill, "start" | "end">;

export interface StopColor {
  readonly color: Rgb;
  readonly opacity: number;
}

export const MIN_STEPS = 2;
export const MAX_STEPS = 12;

const clamp = (v: number, lo: number, hi: number): number => (v < lo ? lo : v > hi ? hi : v);
const byLocation = (a: GradientStop, b: GradientStop): number => a.location - b.location;

/** The stops sorted by location; with `reverse` every location l becomes 1 − l. */
export function effectiveStops(gradient: Pick<GradientDraft, "stops" | "reverse">): GradientStop[] {
  const sorted = [...gradient.stops].sort(byLocation);
  return gradient.reverse ? sorted.map((s) => ({ ...s, location: 1 - s.location })).sort(byLocation) : sorted;
}

/**
 * Stops edited as shown stored back: sorted, and mirrored again when the
 * gradient is reversed, so each edit stays where it was made.
 */
export function storedStops(gradient: Pick<GradientDraft, "reverse">, shown: readonly GradientStop[]): GradientStop[] {
  const back = gradient.reverse ? shown.map((s) => ({ ...s, location: 1 - s.location })) : [...shown];
  return back.sort(byLocation);
}

/** The midpoint of gap i between effective stops i and i + 1: 0..1, 0.5 when missing. */
export function midpointOf(gradient: Pick<GradientDraft, "midpoints">, gap: number): number {
  const m = gradient.midpoints?.[gap];
  return typeof m === "number" && Number.isFinite(m) ? clamp(m, 0, 1) : 0.5;
}

const opacityOf = (stop: GradientStop): number => stop.opacity ?? 1;

/** The colour and opacity at a position 0..1 along the effective stops. */
export function gradientColorAt(
  gradient: Pick<GradientDraft, "stops" | "reverse" | "midpoints">,
  position: number,
): StopColor {
  const p = clamp(Number.isFinite(position) ? position : 0, 0, 1);
  const stops = effectiveStops(gradient);
  if (stops.length === 0) return { color: { r: 0, g: 0, b: 0 }, opacity: 1 };
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (stops.length === 1 || p <= first.location) return { color: { ...first.color }, opacity: opacityOf(first) };
  if (p >= last.location) return { color: { ...last.color }, opacity: opacityOf(last) };
  const i = stops.findIndex((s, k) => k + 1 < stops.length && s.location <= p && p <= stops[k + 1].location);
  const a = stops[i];
  const b = stops[i + 1];
  const d = b.location - a.location;
  const f = d <= 0 ? 0 : (p - a.location) / d;
  const m = clamp(midpointOf(gradient, i), 0.000001, 0.999999);
  const t = f <= m ? (f / m) * 0.5 : 0.5 + (0.5 * (f - m)) / (1 - m);
  const mix = (x: number, y: number): number => Math.round(x + (y - x) * t);
  return {
    color: { r: mix(a.color.r, b.color.r), g: mix(a.color.g, b.color.g), b: mix(a.color.b, b.color.b) },
    opacity: opacityOf(a) + (opacityOf(b) - opacityOf(a)) * t,
  };
}

/** A gradient with a patch's fields; a field given as undefined is removed. */
export function patchedGradient<T extends object>(base: T, patch: Partial<GradientDraft>): T {
  return Object.fromEntries(Object.entries({ ...base, ...patch }).filter(([, v]) => v !== undefined)) as T;
}

/** How many colours a gradient is painted with: `steps` rounded, 2..12. */
export function stepCount(gradient: Pick<GradientDraft, "steps">): number {
  return clamp(Math.round(Number.isFinite(gradient.steps) ? gradient.steps : MIN_STEPS), MIN_STEPS, MAX_STEPS);
}

/** The colours a gradient is painted with: colour r at (r + 0.5) / n along the stops. */
export function gradientStepColors(gradient: GradientDraft): Rgb[] {
  const n = stepCount(gradient);
  return Array.from({ length: n }, (_, r) => gradientColorAt(gradient, (r + 0.5) / n).color);
}

/** The CSS of a plain left-to-right blend through the effective stops at whole per cent (stop bar and preset swatches). */
export function plainBlendCss(gradient: Pick<GradientDraft, "stops" | "reverse">): string {
  const stops = effectiveStops(gradient);
  if (stops.length === 0) return "rgb(0 0 0)";
  const parts = stops.map((s) => `rgb(${s.color.r} ${s.color.g} ${s.color.b}) ${Math.round(s.location * 100)}%`);
  return `linear-gradient(to right, ${parts.length === 1 ? `${parts[0]}, ${parts[0]}` : parts.join(", ")})`;
}
