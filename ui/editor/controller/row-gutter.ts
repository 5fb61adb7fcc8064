import { cellViewRect, quarterTurns, type MarginPreview, type Viewport } from "../../render";
import type { Pattern } from "../../document";
import { displayCell, numberingOf } from "../core/status";

export interface GutterLabel {
  /** The row number in the chart's displayed numbering. */
  readonly n: number;
  /** Centre of the row on the canvas. */
  readonly y: number;
  readonly side: "left" | "right";
  readonly current: boolean;
}

export interface RowGutter {
  /** The chart's left and right edges on the canvas. */
  readonly left: number;
  readonly right: number;
  readonly width: number;
  readonly bandPx: number;
  /** The chart's edge is within 15 px of the band: that side draws its band at the canvas edge. */
  readonly pinLeft: boolean;
  readonly pinRight: boolean;
  readonly labels: readonly GutterLabel[];
}

/** What the gutter marks beyond the chart itself. */
export interface GutterAids {
  /** The chart row marked as the current one. */
  readonly currentRow?: number | null;
  /** Columns being previewed on either side: the chart's edges are the preview's. */
  readonly margins?: MarginPreview | null;
  readonly bandPx?: number;
  readonly halfLabel?: number;
}

/** What a gutter is made from: the same inputs make the same gutter. */
export interface GutterInputs extends GutterAids {
  readonly viewport: Viewport;
  readonly grid: Pattern["grid"];
  readonly rowNumbering: Pattern["instructions"]["rowNumbering"];
  readonly craft: Pattern["craft"];
}

export const sameGutterInputs = (a: GutterInputs, b: GutterInputs): boolean =>
  a.viewport === b.viewport &&
  a.grid === b.grid &&
  a.rowNumbering === b.rowNumbering &&
  a.craft === b.craft &&
  a.currentRow === b.currentRow &&
  a.margins === b.margins &&
  a.bandPx === b.bandPx &&
  a.halfLabel === b.halfLabel;

const STEPS = [5, 10, 25, 50, 100, 250, 500, 1000];
const PIN_GAP = 15;

/** Rows between labels: the first step whose labels stand 14 px apart and whose pairs 32 px apart. */
export function gutterStep(rowPx: number): number {
  return STEPS.find((s) => s * rowPx >= 14 && 2 * s * rowPx >= 32) ?? 1000;
}

/**
 * The first and last multiple of `step` (up to `rows`) whose row centre may
 * lie on a canvas `height` high. Centres follow the row number in a straight
 * line but for rounding to device pixels, so the range found from the two
 * outer multiples is widened by two steps on either side: a zoomed-in view
 * of a tall chart places a screenful of labels, not one per step of the chart.
 */
function multiplesInView(
  centreOf: (n: number) => number,
  step: number,
  rows: number,
  height: number,
): [number, number] {
  const count = Math.floor(rows / step);
  if (count < 2) return [step, count * step];
  const first = centreOf(step);
  const perStep = (centreOf(count * step) - first) / (count - 1);
  if (!(Math.abs(perStep) > 0)) return [step, count * step];
  const a = (0 - first) / perStep;
  const b = (height - first) / perStep;
  const lo = Math.max(0, Math.floor(Math.min(a, b)) - 2);
  const hi = Math.min(count - 1, Math.ceil(Math.max(a, b)) + 2);
  return [(lo + 1) * step, (hi + 1) * step];
}

/**
 * Row numbers beside the chart: every step's multiple, even multiples on
 * the left and odd ones on the right, row 1 on the right when there is
 * room, and the current row on the left (labels close to it give way).
 * Previewed margins widen the chart, so the labels stand clear of them.
 * None for a turned view or a zoom of 0.
 */
export function rowGutter(vp: Viewport, pattern: Pattern, aids: GutterAids = {}): RowGutter | null {
  const { currentRow = null, margins = null, bandPx = 36, halfLabel = 7 } = aids;
  const grid = pattern.grid;
  if (quarterTurns(vp.rotation) !== 0 || !(vp.zoom > 0)) return null;
  const first = cellViewRect(vp, grid, -(margins?.left ?? 0), 0);
  const last = cellViewRect(vp, grid, grid.cols - 1 + (margins?.right ?? 0), grid.rows - 1);
  const left = first.x;
  const right = last.x + last.width;
  const rowPx = vp.zoom;
  const step = gutterStep(rowPx);
  const bottomUp = numberingOf(pattern).rows === "bottomUp";
  const rowOf = (n: number): number => (bottomUp ? grid.rows - n : n - 1);
  const centreOf = (n: number): number => {
    const box = cellViewRect(vp, grid, 0, rowOf(n));
    return box.y + box.height / 2;
  };
  const labels: GutterLabel[] = [];
  const currentN = currentRow === null ? null : displayCell(pattern, { col: 0, row: currentRow }).row;
  const keepAway = Math.max(1, Math.ceil(16 / rowPx));
  if (currentN !== null) labels.push({ n: currentN, y: centreOf(currentN), side: "left", current: true });
  const [firstM, lastM] = multiplesInView(centreOf, step, grid.rows, vp.height);
  for (let m = firstM; m <= lastM; m += step) {
    const side = (m / step) % 2 === 0 ? "left" : "right";
    if (side === "left" && currentN !== null && Math.abs(m - currentN) < keepAway) continue;
    labels.push({ n: m, y: centreOf(m), side, current: false });
  }
  if (grid.rows > 1 && (step - 1) * rowPx >= 28) labels.push({ n: 1, y: centreOf(1), side: "right", current: false });
  return {
    left,
    right,
    width: vp.width,
    bandPx,
    pinLeft: left < bandPx + PIN_GAP,
    pinRight: right > vp.width - bandPx - PIN_GAP,
    labels: labels.filter((l) => l.y - halfLabel >= 0 && l.y + halfLabel <= vp.height),
  };
}
