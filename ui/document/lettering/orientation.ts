import { sizeAfterTransform, transformCells, type TransformOp } from "../cells/transform";

/** How placed lettering is turned: a horizontal flip first, then clockwise quarter turns. */
export interface LetteringOrientation {
  readonly flip: boolean;
  /** 0..3. */
  readonly turns: number;
}

/** The orientation after the whole piece is transformed by `op`. */
export function composeOrientation(orientation: LetteringOrientation, op: TransformOp): LetteringOrientation {
  const { flip, turns } = orientation;
  switch (op) {
    case "rotateCW":
      return { flip, turns: (turns + 1) % 4 };
    case "rotateCCW":
      return { flip, turns: (turns + 3) % 4 };
    case "rotate180":
      return { flip, turns: (turns + 2) % 4 };
    case "flipH":
      return { flip: !flip, turns: (4 - turns) % 4 };
    case "flipV":
      return { flip: !flip, turns: (6 - turns) % 4 };
  }
}

/** Cells laid out upright, turned into the orientation; returns the cells and their new sides. */
export function applyOrientation<T extends Uint16Array | Uint8Array>(
  cells: T,
  cols: number,
  rows: number,
  orientation: LetteringOrientation,
): { cells: T; cols: number; rows: number } {
  let out = orientation.flip ? transformCells(cells, cols, rows, "flipH") : cells;
  let size = { cols, rows };
  for (let k = 0; k < orientation.turns; k++) {
    out = transformCells(out, size.cols, size.rows, "rotateCW");
    size = sizeAfterTransform(size.cols, size.rows, "rotateCW");
  }
  return { cells: out, ...size };
}
