import type { Plane } from "../types";
import { median } from "../geometry/select";
import { adaptiveThresholds, type BitPlane } from "../../base/page-geometry/threshold";
import type { Swatch } from "./swatches";

/**
 * Set pixels and all pixels whose centres lie in [x0, x1] x [y0, y1],
 * counted directly: the rectangles asked about are a few key squares wide.
 */
function counts(bits: BitPlane) {
  const { width: w, height: h, data } = bits;
  return (x0: number, y0: number, x1: number, y1: number): { ink: number; area: number } => {
    const xa = Math.max(0, Math.ceil(x0 - 0.5));
    const xb = Math.min(w, Math.floor(x1 - 0.5) + 1);
    const ya = Math.max(0, Math.ceil(y0 - 0.5));
    const yb = Math.min(h, Math.floor(y1 - 0.5) + 1);
    if (xb <= xa || yb <= ya) return { ink: 0, area: 0 };
    let ink = 0;
    for (let y = ya; y < yb; y++) for (let i = y * w + xa, end = y * w + xb; i < end; i++) ink += data[i];
    return { ink, area: (xb - xa) * (yb - ya) };
  };
}

/** Sorted values grouped while neighbours are at most `gap` apart; each group's mean. */
function positions(values: number[], gap: number): number[] {
  const sorted = [...values].sort((a, b) => a - b);
  const out: number[][] = [];
  for (const v of sorted) {
    const group = out[out.length - 1];
    if (group && v - group[group.length - 1] <= gap) group.push(v);
    else out.push([v]);
  }
  return out.map((g) => g.reduce((s, v) => s + v, 0) / g.length);
}

const spacings = (values: number[]) => values.slice(1).map((v, i) => v - values[i]);

/**
 * Sorted positions with the gaps between them filled where a gap is close
 * to a whole number (two or more) of the smallest spacing: a key whose
 * squares in the middle of a row were missed keeps its regular step.
 */
export function filledGaps(values: readonly number[]): number[] {
  if (values.length < 2) return [...values];
  const step = Math.min(...spacings([...values]));
  const out = [values[0]];
  for (let i = 1; i < values.length; i++) {
    const gap = values[i] - values[i - 1];
    const k = Math.round(gap / step);
    if (k >= 2 && Math.abs(gap - k * step) <= 0.12 * step)
      for (let j = 1; j < k; j++) out.push(values[i - 1] + (gap * j) / k);
    out.push(values[i]);
  }
  return out;
}

/** The farthest a key's rows are followed beyond the rows its swatches show, in row pitches. */
export const MAX_ROW_EXTENSION = 30;

/**
 * Pale (near-white) key squares that colour finding misses, found on the
 * rows and columns of the found swatches where labels are printed beside
 * them: a square qualifies on a row and column of the found swatches (or
 * whole steps between them) with an outline or label-like ink, and beyond
 * them only with three sides of an outline. The rows are followed at most
 * 30 row pitches beyond the found ones.
 */
