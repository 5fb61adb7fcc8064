import { inverseRotatePoint } from "../../document";
import type { Mask } from "../cells/mask";
import { StampTooBig } from "../cells/limits";
import { splitAngle, trig, turnQuarter } from "./quarter";
import { findPieces, type Piece } from "./find-pieces";

/** A mask turned piece by piece, with what maps points of the unturned text onto it. */
export interface TurnedMask {
  readonly mask: Mask;
  readonly quarterTurns: number;
  readonly rest: number;
  /** The unturned mask's size. */
  readonly sourceCols: number;
  readonly sourceRows: number;
  /** The turned result's top-left corner in the quarter-turned mask's cells. */
  readonly cornerCol: number;
  readonly cornerRow: number;
}

const round = (v: number): number => Math.floor(v + 0.5);

/**
 * A cell (relative to a piece's centre) turned by a whole-degree angle with
 * three rounded shears: x += round(a·y), y += round(s·x), x += round(a·y),
 * s the sine and a = (cos − 1) / s. Each shear moves whole cells along one
 * axis, so the turn is a permutation of cells: nothing lost or doubled.
 */
export function shearTurn(x: number, y: number, degrees: number): [number, number] {
  const { sin, cos } = trig(degrees);
  const a = sin === 0 ? 0 : (cos - 1) / sin;
  x += round(a * y);
  y += round(sin * x);
  x += round(a * y);
  return [x, y];
}

/** One piece turned at the sampled resolution: its cells around its centre and where its centre block goes. */
interface TurnedPiece {
  readonly minX: number;
  readonly minY: number;
  readonly width: number;
  readonly height: number;
  readonly cells: Uint8Array;
  /** The top-left cell of the centre block. */
  readonly blockCol: number;
  readonly blockRow: number;
}

/** Samples a piece down by the unit: every unit-th cell from its top-left that belongs to it. */
function samplePiece(q: Mask, labels: Int32Array, piece: Piece, unit: number) {
  const width = Math.ceil(piece.width / unit);
  const height = Math.ceil(piece.height / unit);
  const cells = new Uint8Array(width * height);
  for (let j = 0; j < height; j++)
    for (let i = 0; i < width; i++) {
      const at = (piece.top + j * unit) * q.cols + piece.left + i * unit;
      if (labels[at] === piece.label) cells[j * width + i] = q.cells[at]!;
    }
  return { width, height, cells };
}

