/** The editor's side of a plan: the lock mask of a run, places to zoom to, and the reply's figures. */
import type { CellRect } from "../../base/vocabulary";
import type { EnhanceReply } from "../protocol";
import type { EnhancePlace } from "./types";

/**
 * One byte per cell, 1 = must not change: outside the selection, the
 * protected cells, and the boxes of put-back places. Null when nothing is locked.
 */
export function enhanceLockedMask(
  cols: number,
  rows: number,
  selection: (CellRect & { readonly mask?: Uint8Array }) | null,
  putBack: readonly EnhancePlace[],
  protectedMask: Uint8Array | null,
): Uint8Array | null {
  if (!selection && putBack.length === 0 && !protectedMask) return null;
  const locked = new Uint8Array(cols * rows);
  if (selection) {
    locked.fill(1);
    for (let r = 0; r < selection.rows; r++) {
      for (let c = 0; c < selection.cols; c++) {
        const inside = !selection.mask || selection.mask[r * selection.cols + c];
        if (inside) locked[(selection.row + r) * cols + selection.col + c] = 0;
      }
    }
  }
  if (protectedMask) for (let i = 0; i < locked.length; i++) if (protectedMask[i]) locked[i] = 1;
  for (const p of putBack) {
    for (let r = p.row; r < p.row + p.rows; r++) locked.fill(1, r * cols + p.col, r * cols + p.col + p.cols);
  }
  return locked;
}

/** A rectangle to zoom to: the place with six cells of margin each side, at least 24 cells, inside the chart. */
export function placeFocusRect(place: CellRect, cols: number, rows: number): CellRect {
  const width = Math.min(cols, Math.max(place.cols + 12, 24));
  const height = Math.min(rows, Math.max(place.rows + 12, 24));
  const centreCol = place.col + place.cols / 2;
  const centreRow = place.row + place.rows / 2;
  return {
    col: Math.max(0, Math.min(cols - width, Math.round(centreCol - width / 2))),
    row: Math.max(0, Math.min(rows - height, Math.round(centreRow - height / 2))),
    cols: width,
    rows: height,
  };
}

export interface EnhanceSummary {
  readonly cellsTidied: number;
  readonly cellsRecolored: number;
  readonly tidiedPercent: number;
  readonly linesSaved: number;
  readonly onesSaved: number;
  readonly joinsSaved: number;
  readonly joinsBefore: number;
  readonly joinsAfter: number;
  readonly places: number;
  readonly colorsBefore: number;
  readonly colorsAfter: number;
}

export function enhanceSummary(reply: EnhanceReply): EnhanceSummary {
  const b = reply.metricsBefore;
  const a = reply.metricsAfter;
  return {
    cellsTidied: reply.cellsTidied,
    cellsRecolored: reply.cellsRecolored,
    tidiedPercent: b.stitched === 0 ? 0 : (reply.cellsTidied / b.stitched) * 100,
    linesSaved: b.runs - a.runs,
    onesSaved: b.runsOfOne - a.runsOfOne,
    joinsSaved: b.joins - a.joins,
    joinsBefore: b.joinsPerRow,
    joinsAfter: a.joinsPerRow,
    places: reply.places.count,
    colorsBefore: b.colors,
    colorsAfter: a.colors,
  };
}
