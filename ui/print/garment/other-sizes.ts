// Whether a saved garment may be printed in its other sizes: the stricter
// check, which needs the saved drafting input and section colours, refuses
// any edited shape or gauge, and gathers what grading the other sizes
// starts from. Its answer names the first reason it fails.
import { isPlainRecord, ownField, parseConstructionDirection, plainCopy, rgbToHex, type Pattern } from "../../document";
import { draftGarment, type GarmentChartSet, type GarmentInput } from "../../garments";
import {
  draftedCharts,
  garmentOf,
  field,
  MAX_PIECE_QUANTITY,
  paletteKeys,
  recordOf,
  sameCells,
  SHAPING_FIELDS,
  wholeIn,
  type PieceRecord,
  type SavedChart,
  type SavedPiece,
} from "./pieces";
import { sameStable } from "./stable-form";

export type SizeIssueCode =
  | "damagedPiece"
  | "missingInput"
  | "conflictingInput"
  | "unavailableDefinition"
  | "editedShape"
  | "draftFailed"
  | "invalidArtwork"
  | "artworkTooLarge"
  | "verificationFailed";

/** Why a size, or all other sizes, cannot be printed. Users read the catalogue text "print.sizes.issue." + code. */
export interface SizeIssue {
  readonly code: SizeIssueCode;
  /** English, for logs and diagnostics only. */
  readonly message: string;
  readonly pieceId?: string;
  /** The size left out, once grading excludes one. */
  readonly size?: string;
}

/** A colour section's saved colour. */
export interface SectionColor {
  readonly name: string;
  /** "#" and six lower-case hexadecimal digits. */
  readonly hex: string;
  readonly yarn?: Readonly<Record<string, unknown>>;
}

export type SectionColors = Readonly<Record<string, SectionColor>>;

export type OtherSizesSource =
  | { readonly available: false; readonly sizes: readonly []; readonly reason: SizeIssue }
  | {
      readonly available: true;
      readonly garmentId: string;
      readonly currentSize: string;
      /** Every size of the garment, in the engine's order. */
      readonly sizes: readonly string[];
      readonly input: Readonly<Record<string, unknown>>;
      readonly colors: SectionColors;
      /** The garment redrafted at the saved size with the saved colours, drafting metadata on. */
      readonly source: GarmentChartSet;
      readonly saved: ReadonlyMap<string, Pattern>;
      /** Drafted pieces, bust companions included, that the saved garment no longer has. */
      readonly removedPieceIds: readonly string[];
    };

const MESSAGES = {
  unreadable: "Other sizes need every garment piece to be readable.",
  noConstruction: "A saved piece has no matching construction data.",
  noInput: "This garment has no saved drafting measurements. Print this size instead.",
  noColors: "Saved section colours are missing. Print this size instead.",
  sizeDisagrees: "The saved size and drafting measurements disagree. Print this size instead.",
  notOneDraft: "The pieces do not share one saved garment draft. Print this size instead.",
  noDefinition: "Other sizes are unavailable for this garment definition.",
  editedDimensions: "This piece has edited dimensions or gauge. Print this size instead.",
  editedShaping: "This piece has edited shaping or missing stitches. Print this size instead.",
  badQuantity: "The piece quantity is invalid.",
  editedMetadata: "This piece has edited shaping metadata. Print this size instead.",
  draftFailed: "The saved measurements cannot be drafted safely. Print this size instead.",
} as const;

/** The record fields a saved piece must hold as drafted for grading to follow it. */
const SAME_FIELDS = [...SHAPING_FIELDS, "sectionByColumn"];

class Refusal extends Error {
  constructor(readonly issue: SizeIssue) {
    super(issue.message);
  }
}

function refuse(code: SizeIssueCode, message: string, pieceId?: string): never {
  throw new Refusal({ code, message, ...(pieceId !== undefined && { pieceId }) });
}

/** The stitches a piece is worked over: its chart's rows for a sideways band, else its columns. */
function workedStitches(chart: Pattern, record: PieceRecord): number {
  const direction = parseConstructionDirection(field(record, "constructionDirection"));
  return direction?.kind === "sidewaysBand" ? chart.grid.rows : chart.grid.cols;
}

/** Steps 6 of the check: a piece's palette, column sections and section keys, readable as they are saved. */
function checkColorRecords({ chart, record, pieceId }: SavedChart): void {
  const sections = field(record, "sectionByColumn");
  if (
    !Array.isArray(chart.palette) ||
    !Array.isArray(sections) ||
    sections.length !== workedStitches(chart, record) ||
    !isPlainRecord(field(record, "keyOfSection"))
  )
    refuse("missingInput", MESSAGES.noColors, pieceId);
}

