// The stops and midpoints on a gradient line: where they sit on screen, the
// place along the line a pointer is at, and edits of them made through the
// line's working copy so each is one undo step. The rules of the Gradient
// Editor's stop bar (`stops.ts`) are the rules here too. A line's stops are
// a `GradientLineStops`: the opened gradient layer's here, a text's
// gradient fill in `editor/lettering`.
import type { Rgb } from "../../base/vocabulary";
import type { EditorCore } from "../core/core";
import { effectiveStops, midpointOf, type GradientDraft } from "./colors";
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

/**
 * The stops of a gradient line as the canvas edits them: the gradient as
 * shown (the working copy while an edit runs), the line's ends on screen,
 * and an edit as begin, previews, then commit (one undo step) or cancel.
 */
export interface GradientLineStops {
  readonly spec: GradientDraft;
  readonly screen: { readonly start: ScreenPoint; readonly end: ScreenPoint };
  /** The shown index of the selected stop. */
  readonly selected: number | null;
  /** Starts an edit of a working copy; false when the gradient cannot be edited now. */
  begin(): boolean;
  /** Changes the working copy and previews it. */
  preview(patch: StopsPatch): void;
  /** Keeps the working copy as one undo step; false when nothing changed. */
  commit(): boolean;
  /** Drops the working copy; the gradient is left as it was. */
  cancel(): void;
  select(index: number | null): void;
  /** Opens the colour choice of a shown stop (a double click on it). */
  openAt(index: number): void;
}

export interface LineStopMark extends ScreenPoint {
  readonly color: Rgb;
  readonly selected: boolean;
}

export interface LineMidpointMark extends ScreenPoint {
  /** Where the gap blends evenly, 0..1 between its two stops. */
  readonly value: number;
}

/** The stops (sorted as shown) and the midpoints of the gaps between them, as client points on the line. */
export function gradientLineMarks(stops: GradientLineStops): {
  readonly stops: LineStopMark[];
  readonly midpoints: LineMidpointMark[];
} {
  const { spec, screen: line } = stops;
  const at = (f: number): ScreenPoint => ({
    x: line.start.x + (line.end.x - line.start.x) * f,
    y: line.start.y + (line.end.y - line.start.y) * f,
  });
  const shown = effectiveStops(spec);
  return {
    stops: shown.map((s, i) => ({ ...at(s.location), color: s.color, selected: stops.selected === i })),
    midpoints: shown.slice(1).map((s, i) => {
      const value = midpointOf(spec, i);
      return { ...at(shown[i].location + value * (s.location - shown[i].location)), value };
    }),
  };
}

/**
 * A client point projected onto the line: the fraction 0..1 from its start,
 * and how far the point is from the (endless) line through the ends (from
 * the start when the line is a point).
 */
export function gradientLineProjection(
  line: GradientLineStops["screen"],
  x: number,
  y: number,
): { readonly fraction: number; readonly off: number } {
  const { start, end } = line;
  const [dx, dy] = [end.x - start.x, end.y - start.y];
  const length2 = dx * dx + dy * dy;
  if (length2 < TINY) return { fraction: 0, off: Math.hypot(x - start.x, y - start.y) };
  const t = ((x - start.x) * dx + (y - start.y) * dy) / length2;
  const off = Math.abs((x - start.x) * dy - (y - start.y) * dx) / Math.sqrt(length2);
  return { fraction: Math.min(1, Math.max(0, t)), off };
}

/** A drag of a stop (`kind` "stop", by shown index) or of a gap's midpoint to a client point: previewed in the working copy. */
export function dragGradientLineMark(
  stops: GradientLineStops,
  kind: "stop" | "midpoint",
  index: number,
  x: number,
  y: number,
): void {
  const at = gradientLineProjection(stops.screen, x, y).fraction;
  stops.preview(kind === "stop" ? moveStop(stops.spec, index, at) : setMidpoint(stops.spec, index, at));
}

/** A whole edit of the stops at once: one undo step, nothing when the patch changes nothing. */
function applyStops(stops: GradientLineStops, patch: StopsPatch | null): boolean {
  if (!patch || !stops.begin()) return false;
  stops.preview(patch);
  return stops.commit();
}

/** Adds a stop of the gradient's own colour at a fraction of the line; the new stop becomes the selected one. */
export function addGradientLineStop(stops: GradientLineStops, location: number): boolean {
  const made = addStop(stops.spec, location);
  const added = applyStops(stops, made.patch);
  if (added) stops.select(made.index);
  return added;
}

/** Removes a shown stop (never below two); the selection is cleared. */
export function removeGradientLineStop(stops: GradientLineStops, index: number): boolean {
  const removed = applyStops(stops, removeStop(stops.spec, index));
  if (removed) stops.select(null);
  return removed;
}

/** The opened gradient layer's stops on its line; null without an opened layer or a renderer. */
export function gradientLayerStops(core: EditorCore): GradientLineStops | null {
  const spec = gradientLineSpec(core);
  const screen = gradientLineScreen(core);
  if (!spec || !screen) return null;
  return {
    spec,
    screen,
    selected: core.ui.gradientLineSelectedStop,
    begin: () => beginGradientLineDrag(core),
    preview: (patch) => updateGradientLineDraft(core, patch),
    commit: () => commitGradientLineDrag(core),
    cancel: () => cancelGradientLineDrag(core),
    select: (index) => core.store.set({ gradientLineSelectedStop: index }),
    // The Gradient Editor opens on the layer with the stop selected.
    openAt: (index) =>
      core.store.set({ gradientLineSelectedStop: index, gradientEditorOpen: true, gradientEditorFocusStop: index }),
  };
}