function turnPiece(q: Mask, labels: Int32Array, piece: Piece, unit: number, rest: number): TurnedPiece {
  const source = samplePiece(q, labels, piece, unit);
  const { sin, cos, tan } = trig(rest);
  const cx = Math.floor((source.width - 1) / 2);
  const cy = Math.floor((source.height - 1) / 2);
  const images = new Int32Array(source.cells.length * 2);
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (let j = 0; j < source.height; j++)
    for (let i = 0; i < source.width; i++) {
      const [x, y] = shearTurn(i - cx, j - cy, rest);
      images[2 * (j * source.width + i)] = x;
      images[2 * (j * source.width + i) + 1] = y;
      if (!source.cells[j * source.width + i]) continue;
      minX = Math.min(minX, x);
      minY = Math.min(minY, y);
      maxX = Math.max(maxX, x);
      maxY = Math.max(maxY, y);
    }
  const width = maxX - minX + 1;
  const height = maxY - minY + 1;
  const cells = new Uint8Array(width * height);
  const index = (x: number, y: number) => (y - minY) * width + (x - minX);
  const sourceAt = (i: number, j: number) =>
    i >= 0 && j >= 0 && i < source.width && j < source.height ? source.cells[j * source.width + i]! : 0;
  for (let k = 0; k < source.cells.length; k++)
    if (source.cells[k]) cells[index(images[2 * k]!, images[2 * k + 1]!)] = source.cells[k]!;

  /** The source value under a turned cell: its position turned back about the centre, rounded down. */
  const mapsBack = (x: number, y: number): number => {
    const p = inverseRotatePoint(x, y, rest);
    return sourceAt(Math.floor(p.x) + cx, Math.floor(p.y) + cy);
  };
  const run = (ax: number, ay: number, bx: number, by: number, horizontalFirst: boolean): [number, number][] => {
    const out: [number, number][] = [];
    let [x, y] = [ax, ay];
    const stepX = () => {
      while (x !== bx) out.push([(x += Math.sign(bx - x)), y]);
    };
    const stepY = () => {
      while (y !== by) out.push([x, (y += Math.sign(by - y))]);
    };
    if (horizontalFirst) {
      stepX();
      stepY();
    } else {
      stepY();
      stepX();
    }
    out.pop();
    return out;
  };
  const score = (path: [number, number][]) =>
    path.reduce((sum, [x, y]) => sum + (cells[index(x, y)] ? 2 : mapsBack(x, y) ? 1 : 0), 0);
  const bridge = (i: number, j: number, di: number, dj: number, diagonal: boolean) => {
    const from = j * source.width + i;
    const to = (j + dj) * source.width + i + di;
    const [ax, ay, bx, by] = [images[2 * from]!, images[2 * from + 1]!, images[2 * to]!, images[2 * to + 1]!];
    const dx = Math.abs(bx - ax);
    const dy = Math.abs(by - ay);
    if (diagonal ? Math.max(dx, dy) <= 1 : dx + dy === 1) return;
    const horizontal = Math.abs(di * cos - dj * sin) >= Math.abs(di * sin + dj * cos);
    let path = run(ax, ay, bx, by, horizontal);
    const other = run(ax, ay, bx, by, !horizontal);
    if (score(other) > score(path)) path = other;
    for (const [x, y] of path) if (!cells[index(x, y)]) cells[index(x, y)] = source.cells[from]!;
  };
  for (let j = 0; j < source.height; j++)
    for (let i = 0; i < source.width; i++) {
      if (!sourceAt(i, j)) continue;
      if (sourceAt(i + 1, j)) bridge(i, j, 1, 0, false);
      if (sourceAt(i, j + 1)) bridge(i, j, 0, 1, false);
      if (sourceAt(i + 1, j + 1) && !sourceAt(i + 1, j) && !sourceAt(i, j + 1)) bridge(i, j, 1, 1, true);
      if (sourceAt(i - 1, j + 1) && !sourceAt(i - 1, j) && !sourceAt(i, j + 1)) bridge(i, j, -1, 1, true);
    }
  // holes: an empty cell closed in on four sides that maps back onto the letter
  const filled = (x: number, y: number) => x >= minX && y >= minY && x <= maxX && y <= maxY && cells[index(x, y)] !== 0;
  for (let y = minY + 1; y < maxY; y++)
    for (let x = minX + 1; x < maxX; x++) {
      if (cells[index(x, y)] || !filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1))
        continue;
      const value = mapsBack(x, y);
      if (value) cells[index(x, y)] = value;
    }
  const oldX = piece.left + cx * unit + unit / 2;
  const oldY = piece.top + cy * unit + unit / 2;
  return {
    minX,
    minY,
    width,
    height,
    cells,
    blockCol: round(oldX - oldY * tan - unit / 2),
    blockRow: round(oldX * tan + oldY - unit / 2),
  };
}

/** A turned piece at full size: its cells and the cells that touch or overlap them, as offsets from its block origin. */
function blowUp(piece: TurnedPiece, unit: number) {
  const cols = piece.width * unit + 2;
  const rows = piece.height * unit + 2;
  const grown = new Uint8Array(cols * rows);
  const own: number[] = [];
  for (let y = 0; y < piece.height; y++)
    for (let x = 0; x < piece.width; x++) {
      const value = piece.cells[y * piece.width + x]!;
      if (!value) continue;
      for (let v = 0; v < unit; v++)
        for (let u = 0; u < unit; u++) {
          const col = x * unit + u;
          const row = y * unit + v;
          own.push(col, row, value);
          for (let dr = 0; dr <= 2; dr++) for (let dc = 0; dc <= 2; dc++) grown[(row + dr) * cols + col + dc] = 1;
        }
    }
  const near: number[] = [];
  for (let k = 0; k < grown.length; k++) if (grown[k]) near.push((k % cols) - 1, Math.floor(k / cols) - 1);
  return {
    col: piece.blockCol + piece.minX * unit,
    row: piece.blockRow + piece.minY * unit,
    cols: cols - 2,
    rows: rows - 2,
    own,
    near,
  };
}