/** Each section's colour: the first palette entry, in chart order, with the key the section is saved under. */
function sectionColors(saved: readonly SavedChart[]): SectionColors {
  const colors: Record<string, SectionColor> = Object.create(null);
  for (const { chart, record } of saved) {
    const keys = field(record, "keyOfSection") as PieceRecord;
    for (const section of Object.keys(keys)) {
      if (section in colors) continue;
      const key = field(keys, section);
      const entry = chart.palette.find((candidate) => ownField(candidate, "key") === key);
      if (!entry) continue;
      const yarn = isPlainRecord(entry.yarn) ? (plainCopy(entry.yarn) as Record<string, unknown>) : undefined;
      colors[section] = { name: String(entry.name), hex: rgbToHex(entry.rgb), ...(yarn && { yarn }) };
    }
  }
  return colors;
}

/** Step 9: a saved piece against its twin drafted in the saved colours. */
function compare({ chart, record, pieceId }: SavedChart, drafted: Pattern): void {
  const gauge = chart.gauge;
  const twin = drafted.gauge;
  if (
    chart.craft !== drafted.craft ||
    !gauge ||
    !twin ||
    chart.grid.cols !== drafted.grid.cols ||
    chart.grid.rows !== drafted.grid.rows ||
    chart.cells.length !== drafted.cells.length ||
    gauge.stitchesPer4in !== twin.stitchesPer4in ||
    gauge.rowsPer4in !== twin.rowsPer4in ||
    gauge.cellStitches !== 1 ||
    gauge.cellRows !== 1
  )
    refuse("editedShape", MESSAGES.editedDimensions, pieceId);
  if (!sameCells(chart, drafted, paletteKeys(chart))) refuse("editedShape", MESSAGES.editedShaping, pieceId);
  if (!wholeIn(field(record, "qty"), 1, MAX_PIECE_QUANTITY)) refuse("editedShape", MESSAGES.badQuantity, pieceId);
  const draftedRecord = recordOf(drafted)!;
  if (SAME_FIELDS.some((key) => !sameStable(field(record, key), field(draftedRecord, key))))
    refuse("editedShape", MESSAGES.editedMetadata, pieceId);
}

function otherSizes(pieces: readonly SavedPiece[]): OtherSizesSource {
  if (pieces.length === 0 || pieces.some((chart) => !chart)) refuse("damagedPiece", MESSAGES.unreadable);
  const charts = pieces as readonly Pattern[];
  const first = recordOf(charts[0]);
  const input = first && field(first, "input");
  if (!first || !isPlainRecord(input)) return refuse("missingInput", MESSAGES.noInput);
  const size = field(first, "size");
  if (field(first, "version") !== 1 || field(input, "size") !== size)
    refuse("conflictingInput", MESSAGES.sizeDisagrees);
  const garment = garmentOf(first);
  if (!garment) return refuse("unavailableDefinition", MESSAGES.noDefinition);
  const { engine, garmentId } = garment;

  const saved: SavedChart[] = [];
  const seen = new Set<string>();
  for (const chart of charts) {
    const record = recordOf(chart);
    const pieceId = record && field(record, "pieceId");
    if (
      !record ||
      field(record, "version") !== 1 ||
      field(record, "garmentId") !== garmentId ||
      field(record, "size") !== size ||
      !sameStable(field(record, "input"), input) ||
      typeof pieceId !== "string" ||
      seen.has(pieceId)
    )
      refuse("conflictingInput", MESSAGES.notOneDraft);
    seen.add(pieceId);
    saved.push({ chart, record, pieceId });
  }
  for (const piece of saved) checkColorRecords(piece);
  const colors = sectionColors(saved);

  const copy = plainCopy(input) as Record<string, unknown>;
  const source = draftGarment(engine, plainCopy(copy) as unknown as GarmentInput, colors, { exportMetadata: true });
  const drafted = draftedCharts(source);
  if (saved.some((piece) => !drafted.has(piece.pieceId))) refuse("damagedPiece", MESSAGES.noConstruction);
  for (const piece of saved) compare(piece, drafted.get(piece.pieceId)!);
  return {
    available: true,
    garmentId: engine.id,
    currentSize: garment.size,
    sizes: [...engine.sizes],
    input: copy,
    colors,
    source,
    saved: new Map(saved.map((piece) => [piece.pieceId, piece.chart])),
    removedPieceIds: [...drafted.keys()].filter((id) => !seen.has(id)),
  };
}

/** Whether the saved garment can be printed in other sizes, and what grading starts from. Never throws. */
export function checkOtherSizes(pieces: readonly SavedPiece[]): OtherSizesSource {
  try {
    return otherSizes(pieces);
  } catch (error) {
    const reason =
      error instanceof Refusal ? error.issue : { code: "draftFailed" as const, message: MESSAGES.draftFailed };
    return { available: false, sizes: [], reason };
  }
}
