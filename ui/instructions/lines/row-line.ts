import { TURNING_CHAIN, type RowStitch } from "../crochet/rows";
import { singleRowFormat } from "../format/format";
import type { InstructionResult, InstructionRow, PieceRecord } from "../model/types";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { renderContext, type RenderContext, type RenderOptions } from "./context";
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

const rowParts = (ctx: RenderContext, row: InstructionRow): RowParts =>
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

/** The helpers documents, print and the instruction panel render rows with. */
export function rowLineHelpers(result: InstructionResult, formatValue: unknown, options: RenderOptions = {}) {
  const ctx = renderContext(result, formatValue, options);
  const { wording, terms } = ctx;
  const header = result.header;
  const parts = (row: InstructionRow): RowParts => rowParts(ctx, row);
  const body = (row: InstructionRow): string => rowBody(ctx, row);
  const pieces = header.pieces ?? [];
  return {
    format: ctx.format,
    wording,
    context: ctx,
    line: (row: InstructionRow) => rowPrefix(ctx, row) + body(row),
    prefix: (row: InstructionRow) => rowPrefix(ctx, row),
    body,
    runs: (row: InstructionRow) =>
      row.runs.map((run) => runText(ctx, run, row)).join(ctx.text(ctx.format.runSeparator)),
    parts,
    returnPass: (row: InstructionRow): string | null =>
      row.returnRuns && row.returnDirection
        ? wording.tunisianReturn(
            row.returnDirection,
            row.returnRuns.map((run) => runText(ctx, run, row)).join(ctx.text(ctx.format.runSeparator)),
          )
        : null,
    peyoteStartLine: (): string | null =>
      header.peyote && result.rows[0]
        ? wording.peyoteStartLine(
            result.rows[0].direction,
            header.peyote.startRuns.map((run) => runText(ctx, run)).join(ctx.text(ctx.format.runSeparator)),
          )
        : null,
    note: (row: InstructionRow): string | null => {
      const c2cNote = header.kind === "c2c" && ctx.essentials;
      if (!ctx.format.cornerNotes && !c2cNote) return null;
      if (row.colorChanges) return wording.intarsiaColorChanges(row.colorChanges);
      const marker = row.cornerMarker;
      if (!marker) return null;
      const note = wording.cornerNote(marker.corners, marker.increaseEdges, marker.decreaseEdges);
      return ctx.essentials ? `${wording.row(row.number)}${wording.headingSuffix} ${note}` : note;
    },
    /** The piece whose first row is at this index, when the result has several pieces. */
    pieceStartingAt: (index: number): PieceRecord | undefined =>
      pieces.length >= 2 ? pieces.find((piece) => piece.rowStart === index) : undefined,
    pieceHeading: (piece: PieceRecord) =>
      wording.pieceHeading({
        tag: ctx.name(piece.tag),
        name: ctx.name(piece.name),
        fromRow: piece.fromRow,
        toRow: piece.toRow,
        firstTotal: piece.firstTotal,
        lastTotal: piece.lastTotal,
      }),
    pieceLead: (piece: PieceRecord): string | null => {
      const lead = result.rows[piece.rowStart]?.lead;
      if (lead?.kind !== "foundation") return null;
      if (header.kind === "knit") return wording.knitPieceFoundation(lead.stitches);
      const stitch = header.stitch as RowStitch;
      const turningChain = TURNING_CHAIN[stitch] ?? 0;
      return wording.pieceFoundation(
        {
          chains: lead.chains,
          stitches: lead.stitches,
          row: piece.fromRow,
          stitch,
          firstStitchInChFromHook: turningChain + 1,
        },
        terms,
      );
    },
  };
}

export type RowLineHelpers = ReturnType<typeof rowLineHelpers>;

/** One row's runs, total and end marker on their own, under the single-row format (a preview, a spoken or copied row). */
export function singleRowText(
  result: InstructionResult,
  row: InstructionRow,
  options: {
    readonly showDirection?: boolean;
    readonly includeHeader?: boolean;
    readonly wording?: InstructionWording;
  } = {},
): string {
  const wording = options.wording ?? enWording();
  const ctx = renderContext(result, singleRowFormat(result.header.settings, wording, options), { wording });
  return runsBody(
    ctx,
    row,
    row.runs.map((run) => runText(ctx, run, row)),
  );
}