/**
 * Turns a mask by whole degrees letter by letter: quarter turns first, then
 * each connected piece (edges and corners) sampled down by the unit, turned
 * by the rest with three shears, its gaps bridged and holes filled, blown up
 * again and centred where the turned text puts it, slid along the turned
 * baseline (up to 4 × unit) when it would touch a piece placed before.
 * Throws `StampTooBig` when the result would be too large to hold.
 */
export function turnPieces(mask: Mask, degrees: number, unit: number): TurnedMask {
  const { quarterTurns, rest } = splitAngle(degrees);
  const q = turnQuarter(mask, quarterTurns);
  const base = { quarterTurns, rest, sourceCols: mask.cols, sourceRows: mask.rows };
  if (rest === 0) return { ...base, mask: q, cornerCol: 0, cornerRow: 0 };
  const u = Math.max(1, Math.round(unit));
  const { labels, pieces } = findPieces(q);
  const placed = pieces.map((piece) => blowUp(turnPiece(q, labels, piece, u, rest), u));
  if (placed.length === 0)
    return { ...base, mask: { ...q, cols: 0, rows: 0, cells: new Uint8Array(0) }, cornerCol: 0, cornerRow: 0 };
  const reach = 4 * u + 1;
  const left = Math.min(...placed.map((p) => p.col)) - reach;
  const top = Math.min(...placed.map((p) => p.row)) - reach;
  const cols = Math.max(...placed.map((p) => p.col + p.cols)) + reach - left;
  const rows = Math.max(...placed.map((p) => p.row + p.rows)) + reach - top;
  StampTooBig.check(cols, rows);
  const grid = new Uint8Array(cols * rows);
  const { tan } = trig(rest);
  const bounds = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (const p of placed) {
    const touches = (dc: number, dr: number) => {
      for (let k = 0; k < p.near.length; k += 2) {
        const col = p.col + dc + p.near[k]! - left;
        const row = p.row + dr + p.near[k + 1]! - top;
        if (col >= 0 && row >= 0 && col < cols && row < rows && grid[row * cols + col]) return true;
      }
      return false;
    };
    let slide = [0, 0];
    if (touches(0, 0))
      for (let k = 1; k <= 4 * u; k++)
        if (!touches(k, round(k * tan))) {
          slide = [k, round(k * tan)];
          break;
        }
    const col = p.col + slide[0]! - left;
    const row = p.row + slide[1]! - top;
    for (let k = 0; k < p.own.length; k += 3) {
      const at = (row + p.own[k + 1]!) * cols + col + p.own[k]!;
      if (!grid[at]) grid[at] = p.own[k + 2]!;
    }
    bounds.left = Math.min(bounds.left, col);
    bounds.top = Math.min(bounds.top, row);
    bounds.right = Math.max(bounds.right, col + p.cols);
    bounds.bottom = Math.max(bounds.bottom, row + p.rows);
  }
  const outCols = bounds.right - bounds.left;
  const outRows = bounds.bottom - bounds.top;
  const cells = new Uint8Array(outCols * outRows);
  for (let r = 0; r < outRows; r++)
    cells.set(
      grid.subarray((bounds.top + r) * cols + bounds.left, (bounds.top + r) * cols + bounds.right),
      r * outCols,
    );
  return {
    ...base,
    mask: { cols: outCols, rows: outRows, col: mask.col, row: mask.row, cells },
    cornerCol: bounds.left + left,
    cornerRow: bounds.top + top,
  };
}
