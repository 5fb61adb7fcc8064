// Bands: rectangles worked side to side (or folded, or straight up) and
// sewn or joined onto an edge of the garment, usually through the back loop
// only and at the rib gauge.
import { constructionForWorked, type ConstructionDirection, type GarmentWorked } from "../../../document";
import { buildDraftPiece, type DraftPiece, type MatchPoint } from "../../framework";
import { bandJoin, rectangleProfile, roundHalfEven, type BandJoin } from "../../maths";
import type { GarmentGauge } from "../../sizes";

export interface BandPieceOptions {
  readonly id: string;
  readonly qty: number;
  readonly section: string;
  /** Stitches in each row (across the band's height, when it is worked sideways) and its rows. */
  readonly stitches: number;
  readonly rows: number;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  /** Sideways unless said; the direction is the way of working's own unless given. */
  readonly worked?: GarmentWorked;
  readonly direction?: ConstructionDirection;
  /** A rib is worked through the back loop at the rib gauge (the default); a plain band at the body's. */
  readonly rib?: boolean;
  readonly sectionByColumn?: readonly string[];
  readonly finished?: Readonly<Record<string, number>>;
  readonly counts?: Readonly<Record<string, number>>;
  readonly matchPoints?: Readonly<Record<string, MatchPoint>>;
  readonly noteCodes?: readonly string[];
  /** The stitches of the edge the band is joined to as it is worked, and the family's join record of them. */
  readonly joinEdge?: number;
  readonly joinOf?: (edgeStitches: number, rows: number) => BandJoin;
}

/** The rows of a rib band `length` inches long: always even, so that it ends on the side it started. */
export function evenBandRows(
  length: number,
  ribRowsPerInch: number,
  round: (x: number) => number = roundHalfEven,
): number {
  return 2 * round((length * ribRowsPerInch) / 2);
}

/** A band piece: a rectangle of `stitches` × `rows`, its join to the garment edge where it has one. */
export function buildBandPiece(options: BandPieceOptions): DraftPiece {
  const worked = options.worked ?? "sideways";
  const rib = options.rib ?? true;
  const joinOf = options.joinOf ?? bandJoin;
  return buildDraftPiece({
    id: options.id,
    qty: options.qty,
    section: options.section,
    construction: "band",
    worked,
    constructionDirection: options.direction ?? constructionForWorked(worked),
    backLoopOnly: rib,
    gauge: rib ? options.ribGauge : options.gauge,
    raw: rectangleProfile(options.stitches, options.rows),
    sectionByColumn: options.sectionByColumn,
    finished: options.finished,
    counts: options.counts,
    matchPoints: options.matchPoints,
    noteCodes: options.noteCodes,
    ...(options.joinEdge !== undefined && { join: joinOf(options.joinEdge, options.rows) }),
  });
}
