import { cosDegrees, signedDegrees, sinDegrees } from "../../document";
import type { Mask } from "../cells/mask";

/** A whole-degree turn as quarter turns (0..3, clockwise) and a rest of −45 to 45 degrees. */
export interface SplitAngle {
  readonly quarterTurns: number;
  readonly rest: number;
}

/** The angle taken to (−180, 180], then q = sign × floor((|a| + 44) / 90) quarter turns and the rest a − 90q. */
export function splitAngle(degrees: number): SplitAngle {
  const a = signedDegrees(degrees);
  const q = Math.sign(a) * Math.floor((Math.abs(a) + 44) / 90);
  return { quarterTurns: (((q % 4) + 4) % 4) + 0, rest: a - 90 * q + 0 };
}

/** The mask turned clockwise q times: each turn takes cell (col, row) to (rows − 1 − row, col). The offset is kept. */
export function turnQuarter(mask: Mask, q: number): Mask {
  let out = mask;
  for (let t = 0; t < ((q % 4) + 4) % 4; t++) {
    const { cols, rows, cells } = out;
    const turned = new Uint8Array(cells.length);
    for (let r = 0; r < rows; r++)
      for (let c = 0; c < cols; c++) turned[c * rows + (rows - 1 - r)] = cells[r * cols + c]!;
    out = { cols: rows, rows: cols, col: mask.col, row: mask.row, cells: turned };
  }
  return out;
}

/** The sine, cosine and tangent of a whole-degree angle from the program's sine table. */
export function trig(degrees: number): { readonly sin: number; readonly cos: number; readonly tan: number } {
  const sin = sinDegrees(degrees);
  const cos = cosDegrees(degrees);
  return { sin, cos, tan: sin / cos };
}
