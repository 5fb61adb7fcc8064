// The piece builders of the garment families that draft their rows their
// own way. Each gives the record the usual builder gives, with only its
// family's differences: how rows that cannot be worked fail, which rows
// count as shaping, and for hats and skirts rows given as stitch counts.
import { buildDraftPiece, draftErrorOf, draftIssue, type DraftPiece, type DraftPieceOptions } from "../../framework";
import {
  bandJoin,
  roundHalfEvenTo,
  shapingEvents,
  type BandJoin,
  type Interval,
  type ProfileRow,
  type RowProfile,
  type ShapingEvent,
} from "../../maths";
import type { GarmentWording } from "../../wording";

/** Stitches of one row. */
const stitchesOf = (row: ProfileRow) => row.reduce((sum, [start, end]) => sum + end - start, 0);
const hasEmptyInterval = (rows: readonly ProfileRow[]) => rows.some((row) => row.some(([start, end]) => end <= start));

/**
 * The men's pullover's and the cardigans' pieces: a profile with no rows, or a row with no stitches, fails
 * at once with "rowsCollapse" naming the piece.
 */
export function buildPulloverPiece(options: DraftPieceOptions, wording: GarmentWording): DraftPiece {
  return buildDraftPiece(options, {
    checkRows: (pieceId, rows) => {
      if (rows.length > 0 && !hasEmptyInterval(rows)) return;
      const piece = wording.text(`piece.${pieceId}`);
      throw draftErrorOf(draftIssue(wording, "error", "rowsCollapse", ["gauge", "crossBack"], { piece }));
    },
  });
}

/** The pullover's and cardigans' band join: its ratio rounded half to even, to 3 decimals. */
export function pulloverBandJoin(edgeStitches: number, ribRows: number): BandJoin {
  const join = bandJoin(edgeStitches, ribRows);
  return { ...join, ratio: roundHalfEvenTo(edgeStitches / Math.max(join.rowPairs, 1), 3) };
}

const DRESS_NOTES = ["note.chTurn", "note.shaping"];

/** A dress's pieces: its validation refuses empty rows before drafting, and its notes are the chain-and-turn and shaping. */
export function buildDressPiece(options: DraftPieceOptions): DraftPiece {
  return buildDraftPiece({ ...options, noteCodes: options.noteCodes ?? DRESS_NOTES }, { checkRows: () => undefined });
}

/** Options of a piece whose rows are given as stitch counts; the builder lays the intervals. */
export type CountedPieceOptions = Omit<DraftPieceOptions, "raw" | "qty"> & {
  readonly counts: DraftPieceOptions["counts"];
  readonly rowStitches: readonly number[];
  readonly qty?: number;
};

/** Each count centred in the widest: the stitches left over on the left are the floor of half the spare. */
function centredRows(rowStitches: readonly number[]): RowProfile {
  const widest = Math.max(0, ...rowStitches);
  return {
    base: rowStitches[0] ?? 0,
    rows: rowStitches.map((count): Interval[] => {
      const start = Math.floor((widest - count) / 2);
      return [[start, start + count]];
    }),
  };
}

/**
 * Attached rows worked back and forth onto an edge: a decrease of 2 moves the start in by one (one off
 * each edge); single decreases alternate edges, the first at the start; an increase adds at the end.
 */
function attachedRows(rowStitches: readonly number[]): RowProfile {
  const rows: Interval[][] = [];
  let start = 0;
  let singles = 0;
  for (let i = 0; i < rowStitches.length; i++) {
    const count = rowStitches[i];
    const decrease = i === 0 ? 0 : rowStitches[i - 1] - count;
    if (decrease === 2) start += 1;
    else if (decrease === 1) {
      if (singles % 2 === 0) start += 1;
      singles += 1;
    }
    rows.push([[start, start + count]]);
  }
  return { base: rowStitches[0] ?? 0, rows };
}

/**
 * A hat's pieces from their stitch counts: rounds centred in the widest round, attached rows (the earflaps)
 * shifted by the decrease rule. No collapse check: the hat's validation has refused such geometry.
 */
export function buildHatPiece(options: CountedPieceOptions & { readonly layout: "rounds" | "attached" }): DraftPiece {
  const { rowStitches, layout, ...rest } = options;
  const raw = layout === "rounds" ? centredRows(rowStitches) : attachedRows(rowStitches);
  return buildDraftPiece({ ...rest, qty: rest.qty ?? 1, raw }, { checkRows: () => undefined });
}

/** A poncho's shaping: only the rows whose stitch count changes, split where the row has more sections, else shaped. */
function ponchoShaping(rows: readonly ProfileRow[]): ShapingEvent[] {
  return shapingEvents(rows)
    .filter((event) => event.from !== event.to)
    .map((event) => ({ ...event, kind: rows[event.row - 1].length > rows[event.row - 2].length ? "split" : "shape" }));
}

export function buildPonchoPiece(options: DraftPieceOptions): DraftPiece {
  return buildDraftPiece(options, { shaping: ponchoShaping });
}

/** Every row whose interval moved, as shaping. */
const shapeOnly = (rows: readonly ProfileRow[]) =>
  shapingEvents(rows).map((event): ShapingEvent => ({ ...event, kind: "shape" }));

/** A skirt's panels from their stitch counts, centred in the widest row; two of each unless said. */
export function buildSkirtPiece(options: CountedPieceOptions): DraftPiece {
  const { rowStitches, ...rest } = options;
  return buildDraftPiece({ ...rest, qty: rest.qty ?? 2, raw: centredRows(rowStitches) }, { shaping: shapeOnly });
}

/** The most stitches across and rows a pants or overalls chart may have. */
const PANTS_GRID = 1000;

/**
 * The lounge pants' and overalls' pieces: a row under one stitch, a piece wider than 1000 stitches or taller
 * than 1000 rows fails with "pantsGridLimit"; shaping is of one kind only.
 */
export function buildPantsPiece(options: DraftPieceOptions, wording: GarmentWording): DraftPiece {
  return buildDraftPiece(options, {
    checkRows: (_, rows) => {
      const left = Math.min(...rows.flatMap((row) => row.map(([start]) => start)));
      const right = Math.max(...rows.flatMap((row) => row.map(([, end]) => end)));
      const fits = rows.length <= PANTS_GRID && right - left <= PANTS_GRID && rows.every((row) => stitchesOf(row) >= 1);
      if (!fits || hasEmptyInterval(rows)) {
        throw draftErrorOf(draftIssue(wording, "error", "pantsGridLimit", ["gauge"]));
      }
    },
    shaping: (rows) => shapingEvents(rows).filter((event) => event.kind === "shape"),
  });
}
