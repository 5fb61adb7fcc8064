// A drafted piece from its row profile.
import { constructionForWorked, type ConstructionDirection, type GarmentWorked, type PieceNotch } from "../../document";
import {
  checkRowStitches,
  normaliseIntervals,
  shapingEvents,
  type BandJoin,
  type Point,
  type ProfileRow,
  type RowProfile,
  type ShapingEvent,
} from "../maths";
import type { GarmentGauge } from "../sizes";
import type { DraftPiece, MatchPoint } from "./types";

export interface DraftPieceOptions {
  readonly id: string;
  readonly qty: number;
  readonly section: string;
  readonly construction: string;
  readonly constructionDirection?: ConstructionDirection;
  readonly worked: GarmentWorked;
  readonly backLoopOnly?: boolean;
  readonly gauge: GarmentGauge;
  readonly raw: RowProfile;
  readonly slit?: readonly [first: number, last: number];
  readonly landmarks?: DraftPiece["landmarks"];
  readonly sectionByColumn?: readonly string[];
  readonly outline?: readonly Point[];
  readonly finished?: Readonly<Record<string, number>>;
  readonly counts?: Readonly<Record<string, number>>;
  readonly matchPoints?: Readonly<Record<string, MatchPoint>>;
  readonly notches?: readonly PieceNotch[];
  readonly noteCodes?: readonly string[];
  readonly parts?: DraftPiece["parts"];
  readonly join?: BandJoin;
}

/** How a family's builder differs from the usual one. */
export interface PieceRules {
  /** Refuses rows that cannot be drafted (by default a row interval with no stitches is `RowCollapseError`). */
  readonly checkRows?: (pieceId: string, rows: readonly ProfileRow[]) => void;
  /** The piece's shaping (by default every row that differs from the row below it). */
  readonly shaping?: (rows: readonly ProfileRow[]) => ShapingEvent[];
}

/**
 * The piece of a row profile: its grid normalised to column 0, its counts and shaping, and the shape data
 * given (empty where none is). A row interval with no stitches throws `RowCollapseError` for the piece,
 * unless the family's rules check the rows their own way.
 */
export function buildDraftPiece(options: DraftPieceOptions, rules: PieceRules = {}): DraftPiece {
  const { raw } = options;
  (rules.checkRows ?? checkRowStitches)(options.id, raw.rows);
  const slit = options.slit ?? raw.slit;
  const { intervals, cols, dividers } = normaliseIntervals(raw.rows, slit);
  const rowCounts = raw.rows.map((row) => row.reduce((sum, [start, end]) => sum + end - start, 0));
  const constructionDirection = options.constructionDirection ?? constructionForWorked(options.worked);
  return {
    id: options.id,
    qty: options.qty,
    section: options.section,
    construction: options.construction,
    ...(constructionDirection && { constructionDirection }),
    worked: options.worked,
    backLoopOnly: options.backLoopOnly ?? false,
    cols,
    rows: raw.rows.length,
    baseStitches: raw.base,
    gauge: options.gauge,
    profile: raw.rows,
    intervals,
    dividers,
    landmarks: options.landmarks ?? [],
    rowCounts,
    totalStitches: rowCounts.reduce((sum, count) => sum + count, 0),
    shaping: (rules.shaping ?? shapingEvents)(raw.rows),
    sectionByColumn: options.sectionByColumn ?? Array.from({ length: cols }, () => options.section),
    outline: options.outline ?? [],
    finished: options.finished ?? {},
    counts: options.counts ?? {},
    matchPoints: options.matchPoints ?? {},
    notches: options.notches ?? [],
    noteCodes: options.noteCodes ?? [],
    parts: options.parts ?? [],
    ...(options.join && { join: options.join }),
    ...(slit && { slitRows: slit }),
  };
}

/**
 * A legacy chart's piece keeps its direction for drafting, but not for export: the direction becomes a
 * property that copies and JSON leave out, and the chart is drawn without it.
 */
export function withUnexportedDirection(piece: DraftPiece): DraftPiece {
  const { constructionDirection, ...rest } = piece;
  if (!constructionDirection) return piece;
  return Object.defineProperty({ ...rest }, "constructionDirection", {
    value: constructionDirection,
    enumerable: false,
  }) as DraftPiece;
}
