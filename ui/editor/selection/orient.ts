// How a floating block is flipped and turned: by quarter turns (its
// orientation) and, for a layer piece, by any whole angle on top of that.
// The offsets here keep the block's centre where it was.
import { rotationSourceMap, signedDegrees, sizeAfterTransform, transformCells, type CellBlock } from "../../document";
import { assertNever } from "../../base/never";

/** Flipped left to right first (when `flip`), then turned clockwise `turns` quarter turns. */
export interface Orientation {
  readonly flip: boolean;
  readonly turns: number;
}

export type OrientOp = "rotateCW" | "rotateCCW" | "flipH" | "flipV";

export const UPRIGHT: Orientation = { flip: false, turns: 0 };

/** A new operation composed with an orientation. */
export function composeOrientation(o: Orientation, op: OrientOp): Orientation {
  switch (op) {
    case "rotateCW":
      return { flip: o.flip, turns: (o.turns + 1) % 4 };
    case "rotateCCW":
      return { flip: o.flip, turns: (o.turns + 3) % 4 };
    case "flipH":
      return { flip: !o.flip, turns: (4 - o.turns) % 4 };
    case "flipV":
      return { flip: !o.flip, turns: (6 - o.turns) % 4 };
    default:
      return assertNever(op, "orientation step");
  }
}

/** The block flipped and turned as the orientation says (palette and size follow). */
export function orientBlock(block: CellBlock, o: Orientation): CellBlock {
  let { cols, rows, cells, mask } = block;
  const ops = [...(o.flip ? (["flipH"] as const) : []), ...Array.from({ length: o.turns }, () => "rotateCW" as const)];
  for (const op of ops) {
    cells = transformCells(cells, cols, rows, op);
    if (mask) mask = transformCells(mask, cols, rows, op);
    ({ cols, rows } = sizeAfterTransform(cols, rows, op));
  }
  return { cols, rows, cells, palette: block.palette, ...(mask ? { mask } : {}) };
}

/**
 * How far a quarter turn moves a block of cols × rows so that its centre
 * stays: d columns right and d rows up, d = ⌊cols / 2⌋ − ⌊rows / 2⌋.
 */
export function quarterTurnShift(cols: number, rows: number): { dx: number; dy: number } {
  const d = Math.floor(cols / 2) - Math.floor(rows / 2);
  return { dx: d, dy: d === 0 ? 0 : -d };
}

/** An angle as whole degrees −179..180 (anything not finite is 0). */
export const normalAngle = (degrees: number): number => signedDegrees(degrees);

/**
 * The block turned by whole degrees about its centre, with cells
 * `cellAspect` wide: each cell of the turned block takes the source cell
 * holding its centre; cells no source covers are left out by the mask.
 */
export function turnBlock(block: CellBlock, degrees: number, cellAspect = 1): CellBlock {
  const angle = normalAngle(degrees);
  if (angle === 0) return block;
  const map = rotationSourceMap(block.cols, block.rows, angle, cellAspect);
  const cells = new Uint16Array(map.cols * map.rows);
  const mask = new Uint8Array(map.cols * map.rows);
  let whole = true;
  map.source.forEach((from, i) => {
    const inside = from >= 0 && (!block.mask || block.mask[from] !== 0);
    if (inside) {
      cells[i] = block.cells[from];
      mask[i] = 1;
    } else whole = false;
  });
  return { cols: map.cols, rows: map.rows, cells, palette: block.palette, ...(whole ? {} : { mask }) };
}

/** What turning a block by an angle moves it so that its centre stays: half the size difference, rounded down. */
export function angleShift(oriented: CellBlock, turned: CellBlock): { dx: number; dy: number } {
  return { dx: Math.floor((oriented.cols - turned.cols) / 2), dy: Math.floor((oriented.rows - turned.rows) / 2) };
}
