import type { CellGrid } from "../../document";
import { acrossRows } from "../model/straight";
import type { ColorRun, InstructionRow, PieceRecord } from "../model/types";
import type { WriterStart } from "../model/writer";
import { writeShapedPieces, type NoStitchInput, type RowShape } from "./write";

export interface RowsOrPieces {
  readonly rows: InstructionRow[];
  readonly blanks: number;
  readonly blankRows: number[];
  readonly pieces?: PieceRecord[];
}

/**
 * The rows of a flat craft: shaped pieces when the chart has no-stitch
 * marks, else straight rows across the chart with the craft's fields.
 */
export function rowsOrPieces(
  grid: CellGrid,
  start: WriterStart,
  noStitch: NoStitchInput | undefined,
  craft: {
    shape: (rowNumber: number) => RowShape;
    turningChain: number;
    extras: (rowNumber: number, runs: readonly ColorRun[]) => Partial<InstructionRow>;
  },
): RowsOrPieces {
  if (!noStitch) return acrossRows(grid, start, (n) => craft.shape(n).direction, craft.extras);
  const { cellStitches, cellRows, wording } = start;
  return writeShapedPieces({
    grid,
    noStitch,
    fromBottom: !start.topDown,
    cellStitches,
    cellRows,
    shape: craft.shape,
    turningChain: craft.turningChain,
    wording,
  });
}
