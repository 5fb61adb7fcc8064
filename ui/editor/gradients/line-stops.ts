// The stops and midpoints of the opened layer's line: where they sit on
// screen, the place along the line a pointer is at, and edits of them made
// through the line's draft so each is one undo step. The rules of the
// Gradient Editor's stop bar (`stops.ts`) are the rules here too.
import type { Rgb } from "../../base/vocabulary";
import type { GradientFill } from "../../document";
import type { EditorCore } from "../core/core";
import { effectiveStops, midpointOf } from "./colors";
import {
  beginGradientLineDrag,
  cancelGradientLineDrag,
  commitGradientLineDrag,
  gradientLineScreen,
  gradientLineSpec,
  updateGradientLineDraft,
  type ScreenPoint,
} from "./line";
import { addStop, moveStop, removeStop, setMidpoint, type StopsPatch } from "./stops";

/** Releasing a stop further than this from the line removes it. */
export const STOP_PULL_OFF = 48;

/** Below this squared length the line is a point. */
const TINY = 1e-9;

export interface LineStopMark extends ScreenPoint {
  readonly color: Rgb;
  readonly selected: boolean;
}

export interface LineMidpointMark extends ScreenPoint {
  /** Where the gap blends evenly, 0..1 between its two stops. */
  readonly value: number;
}

/** The stops (sorted as shown) and the midpoints of the gaps between them, as client points on the line. */
export function gradientLineMarks(
  core: EditorCore,
): { readonly stops: LineStopMark[]; readonly midpoints: LineMidpointMark[] } | null {
  const spec = gradientLineSpec(core);
  const line = gradientLineScreen(core);
  if (!spec || !line) return null;
  const at = (f: number): ScreenPoint => ({
    x: line.start.x + (line.end.x - line.start.x) * f,
    y: line.start.y + (line.end.y - line.start.y) * f,
  });
  const shown = effectiveStops(spec);
  const selected = core.ui.gradientLineSelectedStop;
  return {
    stops: shown.map((s, i) => ({ ...at(s.location), color: s.color, selected: selected === i })),
    midpoints: shown.slice(1).map((s, i) => {
      const value = midpointOf(spec, i);
      return { ...at(shown[i].location + value * (s.location - shown[i].location)), value };
    }),
  };
}

function projection(
  core: EditorCore,
  x: number,
  y: number,
): { readonly fraction: number; readonly off: number } | null {
  const line = gradientLineScreen(core);
  if (!line) return null;
  const { start, end } = line;
  const [dx, dy] = [end.x - start.x, end.y - start.y];
  const length2 = dx * dx + dy * dy;
  if (length2 < TINY) return { fraction: 0, off: Math.hypot(x - start.x, y - start.y) };
  const t = ((x - start.x) * dx + (y - start.y) * dy) / length2;
  const off = Math.abs((x - start.x) * dy - (y - start.y) * dx) / Math.sqrt(length2);
  return { fraction: Math.min(1, Math.max(0, t)), off };
}

/** The client point projected onto the line, as a fraction 0..1 from its start; null without a line. */
export function gradientLineFractionAt(core: EditorCore, x: number, y: number): number | null {
  return projection(core, x, y)?.fraction ?? null;
}

/** How far a client point is from the (endless) line through the ends; from the start when the line is a point. */
export function gradientLineDistanceOff(core: EditorCore, x: number, y: number): number | null {
  return projection(core, x, y)?.off ?? null;
}

/** A drag of a stop (`kind` "stop", by shown index) or of a gap's midpoint to a client point: previewed in the draft. */
export function dragGradientLineMark(
  core: EditorCore,
  kind: "stop" | "midpoint",
  index: number,
  x: number,
  y: number,
): void {
  const draft = core.ui.gradientLineDraft;
  const at = gradientLineFractionAt(core, x, y);
  if (!draft || at === null) return;
  updateGradientLineDraft(core, kind === "stop" ? moveStop(draft, index, at) : setMidpoint(draft, index, at));
}

/** A whole edit of the stops as one line drag: one undo step, nothing when the patch changes nothing. */
function applyStops(core: EditorCore, patch: (spec: GradientFill) => StopsPatch | null): boolean {
  if (!beginGradientLineDrag(core)) return false;
  const next = patch(core.ui.gradientLineDraft!);
  if (!next) {
    cancelGradientLineDrag(core);
    return false;
  }
  updateGradientLineDraft(core, next);
  return commitGradientLineDrag(core);
}

/** Adds a stop of the gradient's own colour at a fraction of the line; the new stop becomes the selected one. */
export function addGradientLineStop(core: EditorCore, location: number): boolean {
  let index = -1;
  const added = applyStops(core, (spec) => {
    const made = addStop(spec, location);
    index = made.index;
    return made.patch;
  });
  if (added) core.store.set({ gradientLineSelectedStop: index });
  return added;
}

/** Removes a shown stop (never below two); the selection is cleared. */
export function removeGradientLineStop(core: EditorCore, index: number): boolean {
  const removed = applyStops(core, (spec) => removeStop(spec, index));
  if (removed) core.store.set({ gradientLineSelectedStop: null });
  return removed;
}

/** Opens the Gradient Editor on the opened layer with a shown stop selected. */
export function openGradientEditorAtStop(core: EditorCore, index: number): void {
  if (!gradientLineSpec(core)) return;
  core.store.set({ gradientLineSelectedStop: index, gradientEditorOpen: true, gradientEditorFocusStop: index });
}
