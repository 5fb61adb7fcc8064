// Panning the chart so that a panel opened beside the text leaves the
// text's first row in sight.
import type { EditorCore } from "../core/core";
import { panBy } from "../core/view";
import { caretOnChart, clientPoint } from "./caret";
import { letteringOf } from "./state";

/** How far the first row keeps from the panel, and its start from the canvas's edge. */
export const CLEAR_OF_PANEL = 24;

export interface Span {
  readonly left: number;
  readonly width: number;
}

/**
 * The horizontal pan (client pixels, positive moves the chart right) that
 * keeps a row from `start` to `end` 24 pixels clear of a panel: a panel on
 * the canvas's right half pushes the row's end left of it, one on the left
 * half pushes the row's start right of it; the pan never takes the other
 * end of the row closer than 24 pixels to the canvas's edge (a row already
 * past that point is not moved at all). A panel beside the canvas, not over
 * it, hides nothing and moves nothing.
 */
export function clearOfPanelShift(start: number, end: number, canvas: Span, panel: Span): number {
  const gap = CLEAR_OF_PANEL;
  const canvasRight = canvas.left + canvas.width;
  const panelRight = panel.left + panel.width;
  if (panel.left >= canvasRight || panelRight <= canvas.left) return 0;
  if (panel.left + panel.width / 2 >= canvas.left + canvas.width / 2) {
    const wanted = Math.min(0, panel.left - gap - end);
    return Math.max(wanted, Math.min(0, canvas.left + gap - start));
  }
  const wanted = Math.max(0, panelRight + gap - start);
  return Math.min(wanted, Math.max(0, canvasRight - gap - end));
}

/** The open draft's first row on screen, from the start to the end of its first line (the stamp's top row without carets). */
function firstRow(core: EditorCore): { start: number; end: number } | null {
  const d = letteringOf(core).draft;
  if (!d) return null;
  const words = d.spec.text;
  const lineEnd = words.includes("\n") ? words.indexOf("\n") : words.length;
  const ends = [caretOnChart(core, 0), caretOnChart(core, lineEnd)];
  const points =
    ends[0] && ends[1]
      ? [...ends[0], ...ends[1]].map((p) => clientPoint(core, p.col, p.row))
      : [clientPoint(core, d.col, d.row), clientPoint(core, d.col + d.stamp.cols, d.row)];
  const xs = points.flatMap((p) => (p ? [p.x] : []));
  return xs.length === 0 ? null : { start: Math.min(...xs), end: Math.max(...xs) };
}

/** Pans the chart so that the open draft's first row stays clear of a panel opened beside it. */
export function keepDraftClearOf(core: EditorCore, canvasRect: Span, panelRect: Span): void {
  const row = firstRow(core);
  if (!row) return;
  const dx = clearOfPanelShift(row.start, row.end, canvasRect, panelRect);
  if (Number.isFinite(dx) && dx !== 0) panBy(core, dx, 0);
}
