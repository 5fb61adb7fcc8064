// What the constructions' sentences share with the rows worded one by one.
import type { InstructionRow } from "../../model/types";
import type { GarmentContext } from "../context";

/** Whether the piece is worked in one colour: its sentences then name none. */
export const oneColourPiece = (ctx: GarmentContext): boolean =>
  ctx.result.header.colorKey.filter((entry) => entry.key !== 0).length === 1;

/** A colour's printed label, or its key when it has none. */
export const colourLabel = (ctx: GarmentContext, key: number): string => ctx.labels.get(key) ?? ctx.name(`#${key}`);

/** The row's colours as printed: each run's count and label. */
export const runsText = (ctx: GarmentContext, row: InstructionRow): string =>
  row.runs.map((run) => `${run.count} ${colourLabel(ctx, run.key)}`).join(", ");