export function paleSwatches(found: readonly Swatch[], plane: Plane): Swatch[] {
  if (found.length < 2) return [];
  const { width, height } = plane;
  const s = median(found.map((f) => f.side));
  const rows = positions(
    found.map((f) => f.y),
    s / 2,
  );
  const cols = positions(
    found.map((f) => f.x),
    s / 2,
  );
  const labelWindow = Math.max(15, Math.round(3 * s));
  const [labelInk, outlineInk] = adaptiveThresholds(plane, labelWindow % 2 ? labelWindow : labelWindow + 1, [12, 5]);
  const label = counts(labelInk);
  const outline = counts(outlineInk);
  const density = (x: number, y: number, side: number) => {
    const a = x + side * 0.75 * s;
    const b = x + side * 3.5 * s;
    const r = label(Math.min(a, b), y - 0.45 * s, Math.max(a, b), y + 0.45 * s);
    return r.area ? r.ink / r.area : 0;
  };
  const meanDensity = (side: number) => found.reduce((sum, f) => sum + density(f.x, f.y, side), 0) / found.length;
  const right = meanDensity(1);
  const left = meanDensity(-1);
  if (right < 0.02 && left < 0.02) return [];
  const side = right >= left ? 1 : -1;
  const labelMean = Math.max(right, left);
  const t = Math.max(1.5, 0.12 * s);
  const h = s / 2;
  const inside = (x: number, y: number) => x > s && x < width - s && y > s && y < height - s;
  const qualifies = (x: number, y: number) => {
    if (!inside(x, y) || density(x, y, side) < 0.35 * labelMean) return false;
    const outer = outline(x - h - t, y - h - t, x + h + t, y + h + t);
    const inner = outline(x - h + t, y - h + t, x + h - t, y + h - t);
    const band = outer.area - inner.area;
    if (band > 0 && (outer.ink - inner.ink) / band >= 0.25) return true;
    const middle = label(x - 0.35 * s, y - 0.35 * s, x + 0.35 * s, y + 0.35 * s);
    return middle.area > 0 && middle.ink / middle.area >= 0.05;
  };
  const points = Math.max(4, Math.round(s));
  const sideInked = (along: (k: number) => [number, number, number, number]) => {
    let hits = 0;
    for (let k = 0; k < points; k++) if (outline(...along(k)).ink > 0) hits++;
    return hits >= points / 2;
  };
  /** Three of the square's four sides inked: light or shade on a photo can wash one side out. */
  const outlined = (x: number, y: number) => {
    if (!qualifies(x, y)) return false;
    const at = (k: number) => -h + ((k + 0.5) * s) / points;
    const sides = [
      sideInked((k) => [x + at(k) - 0.5, y - h - t, x + at(k) + 0.5, y - h + t]),
      sideInked((k) => [x + at(k) - 0.5, y + h - t, x + at(k) + 0.5, y + h + t]),
      sideInked((k) => [x - h - t, y + at(k) - 0.5, x - h + t, y + at(k) + 0.5]),
      sideInked((k) => [x + h - t, y + at(k) - 0.5, x + h + t, y + at(k) + 0.5]),
    ];
    return sides.filter(Boolean).length >= 3;
  };

  const stepped = { cols: filledGaps(cols), rows: filledGaps(rows) };
  const allCols = [...stepped.cols];
  if (cols.length >= 2) {
    const step = median(spacings(allCols));
    for (const dir of [-1, 1]) {
      let x = (dir < 0 ? allCols[0] : allCols[allCols.length - 1]) + dir * step;
      while (x > s && x < width - s && rows.some((y) => outlined(x, y))) {
        if (dir < 0) allCols.unshift(x);
        else allCols.push(x);
        x += dir * step;
      }
    }
  }
  const allRows = [...stepped.rows];
  let pitch = rows.length >= 2 ? median(spacings(allRows)) : 0;
  if (rows.length === 1) {
    let best = 1;
    for (let d = Math.round(1.1 * s); d <= 2.6 * s; d++)
      for (const dir of [1, -1]) {
        const hits = allCols.filter((x) => outlined(x, rows[0] + dir * d)).length;
        if (hits > best) {
          best = hits;
          pitch = d;
        }
      }
  }
  if (pitch > 0) {
    for (const dir of [-1, 1]) {
      const outermost = dir < 0 ? rows[0] : rows[rows.length - 1];
      let y = outermost + dir * pitch;
      while (
        y > s &&
        y < height - s &&
        Math.abs(y - outermost) <= MAX_ROW_EXTENSION * pitch + 1e-6 &&
        allCols.some((x) => outlined(x, y))
      ) {
        if (dir < 0) allRows.unshift(y);
        else allRows.push(y);
        y += dir * pitch;
      }
    }
  }
  const taken: Swatch[] = [...found];
  const added: Swatch[] = [];
  for (const y of allRows)
    for (const x of allCols) {
      if (taken.some((o) => Math.abs(o.x - x) < s / 2 && Math.abs(o.y - y) < s / 2)) continue;
      const seen = stepped.rows.includes(y) && stepped.cols.includes(x);
      if (seen ? qualifies(x, y) : outlined(x, y)) {
        const swatch = { x, y, side: s };
        taken.push(swatch);
        added.push(swatch);
      }
    }
  return added;
}
