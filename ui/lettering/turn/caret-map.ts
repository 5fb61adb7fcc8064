import { trig } from "./quarter";
import type { TurnedMask } from "./pieces";

export interface Point {
  readonly x: number;
  readonly y: number;
}

/** Where points of an unturned text (in cells, y down) land on its piece-by-piece turned cells, and back. */
export interface TurnedCellMap {
  toCells(x: number, y: number): Point;
  fromCells(col: number, row: number): Point;
}

/**
 * The caret mapping of a turned text: a point is turned by the quarter
 * turns (and shifted by the turned mask's corner), then placed by the
 * pieces' centre rule (x − y·t, x·t + y), then measured from the turned
 * result's top-left corner; `fromCells` undoes those steps.
 */
export function turnedCellMap(turned: TurnedMask): TurnedCellMap {
  const { sourceCols: cols, sourceRows: rows, quarterTurns: q } = turned;
  const t = trig(turned.rest).tan;
  return {
    toCells(x, y) {
      const [qx, qy] = q === 1 ? [rows - y, x] : q === 2 ? [cols - x, rows - y] : q === 3 ? [y, cols - x] : [x, y];
      return { x: qx - qy * t - turned.cornerCol, y: qx * t + qy - turned.cornerRow };
    },
    fromCells(col, row) {
      const [px, py] = [col + turned.cornerCol, row + turned.cornerRow];
      const qx = (px + py * t) / (1 + t * t);
      const qy = (py - px * t) / (1 + t * t);
      const [x, y] =
        q === 1 ? [qy, rows - qx] : q === 2 ? [cols - qx, rows - qy] : q === 3 ? [cols - qy, qx] : [qx, qy];
      return { x, y };
    },
  };
}
