import { transformCells, type ArrayTransformOp } from "../cells/transform";
import type { GridMaps } from "../features/grid-maps";
import { NoStitchMask, type PieceName } from "../features/no-stitch/record";
import { transformPoint } from "../features/cell-maps";

/** Marks, keys under them and piece names across a restructure; names whose anchor cell went are dropped. */
export function restructureNoStitch(mask: NoStitchMask, maps: GridMaps): NoStitchMask {
  const out = new NoStitchMask(maps.newCols, maps.newRows);
  for (let r = 0; r < maps.newRows; r++) {
    const oldRow = maps.rowMap[r];
    if (oldRow < 0) continue;
    for (let c = 0; c < maps.newCols; c++) {
      const oldCol = maps.colMap[c];
      if (oldCol < 0) continue;
      const from = oldRow * maps.oldCols + oldCol;
      out.mask[r * maps.newCols + c] = mask.mask[from];
      out.under[r * maps.newCols + c] = mask.under[from];
    }
  }
  const names: PieceName[] = [];
  for (const piece of mask.names) {
    const row = maps.invRow[piece.anchor.row];
    const col = maps.invCol[piece.anchor.col];
    if (row >= 0 && col >= 0) names.push({ name: piece.name, anchor: { row, col } });
  }
  out.names = names;
  out.marksChanged();
  return out;
}

/** Marks, keys under them and piece-name anchors turned with the chart. */
export function transformNoStitch(mask: NoStitchMask, op: ArrayTransformOp): NoStitchMask {
  const { cols, rows } = mask;
  const turned = op === "rotateCW" || op === "rotateCCW";
  const out = new NoStitchMask(
    turned ? rows : cols,
    turned ? cols : rows,
    transformCells(mask.mask, cols, rows, op),
    transformCells(mask.under, cols, rows, op),
  );
  out.names = mask.names.map((piece) => {
    const { col, row } = transformPoint(op, cols, rows, piece.anchor.col, piece.anchor.row);
    return { name: piece.name, anchor: { row, col } };
  });
  return out;
}
