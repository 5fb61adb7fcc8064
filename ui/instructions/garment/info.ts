// What the garment wording is written from, and whether a piece gets it at
// all: single crochet, one stitch to a cell, rows turned, English.
import type {
  CardiganBand,
  ConstructionDirection,
  FrontNeckAttachment,
  GarmentPieceRecord,
  GarmentWorked,
  InstructionSettings,
  Pattern,
  RibAttachment,
} from "../../document";
import { InstructionError } from "../errors";
import type { GarmentBust, GarmentPieceView } from "./record";

/** The `garment` block of a piece's header; every field but the name is present only when the piece has it. */
export interface GarmentInfo {
  readonly bust?: GarmentBust;
  readonly ribAttachment?: RibAttachment;
  readonly roundOpening?: GarmentPieceRecord["roundOpening"];
  readonly frontNeckAttachment?: FrontNeckAttachment;
  readonly roundEyelets?: readonly [number, number];
  /** The piece's display name; empty when the record has none. */
  readonly pieceName: string;
  readonly cardiganBand?: CardiganBand;
  readonly backLoopOnly?: boolean;
  readonly backLoopFromRow?: number;
  readonly ribJoinAdvances?: readonly number[];
  readonly instructionConstruction?: GarmentPieceRecord["instructionConstruction"];
  readonly foundationStitches?: number;
  readonly worked?: GarmentWorked;
  readonly constructionDirection?: ConstructionDirection;
  readonly gauge?: { readonly stitchesPer4in: number; readonly rowsPer4in: number };
  /** The chart's notes, a line each. */
  readonly notes?: readonly string[];
  readonly slitRows?: readonly [number, number];
  readonly landmarks?: readonly { readonly id: string; readonly row: number }[];
  /** The palette key of every column, when the columns are worked in two or more colours by section. */
  readonly stripes?: readonly number[];
}

/** The record's fields the garment block copies as they are. */
const COPIED = [
  "bust",
  "ribAttachment",
  "roundOpening",
  "frontNeckAttachment",
  "roundEyelets",
  "cardiganBand",
  "backLoopOnly",
  "backLoopFromRow",
  "instructionConstruction",
  "foundationStitches",
  "worked",
  "constructionDirection",
  "slitRows",
] as const satisfies readonly (keyof GarmentInfo & keyof GarmentPieceView)[];

/** The key of every column when the record maps each one to a section with a key, and two keys at least differ. */
function stripesOf(record: GarmentPieceView, cols: number): number[] | undefined {
  const { sectionByColumn: sections, keyOfSection: keys } = record;
  if (!sections || !keys || sections.length !== cols) return undefined;
  const stripes: number[] = [];
  for (const section of sections) {
    const key = Object.prototype.hasOwnProperty.call(keys, section) ? keys[section] : undefined;
    if (key === undefined) return undefined;
    stripes.push(key);
  }
  return new Set(stripes).size >= 2 ? stripes : undefined;
}

/** The garment block of a piece's header, from the chart and its garment piece record as the writers read it. */
export function garmentInfoOf(chart: Pattern, record: GarmentPieceView): GarmentInfo {
  const info: { -readonly [K in keyof GarmentInfo]: GarmentInfo[K] } = { pieceName: record.pieceName ?? "" };
  for (const field of COPIED) if (record[field] !== undefined) Object.assign(info, { [field]: record[field] });
  if (record.ribJoinAdvances) info.ribJoinAdvances = [...record.ribJoinAdvances];
  if (record.landmarks) info.landmarks = record.landmarks.map((mark) => ({ ...mark }));
  if (chart.gauge) info.gauge = { stitchesPer4in: chart.gauge.stitchesPer4in, rowsPer4in: chart.gauge.rowsPer4in };
  const notes = chart.meta.notes
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter(Boolean);
  if (notes.length > 0) info.notes = notes;
  const stripes = stripesOf(record, chart.grid.cols);
  if (stripes) info.stripes = stripes;
  return info;
}

