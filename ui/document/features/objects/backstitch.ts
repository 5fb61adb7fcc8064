import type { BackstitchLine } from "../../../base/vocabulary";
import type { Pattern } from "../../pattern/types";
import { BACKSTITCH_KEY } from "../keys";

/**
 * The normal form of a line: coordinates rounded, ends ordered top first
 * (then left first). Non-finite or zero-length lines give undefined.
 */
export function normalizeLine(line: BackstitchLine): BackstitchLine | undefined {
  const { x0: ax, y0: ay, x1: bx, y1: by } = line;
  if (!(Number.isFinite(ax) && Number.isFinite(ay) && Number.isFinite(bx) && Number.isFinite(by))) return undefined;
  const x0 = Math.round(ax);
  const y0 = Math.round(ay);
  const x1 = Math.round(bx);
  const y1 = Math.round(by);
  if (x0 === x1 && y0 === y1) return undefined;
  const swap = y1 < y0 || (y1 === y0 && x1 < x0);
  return swap ? { x0: x1, y0: y1, x1: x0, y1: y0, key: line.key } : { x0, y0, x1, y1, key: line.key };
}

const isCharCode = (v: number): boolean => Number.isInteger(v) && v >= 0 && v <= 65535;

/**
 * A line's ends and key as one text: two lines are the same line when these
 * are equal. When all five are whole numbers 0..65535, as in any chart
 * within the size limits, each is one character (far cheaper to build and
 * hash than digits); any other line is written out with commas, nine
 * characters at least, so the two forms never meet.
 */
const lineId = (l: BackstitchLine): string =>
  isCharCode(l.x0) && isCharCode(l.y0) && isCharCode(l.x1) && isCharCode(l.y1) && isCharCode(l.key)
    ? String.fromCharCode(l.x0, l.y0, l.x1, l.y1, l.key)
    : `${l.x0},${l.y0},${l.x1},${l.y1},${l.key}`;

/** An ordered list of normalised lines that never holds the same line twice. */
export class BackstitchLines {
  private list: BackstitchLine[] = [];
  /** The ids of the lines in the list, so that adding a line does not walk the list. */
  private ids = new Set<string>();

  get size(): number {
    return this.list.length;
  }

  isEmpty(): boolean {
    return this.list.length === 0;
  }

  lines(): readonly BackstitchLine[] {
    return this.list;
  }

  /** Appends the normalised line; false when it is refused or already there. */
  add(line: BackstitchLine): boolean {
    const normal = normalizeLine(line);
    if (!normal) return false;
    const id = lineId(normal);
    if (this.ids.has(id)) return false;
    this.list.push(normal);
    this.ids.add(id);
    return true;
  }

  /** Puts an already normalised line at a position (clamped to the end). */
  insertAt(index: number, line: BackstitchLine): void {
    this.list.splice(Math.min(index, this.list.length), 0, line);
    this.ids.add(lineId(line));
  }

  removeAt(index: number): void {
    for (const line of this.list.splice(index, 1)) this.ids.delete(lineId(line));
  }

  indicesOfKey(key: number): number[] {
    const out: number[] = [];
    this.list.forEach((l, i) => {
      if (l.key === key) out.push(i);
    });
    return out;
  }

  clone(): BackstitchLines {
    const copy = new BackstitchLines();
    copy.list = [...this.list];
    copy.ids = new Set(this.ids);
    return copy;
  }

  /** Replaces every line, normalising and dropping refused and repeated ones. */
  replaceAll(lines: readonly BackstitchLine[]): void {
    this.list = [];
    this.ids.clear();
    for (const line of lines) this.add(line);
  }
}

const keyOrZero = (v: unknown): number =>
  Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 65535 ? (v as number) : 0;
const inRange = (v: unknown, max: number): boolean => Number.isInteger(v) && (v as number) >= 0 && (v as number) <= max;

/**
 * The stored record read against the grid: empty unless it is a version-1,
 * unit-2 object of this grid's size with a `lines` list. Groups of five
 * with a coordinate off the grid are skipped; a bad key reads as 0.
 */
export function decodeBackstitch(value: unknown, cols: number, rows: number): BackstitchLines {
  const out = new BackstitchLines();
  if (!value || typeof value !== "object") return out;
  const record = value as Record<string, unknown>;
  if (record.version !== 1 || record.unit !== 2 || record.cols !== cols || record.rows !== rows) return out;
  if (!Array.isArray(record.lines)) return out;
  const list = record.lines;
  for (let k = 0; k + 5 <= list.length; k += 5) {
    const x0 = list[k];
    const y0 = list[k + 1];
    const x1 = list[k + 2];
    const y1 = list[k + 3];
    if (!inRange(x0, 2 * cols) || !inRange(x1, 2 * cols) || !inRange(y0, 2 * rows) || !inRange(y1, 2 * rows)) continue;
    out.add({ x0, y0, x1, y1, key: keyOrZero(list[k + 4]) });
  }
  return out;
}

export function encodeBackstitch(lines: BackstitchLines, cols: number, rows: number): object {
  const flat: number[] = [];
  for (const l of lines.lines()) flat.push(l.x0, l.y0, l.x1, l.y1, l.key);
  return { version: 1, unit: 2, cols, rows, lines: flat };
}

/** The chart's backstitch (empty when absent or unreadable). Each read decodes afresh. */
export function readBackstitch(pattern: Pattern): BackstitchLines {
  return decodeBackstitch(pattern.extensions[BACKSTITCH_KEY], pattern.grid.cols, pattern.grid.rows);
}

/** Stores the encoded form, or removes the record when there are no lines. */
export function writeBackstitch(pattern: Pattern, lines: BackstitchLines): void {
  if (lines.isEmpty()) delete pattern.extensions[BACKSTITCH_KEY];
  else pattern.extensions[BACKSTITCH_KEY] = encodeBackstitch(lines, pattern.grid.cols, pattern.grid.rows);
}

/** The distance in cells from a point (in cells) to the line segment. */
export function lineDistance(line: BackstitchLine, x: number, y: number): number {
  const ax = line.x0 / 2;
  const ay = line.y0 / 2;
  const dx = line.x1 / 2 - ax;
  const dy = line.y1 / 2 - ay;
  const length2 = dx * dx + dy * dy;
  const t = length2 === 0 ? 0 : Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / length2));
  return Math.hypot(x - (ax + t * dx), y - (ay + t * dy));
}

/**
 * The line to pick at a point (in cells), or −1. Scanning from the newest
 * line to the oldest, a line within the tolerance and no farther than the
 * best so far takes over, so among equal distances the oldest wins; a line
 * through the point itself ends the scan.
 */
export function hitBackstitch(lines: readonly BackstitchLine[], x: number, y: number, tolerance = 0.35): number {
  let best = -1;
  let bestDistance = Infinity;
  for (let i = lines.length - 1; i >= 0; i--) {
    const distance = lineDistance(lines[i], x, y);
    if (distance <= tolerance && distance <= bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance === 0) break;
    }
  }
  return best;
}

/** A point in cells snapped to the half-cell lattice and clamped to the chart. */
export function snapToHalfCell(x: number, y: number, cols: number, rows: number): { x: number; y: number } {
  const clamp = (v: number, max: number) => Math.min(max, Math.max(0, Math.round(v * 2)));
  return { x: clamp(x, 2 * cols), y: clamp(y, 2 * rows) };
}
