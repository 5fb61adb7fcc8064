import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { InstructionError } from "../errors";
import { workedInRounds, type GarmentInfo } from "../garment/info";
import { rowDirection, rowSide } from "../model/runs";
import { opposite } from "../model/lines";
import type { FoundationRecord, InstructionResult, InstructionRow, InstructionWarning, SideId } from "../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter, type WriterOptions } from "../model/writer";
import type { InstructionWording } from "../wording/build";
import { rowsOrPieces } from "../shaped/rows-or-pieces";
import type { NoStitchInput } from "../shaped/write";

export type RowStitch = "sc" | "hdc" | "dc" | "tr";

/** Turning chain of each row stitch; Row 1's first stitch goes into the chain after it, counted from the hook. */
export const TURNING_CHAIN: Readonly<Record<RowStitch, number>> = { sc: 1, hdc: 2, dc: 3, tr: 4 };

function isRowStitch(value: unknown): value is RowStitch {
  return typeof value === "string" && Object.prototype.hasOwnProperty.call(TURNING_CHAIN, value);
}

/** The foundation chain for rows of `stitchesPerRow` stitches: the stitches plus the turning chain. */
export function foundationChain(stitchesPerRow: number, stitch: RowStitch): FoundationRecord {
  if (!Number.isInteger(stitchesPerRow) || stitchesPerRow < 1) {
    throw new InstructionError(
      "invalidOption",
      `foundationChain: stitchesPerRow must be a positive integer (got ${stitchesPerRow}).`,
    );
  }
  const turningChain = TURNING_CHAIN[stitch];
  return {
    chains: stitchesPerRow + turningChain,
    stitches: stitchesPerRow,
    turningChain,
    firstStitchInChFromHook: turningChain + 1,
    stitch,
  };
}

export interface RowsOptions extends WriterOptions {
  readonly craft?: "graphghan" | "tapestry";
  readonly stitch?: RowStitch;
  /** Rows carrying more distinct colours than this are listed; default 3 for tapestry, else none. */
  readonly maxCarriedColors?: number;
  /** No-stitch marks: the work is one or more shaped pieces. */
  readonly noStitch?: NoStitchInput;
  /** A garment piece written for the garment wording: its header's garment block. */
  readonly garment?: GarmentInfo;
}

/** The row stitch option or setting, refused unless it is one of the four row stitches. */
export function rowStitchOf(option: unknown, settings: InstructionSettings): RowStitch {
  const stitch = option ?? settings.rowStitch ?? "sc";
  if (!isRowStitch(stitch))
    throw new InstructionError("invalidOption", `Unsupported row stitch ${JSON.stringify(stitch)}.`);
  return stitch;
}

/**
 * Graphghan and tapestry crochet worked in rows: one row per chart row and
 * pass, from the bottom unless rows are numbered from the top, each read
 * in its direction and proved against the chart. With no-stitch marks the
 * rows come from the shaped-pieces writer.
 */
export function generateRows(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: RowsOptions = {},
): InstructionResult {
  const craft = options.craft ?? "graphghan";
  const stitch = rowStitchOf(options.stitch, settings);
  const start = startWriter(grid, palette, settings, options, options.noStitch?.mask);
  const { cellStitches, wording } = start;
  const rowOrder = settings.rowOrder ?? "alternating";
  const leftHanded = settings.leftHanded === true;
  const garment = options.garment;
  // A bust chart's rows are the passes of one row, turned at each end: the first goes the detour's way.
  const bust = garment?.bust?.passes ? garment.bust : undefined;
  const first = bust?.firstDirection;
  const direction = (n: number) =>
    first ? (n % 2 === 1 ? first : opposite(first)) : rowDirection(n, rowOrder, leftHanded);
  const side = (n: number): SideId => (bust ? ((bust.row + n - 1) % 2 === 1 ? "RS" : "WS") : rowSide(n, rowOrder));

  const written = rowsOrPieces(grid, start, options.noStitch, {
    shape: (n) => ({ direction: direction(n), side: side(n) }),
    turningChain: TURNING_CHAIN[stitch],
    extras: (n) => ({ side: side(n) }),
  });
  const { blanks, blankRows, pieces } = written;
  const inRound = workedInRounds(garment?.worked);
  const panel = garment?.instructionConstruction === "ponchoPanel";
  const rows = bust || inRound || panel ? written.rows.map((row) => garmentForm(row, inRound, !!bust)) : written.rows;
  const warnings = [
    ...blankWarnings(start, blanks, blankRows, "rows"),
    ...carriedWarning(wording, rows, craft, options.maxCarriedColors),
  ];
  const unchained = inRound || bust || garment?.ribJoinAdvances || garment?.ribAttachment;
  const foundationStitches = unchained
    ? undefined
    : pieces
      ? pieces.length === 1
        ? rows[0]?.total
        : undefined
      : grid.cols * cellStitches;
  const foundation = foundationStitches ? foundationChain(foundationStitches, stitch) : undefined;
  return {
    header: {
      kind: "rows",
      craft,
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings),
      unit: "stitches",
      stitch,
      ...(foundation ? { foundation: panel ? { ...foundation, chains: foundation.stitches + 2 } : foundation } : {}),
      // Work in the round is one piece: its rounds have no piece of their own to start or end.
      ...(pieces && !(inRound && pieces.length === 1) ? { pieces } : {}),
      ...(options.garment ? { garment: options.garment } : {}),
    },
    rows,
    warnings,
  };
}

/**
 * A garment row in its construction's form: a poncho panel's piece starts
 * on 2 chains more than its stitches; a round of a piece worked in the
 * round, and a bust pass, have no lead, shaping or end of their own.
 */
function garmentForm(row: InstructionRow, inRound: boolean, pass: boolean): InstructionRow {
  if (!inRound && !pass) {
    const lead = row.lead;
    return lead?.kind === "foundation" ? { ...row, lead: { ...lead, chains: lead.stitches + 2 } } : row;
  }
  const { lead: _lead, shaping: _shaping, end: _end, ...rest } = row;
  return inRound ? { ...rest, round: true } : rest;
}

/** The warning about rows carrying more distinct colours than the maximum (3 by default in tapestry). */
export function carriedWarning(
  wording: InstructionWording,
  rows: readonly InstructionRow[],
  craft: string,
  max?: number,
): InstructionWarning[] {
  const limit = max ?? (craft === "tapestry" ? 3 : undefined);
  if (limit === undefined) return [];
  const listed = rows
    .filter((row) => new Set(row.runs.filter((run) => run.key !== 0).map((run) => run.key)).size > limit)
    .map((row) => row.number);
  return listed.length
    ? [{ code: "tooManyCarriedColors", message: wording.warnTooManyCarried(listed, limit), rows: listed }]
    : [];
}