/** What a piece's construction is told by, in its record and in its garment block alike. */
type Construction = Pick<
  GarmentInfo,
  "worked" | "instructionConstruction" | "cardiganBand" | "ribJoinAdvances" | "ribAttachment" | "bust"
>;
const ROUNDS: readonly unknown[] = ["rounds", "edging", "inRound", "round"];

/** Work in the round of any kind: a crown or a poncho from the neck in rounds, casings and bands picked up, edgings. */
export const workedInRounds = (worked: unknown): boolean => ROUNDS.includes(worked);

/**
 * A piece made in a way of its own: worked in rounds or around an edge, a
 * poncho, a band picked up around the fronts, a rib joined or attached as
 * it is worked, bust short rows worked in passes. Its rows are not worded
 * one by one as a piece worked in rows is.
 */
export const ownConstruction = (piece: Construction) =>
  workedInRounds(piece.worked) ||
  !!(piece.instructionConstruction || piece.cardiganBand || piece.ribJoinAdvances || piece.ribAttachment) ||
  piece.bust?.passes === true;

/** What the garment rules ask of a wording: the locale it writes in. */
type Locale = { readonly locale?: string };

/** English: no wording (the English one), a wording without a locale, or one in "en" or a region of it. */
export function isEnglishWording(wording: Locale | undefined): boolean {
  const locale = wording?.locale;
  return !locale || locale === "en" || locale.startsWith("en-");
}

/** The stitch each construction is written in, and its name in the reason a piece in another stitch is refused. */
const WRITTEN_IN: Readonly<Record<string, readonly [string, string]>> = {
  ponchoPanel: ["dc", "double crochet"],
  ponchoCircle: ["dc", "double crochet"],
};
const SINGLE_CROCHET = ["sc", "single crochet"] as const;

/** Why the garment wording cannot write this piece, or undefined when it can. */
function reasonAgainst(
  wording: Locale | undefined,
  record: GarmentPieceView | undefined,
  settings: InstructionSettings,
  cellStitches: number,
  cellRows: number,
  stitch: string,
): string | undefined {
  if (cellStitches !== 1 || cellRows !== 1) return "it counts single stitches, one worked row to a chart row";
  const construction = record?.instructionConstruction;
  const [written, name] = (construction && WRITTEN_IN[construction]) || SINGLE_CROCHET;
  if (stitch !== written) return `it is written for ${name}`;
  const order = settings.rowOrder ?? "alternating";
  if (order !== "alternating" && !(order === "rightToLeft" && workedInRounds(record?.worked)))
    return "it is written for flat work turned at the end of every row";
  if (settings.rowNumbering === "topDown" && record?.constructionDirection?.rowsFrom !== "top")
    return "it numbers rows from the bottom of the piece";
  if (!isEnglishWording(wording)) return "it is written in English so far";
  return undefined;
}

/**
 * Whether a crochet piece's rows get the garment wording. `standard` mode
 * never; automatic mode exactly when there is a record and nothing speaks
 * against it (never for a bust chart of plain rows); `garment` mode
 * refuses, with the reason, what the wording cannot write.
 */
export function useGarmentWording(
  options: { readonly mode?: "standard" | "garment"; readonly wording?: Locale },
  record: GarmentPieceView | undefined,
  settings: InstructionSettings,
  cellStitches: number,
  cellRows: number,
  stitch: string,
): boolean {
  if (options.mode === "standard") return false;
  if (options.mode === undefined && record?.plainRows && !record.bust) return false;
  const reason = reasonAgainst(options.wording, record, settings, cellStitches, cellRows, stitch);
  if (options.mode === "garment") {
    if (reason) throw new InstructionError("invalidOption", `Garment wording cannot be used here: ${reason}.`);
    return true;
  }
  return record !== undefined && reason === undefined;
}
