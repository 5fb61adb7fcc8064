/**
 * The close-lines request answered: the plan, and in mode "backstitch" the
 * lines that trace the planned outline. The worker runs this very function.
 */
import { traceOutline } from "./backstitch";
import { planCloseLines } from "../../close-lines";
import type { CloseLinesReply, CloseLinesRequest } from "./types";

/** A plan whose outline colour confidence lies below this is a guess to check. */
export const CLOSE_LINES_AMBIGUOUS = 0.6;

export function answerCloseLinesRequest(request: CloseLinesRequest): CloseLinesReply {
  const plan = planCloseLines({
    cols: request.cols,
    rows: request.rows,
    cells: request.cells,
    palette: request.palette,
    outlineKey: request.outlineKey,
    mergeDarks: request.mergeDarks,
    diagonal: request.craft === "c2c" ? "corner" : "connect",
    mask: request.mask,
    frozen: request.frozen,
  });
  const traced =
    request.mode === "backstitch" && plan.outlineKey !== 0
      ? traceOutline({ ...request, cells: plan.cells, outlineKey: plan.outlineKey })
      : { lines: [], contrast: false };
  return {
    id: request.id,
    cells: plan.cells,
    changes: plan.changes,
    report: {
      outlineKey: plan.outlineKey,
      confidence: Math.round(plan.confidence * 100) / 100,
      merged: plan.merged,
      diagClosed: plan.diagClosed,
      gapsBridged: plan.gapsBridged,
      gapCells: plan.gapCells,
      ambiguous: plan.confidence < CLOSE_LINES_AMBIGUOUS,
    },
    outlineKey: plan.outlineKey,
    confidence: plan.confidence,
    backstitchContrast: traced.contrast,
    lines: traced.lines,
  };
}
