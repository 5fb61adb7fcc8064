// A row's prefix and its standard body: the line word, number and
// qualifiers, then the runs with total and end marker, or for a shaped row
// its piece and shaping sentences around them.
import type { InstructionRow } from "../model/types";
import type { RenderContext } from "./context";
import { shapedParts, type RowParts } from "./parts";
import { runsBody, runText } from "./run-text";

/** The words after a row number: phase, side, column, direction, edge bead. */
function qualifiers(ctx: RenderContext, row: InstructionRow): string[] {
  const { format, wording, result } = ctx;
  const arrows = format.directionStyle === "arrows";
  const out: string[] = [];
  if (result.header.kind === "c2c") {
    const phase = row.phase ? wording.phase[row.phase] : "";
    if (format.phaseLabels && phase) out.push(phase);
    if (format.showDirection && row.number > 1)
      out.push(arrows ? wording.arrow[row.direction] : wording.fromEdge(row.startEdge));
    return out;
  }
  if (format.showSide && row.side && result.header.settings.rowOrder === "alternating")
    out.push(wording.side[row.side]);
  if (result.header.sideToSide && row.chartCol !== undefined) out.push(wording.columnOf(row.chartCol + 1));
  const direction = row.foldDirection ?? row.direction;
  if (format.showDirection) out.push(arrows ? wording.arrow[direction] : wording.direction[direction]);
  if (row.edgeBead) out.push(wording.brickEdgeBeadAt(row.edgeBead));
  return out;
}

/** The row prefix: the line word, the number and the qualifiers (right after the number when the prefix has no place for them). */
export function rowPrefix(ctx: RenderContext, row: InstructionRow): string {
  let prefix = ctx.format.rowPrefix;
  if (!prefix.includes("{q}")) prefix = prefix.replace("{n}", "{n}{q}");
  const word = ctx.wording.lineWord(ctx.result.header.kind, row.round === true);
  return prefix
    .replaceAll("{R}", word)
    .replaceAll("{n}", String(row.number))
    .replaceAll("{q}", ctx.wording.qualifierList(qualifiers(ctx, row)));
}

const isShaped = (row: InstructionRow) =>
  !!(row.lead || row.shaping || row.divide || row.gaps || row.overGaps || row.end);

export const rowParts = (ctx: RenderContext, row: InstructionRow): RowParts =>
  shapedParts(ctx, row, (run) => runText(ctx, run, row));

/** A row's standard body: its runs with total and end marker, a shaped row with its piece and shaping sentences. */
export function rowBody(ctx: RenderContext, row: InstructionRow): string {
  if (!isShaped(row))
    return runsBody(
      ctx,
      row,
      row.runs.map((run) => runText(ctx, run, row)),
    );
  const p = rowParts(ctx, row);
  return [p.summary, ...p.before.map((b) => b.text), p.runs, ...p.after.map((a) => a.text), p.end]
    .filter(Boolean)
    .join(" ");
}
