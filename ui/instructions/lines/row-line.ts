import { TURNING_CHAIN, type RowStitch } from "../crochet/rows";
import { singleRowFormat } from "../format/format";
import type { InstructionResult, InstructionRow, PieceRecord } from "../model/types";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { garmentContext } from "../garment/context";
import { garmentLines } from "../garment/lines";
import { garmentRowSentence } from "../garment/rows";
import { renderContext, type RenderOptions } from "./context";
import type { RowParts } from "./parts";
import { rowBody, rowParts, rowPrefix } from "./row-body";
import { runsBody, runText } from "./run-text";

/**
 * The helpers documents, print and the instruction panel render rows with.
 * A garment piece's rows, headings and foundations are its garment
 * sentences (`garment` is their context); every other result's its runs.
 */
export function rowLineHelpers(result: InstructionResult, formatValue: unknown, options: RenderOptions = {}) {
  const ctx = renderContext(result, formatValue, options);
  const { wording, terms } = ctx;
  const header = result.header;
  const garment = garmentContext(ctx);
  const said = garment && garmentLines(garment, result.rows);
  const prefix = (row: InstructionRow): string => said?.prefix(row) ?? rowPrefix(ctx, row);
  const body = (row: InstructionRow): string => said?.body(row) ?? rowBody(ctx, row);
  const pieces = header.pieces ?? [];
  return {
    format: ctx.format,
    wording,
    context: ctx,
    garment,
    line: (row: InstructionRow) => prefix(row) + body(row),
    prefix,
    body,
    runs: (row: InstructionRow) =>
      said?.runs(row) ?? row.runs.map((run) => runText(ctx, run, row)).join(ctx.text(ctx.format.runSeparator)),
    parts: (row: InstructionRow): RowParts => said?.parts(row) ?? rowParts(ctx, row),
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
      said?.pieceHeading(piece) ??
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
      if (said) return said.pieceLead(lead.chains);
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

/**
 * One row's runs, total and end marker on their own, under the single-row
 * format (a preview, a spoken or copied row); a garment round its sentence.
 */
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
  // A garment round is said whole: its stitches are not colour runs across a row.
  const garment = row.round ? garmentContext(ctx) : undefined;
  const index = garment ? result.rows.indexOf(row) : -1;
  if (garment && index >= 0) return garmentRowSentence(garment, index);
  return runsBody(
    ctx,
    row,
    row.runs.map((run) => runText(ctx, run, row)),
  );
}
