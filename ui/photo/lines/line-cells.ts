/** Line cells of a line chart from an edge mask (the outlining model's answer). */
import { maskCellCoverage } from "../masks/mask";
import { forEachCellRect, type NormalCrop } from "../picture/geometry";
import type { PictureMask } from "../types";
import { closeLineFlags, thinLines, type DiagonalRule } from "./thin";

export interface LineCellOptions {
  readonly thickness?: 1 | 2 | 3;
  /** 0..1: more detail lowers both thresholds (default 0.5). */
  readonly detail?: number;
  /** Drop line pieces too small to stitch (default on). */
  readonly cleanTiny?: boolean;
  readonly closeGaps?: boolean;
  readonly diagonals?: DiagonalRule;
  /** The subject mask: only cells at least half inside it may become lines. */
  readonly subject?: PictureMask | null;
  /** Draw the subject's own edge as a line too (default off). */
  readonly subjectEdge?: boolean;
}

/** The hysteresis thresholds for a detail level: cells at `high` start lines, lines spread over cells at `low`. */
export function lineThresholds(detail: number): { high: number; low: number } {
  const d = Number.isNaN(detail) ? 0.5 : Math.min(1, Math.max(0, detail));
  const high = 0.8 - 0.45 * d;
  return { high, low: 0.55 * high };
}

/**
 * The mask with its contrast stretched from its median (lo) to the value
 * that 99.5 % of the pixels reach (hi); a mask that already runs from a
 * median of 0 to 250 or more is taken as it is.
 */
export function stretchEdges(mask: PictureMask): Uint8Array {
  const { data } = mask;
  const histogram = new Float64Array(256);
  for (let i = 0; i < data.length; i++) histogram[data[i]]++;
  const reach = (share: number) => {
    let sum = 0;
    for (let v = 0; v < 256; v++) if ((sum += histogram[v]) >= share * data.length) return v;
    return 255;
  };
  const lo = reach(0.5);
  const hi = Math.max(lo + 1, reach(0.995));
  const out = Uint8Array.from(data);
  if (lo === 0 && hi >= 250) return out;
  for (let i = 0; i < out.length; i++)
    out[i] = Math.min(255, Math.max(0, Math.round(((data[i] - lo) * 255) / (hi - lo))));
  return out;
}

/** Per cell: 0.6 × its strongest pixel + 0.4 × three times its mean (capped), on 0..1. */
function edgeStrength(
  values: Uint8Array,
  width: number,
  height: number,
  crop: NormalCrop,
  cols: number,
  rows: number,
): Float32Array {
  const out = new Float32Array(cols * rows);
  forEachCellRect(crop, width, height, cols, rows, (cell, x0, x1, y0, y1) => {
    let max = 0;
    let sum = 0;
    for (let y = y0; y < y1; y++) {
      for (let p = y * width + x0, end = y * width + x1; p < end; p++) {
        const v = values[p];
        sum += v;
        if (v > max) max = v;
      }
    }
    const mean = sum / ((y1 - y0) * (x1 - x0));
    out[cell] = 0.6 * (max / 255) + 0.4 * Math.min(1, (3 * mean) / 255);
  });
  return out;
}

/** Calls `visit` for each 8-neighbour of cell i inside the grid. */
function forNeighbours8(i: number, cols: number, rows: number, visit: (j: number) => void): void {
  const col = i % cols;
  const row = (i - col) / cols;
  for (let dy = -1; dy <= 1; dy++) {
    for (let dx = -1; dx <= 1; dx++) {
      if ((dx || dy) && col + dx >= 0 && col + dx < cols && row + dy >= 0 && row + dy < rows) visit(i + dy * cols + dx);
    }
  }
}

