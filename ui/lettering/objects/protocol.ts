import type { CellPoint, DraftWarning } from "../raster/types";
import type { ObjectContext, ObjectSpec } from "../library/specs";
import { rasterizeObject } from "./rasterize";

/** What crosses to the objects worker: never an outline font, the effects function or a keep. */
export type WorkerContext = Omit<ObjectContext, "outline" | "effects" | "keep">;

export interface ObjectRequest {
  readonly id: number;
  readonly spec: ObjectSpec;
  readonly ctx: WorkerContext;
}

export interface ObjectReply {
  readonly id: number;
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly missing: readonly string[];
  readonly lettersAt?: CellPoint;
  readonly warning?: DraftWarning;
}

/** The worker's answer to one request, with the cells' buffer to hand over. */
export function answerObjectRequest(request: ObjectRequest): { reply: ObjectReply; transfer: Transferable[] } {
  const draft = rasterizeObject(request.spec, request.ctx);
  const { cols, rows } = draft.stamp;
  const cells = draft.stamp.cells.slice();
  const reply: ObjectReply = {
    id: request.id,
    col: draft.col,
    row: draft.row,
    cols,
    rows,
    cells,
    missing: draft.missing,
    ...(draft.lettersAt ? { lettersAt: draft.lettersAt } : {}),
    ...(draft.warning ? { warning: draft.warning } : {}),
  };
  return { reply, transfer: [cells.buffer] };
}
