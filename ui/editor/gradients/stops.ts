// Edits of a gradient's stops as they are shown (the effective stops), each
// answered as the patch that stores them: sorted, mirrored back when the
// gradient is reversed.
import type { Rgb } from "../../base/vocabulary";
import type { GradientStop } from "../../document";
import { effectiveStops, gradientColorAt, midpointOf, storedStops, type GradientDraft } from "./colors";

export type StopsPatch = Pick<GradientDraft, "stops" | "midpoints">;

/** Stops never come closer to a neighbour than this. */
const STOP_GAP = 0.001;

const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/** A stop of the gradient's own colour at a shown position; the midpoints are cleared. Answers the patch and the new stop's shown index. */
export function addStop(
  gradient: GradientDraft,
  location: number,
): { readonly patch: StopsPatch; readonly index: number } {
  const at = clamp(location, 0, 1);
  const { color, opacity } = gradientColorAt(gradient, at);
  const added: GradientStop = opacity === 1 ? { location: at, color } : { location: at, color, opacity };
  const shown = [...effectiveStops(gradient), added].sort((a, b) => a.location - b.location);
  return { patch: { stops: storedStops(gradient, shown), midpoints: undefined }, index: shown.indexOf(added) };
}

/** Without the shown stop at `index`; null when only two stops are left. The midpoints are cleared. */
export function removeStop(gradient: GradientDraft, index: number): StopsPatch | null {
  const shown = effectiveStops(gradient);
  if (shown.length <= 2 || index < 0 || index >= shown.length) return null;
  return {
    stops: storedStops(
      gradient,
      shown.filter((_, i) => i !== index),
    ),
    midpoints: undefined,
  };
}

/** The shown stop moved to a location, kept 0.001 inside its neighbours (0 and 1 at the ends). */
export function moveStop(gradient: GradientDraft, index: number, location: number): StopsPatch {
  const shown = effectiveStops(gradient);
  const lo = index > 0 ? shown[index - 1].location + STOP_GAP : 0;
  const hi = index < shown.length - 1 ? shown[index + 1].location - STOP_GAP : 1;
  const moved = shown.map((s, i) =>
    i === index ? { ...s, location: clamp(location, Math.min(lo, hi), Math.max(lo, hi)) } : s,
  );
  return { stops: storedStops(gradient, moved), midpoints: gradient.midpoints };
}

/** The shown stop takes a colour and loses its palette key. */
export function recolorStop(gradient: GradientDraft, index: number, color: Rgb): StopsPatch {
  const shown = effectiveStops(gradient).map((s, i) => {
    if (i !== index) return s;
    const { key: _key, ...rest } = s;
    return { ...rest, color: { ...color } };
  });
  return { stops: storedStops(gradient, shown), midpoints: gradient.midpoints };
}

/**
 * The midpoint of gap `gap` (between shown stops gap and gap + 1) set to a
 * shown location's place within the gap, 0..1 (0.5 when the two stops
 * coincide); the other gaps keep theirs, missing ones written as 0.5.
 */
export function setMidpoint(gradient: GradientDraft, gap: number, location: number): StopsPatch {
  const shown = effectiveStops(gradient);
  if (gap < 0 || gap >= shown.length - 1) return { stops: gradient.stops, midpoints: gradient.midpoints };
  const a = shown[gap].location;
  const span = shown[gap + 1].location - a;
  const midpoints = shown.slice(1).map((_, i) => midpointOf(gradient, i));
  midpoints[gap] = span <= 0 ? 0.5 : clamp((location - a) / span, 0, 1);
  return { stops: gradient.stops, midpoints };
}