/** Cells at or above `high` and the cells at or above `low` joined to them through 8-neighbours. */
function hysteresis(
  strength: Float32Array,
  allowed: Uint8Array | null,
  cols: number,
  rows: number,
  high: number,
  low: number,
): Uint8Array {
  const lines = new Uint8Array(strength.length);
  const stack: number[] = [];
  for (let i = 0; i < strength.length; i++) {
    if (strength[i] >= high && (!allowed || allowed[i])) {
      lines[i] = 1;
      stack.push(i);
    }
  }
  while (stack.length) {
    forNeighbours8(stack.pop()!, cols, rows, (j) => {
      if (!lines[j] && strength[j] >= low && (!allowed || allowed[j])) {
        lines[j] = 1;
        stack.push(j);
      }
    });
  }
  return lines;
}

/** Removes 8-connected line pieces of fewer than `min` cells, in place. */
function dropSmallPieces(lines: Uint8Array, cols: number, rows: number, min: number): void {
  const seen = new Uint8Array(lines.length);
  for (let start = 0; start < lines.length; start++) {
    if (!lines[start] || seen[start]) continue;
    const piece = [start];
    seen[start] = 1;
    for (let k = 0; k < piece.length; k++) {
      forNeighbours8(piece[k], cols, rows, (j) => {
        if (lines[j] && !seen[j]) {
          seen[j] = 1;
          piece.push(j);
        }
      });
    }
    if (piece.length < min) for (const i of piece) lines[i] = 0;
  }
}

/** Thickness 2 adds the cells right, below and below-right of every line cell; 3 its whole 3 × 3 neighbourhood. */
function thicken(lines: Uint8Array, cols: number, rows: number, thickness: 1 | 2 | 3): Uint8Array {
  if (thickness === 1) return lines;
  const out = lines.slice();
  const from = thickness === 2 ? 0 : -1;
  for (let i = 0; i < lines.length; i++) {
    if (!lines[i]) continue;
    const col = i % cols;
    const row = (i - col) / cols;
    for (let dy = from; dy <= 1; dy++) {
      for (let dx = from; dx <= 1; dx++) {
        if (col + dx >= 0 && col + dx < cols && row + dy >= 0 && row + dy < rows) out[i + dy * cols + dx] = 1;
      }
    }
  }
  return out;
}

/**
 * Line flags (1 = line) for a cols × rows chart of the crop, from an edge
 * mask: strength per cell, hysteresis, the subject's edge when asked,
 * thinning, the lines closed (gaps bridged and diagonal steps joined as
 * asked; by default both), the subject limit, small pieces dropped, then
 * the thickness.
 */
export function linesFromEdges(
  edges: PictureMask,
  crop: NormalCrop,
  cols: number,
  rows: number,
  options: LineCellOptions = {},
): Uint8Array {
  const { high, low } = lineThresholds(options.detail ?? 0.5);
  const strength = edgeStrength(stretchEdges(edges), edges.width, edges.height, crop, cols, rows);
  const subject = options.subject
    ? Uint8Array.from(maskCellCoverage(options.subject, crop, cols, rows), (v) => (v >= 0.5 ? 1 : 0))
    : null;
  let lines = hysteresis(strength, subject, cols, rows, high, low);
  if (subject && options.subjectEdge) markSubjectEdge(lines, subject, cols, rows);
  lines = thinLines(lines, cols, rows, "corner");
  lines = closeLineFlags(lines, cols, rows, {
    diagonal: options.diagonals ?? "connect",
    closeGaps: options.closeGaps ?? true,
    mask: subject ?? undefined,
  });
  if (subject) for (let i = 0; i < lines.length; i++) if (!subject[i]) lines[i] = 0;
  if (options.cleanTiny ?? true) dropSmallPieces(lines, cols, rows, Math.max(3, Math.round((cols + rows) / 60)));
  return thicken(lines, cols, rows, options.thickness ?? 1);
}

/** Subject cells with a 4-neighbour outside the subject, or on the grid's edge, become lines. */
function markSubjectEdge(lines: Uint8Array, subject: Uint8Array, cols: number, rows: number): void {
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const i = row * cols + col;
      if (!subject[i]) continue;
      const edge =
        col === 0 ||
        row === 0 ||
        col === cols - 1 ||
        row === rows - 1 ||
        !subject[i - 1] ||
        !subject[i + 1] ||
        !subject[i - cols] ||
        !subject[i + cols];
      if (edge) lines[i] = 1;
    }
  }
}
