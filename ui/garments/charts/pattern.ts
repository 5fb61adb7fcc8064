// One drafted piece as a graphghan chart: a stitch per cell in its section's
// colour, no-stitch marks outside the piece, instruction settings that match
// how it is worked, its notes and its garment piece record.
import {
  chartCellFor,
  chartGridSize,
  cleanPieceName,
  createPattern,
  GARMENT_PIECE_KEY,
  isPlainRecord,
  NoStitchMask,
  writeNoStitch,
  type ConstructionDirection,
  type GarmentPieceRecord,
  type InstructionSettings,
  type Pattern,
} from "../../document";
import { DraftError, draftIssue, SCARVES, type DraftPiece, type GarmentDraft } from "../framework";
import { englishGarmentWording, type GarmentWording } from "../wording";
import { paletteFromColors, type GarmentColors } from "./colors";
import { pieceDisplayName, pieceNotes } from "./notes";

export interface PieceChartOptions {
  readonly wording?: GarmentWording;
  /** Draw the piece as it is worn, in its construction direction; else a legacy chart. */
  readonly asWorn?: boolean;
  readonly exportMetadata?: boolean;
  readonly title?: string;
  /** The chart id of a piece. */
  readonly idFor?: (pieceId: string) => string;
  readonly now?: Date;
}

const LETTERING_FIELDS = ["letterChest", "letterHood", "letterSleeve"];

function keyOf(colors: GarmentColors, section: string): number {
  if (!Object.hasOwn(colors.keyOfSection, section)) throw new RangeError(`No colour for section "${section}"`);
  return colors.keyOfSection[section];
}

/** A piece's lettering must cover its grid, every stitch in a section that has a colour. */
function checkSectionByCell(piece: DraftPiece, colors: GarmentColors, wording: GarmentWording): void {
  const cells = piece.sectionByCell;
  if (!cells) return;
  const fits =
    cells.length === piece.rows &&
    cells.every((row) => row.length === piece.cols) &&
    piece.intervals.every((row, r) =>
      row.every(([start, end]) => {
        for (let s = start; s < end; s++) if (!Object.hasOwn(colors.keyOfSection, cells[r][s])) return false;
        return true;
      }),
    );
  if (!fits) {
    const issue = draftIssue(wording, "error", "cellSectionsInvalid", LETTERING_FIELDS);
    throw new DraftError(issue.code, issue.message, issue.fields, [issue]);
  }
}

/** The keys the piece's cells use, in garment order, so that every piece of a garment shares them. */
function usedKeys(draft: GarmentDraft, piece: DraftPiece, colors: GarmentColors): Set<number> {
  const sections = new Set(piece.sectionByColumn);
  for (const row of piece.sectionByCell ?? []) for (const section of row) if (section !== "") sections.add(section);
  if (SCARVES.has(draft.garmentId)) sections.add("lettering");
  return new Set([...sections].map((section) => keyOf(colors, section)));
}

/** How the piece is worked, as the chart's instruction settings: later rules override earlier ones. */
function instructionSettings(
  base: InstructionSettings,
  draft: GarmentDraft,
  piece: DraftPiece,
  direction: ConstructionDirection | undefined,
): InstructionSettings {
  let settings: InstructionSettings = {
    ...base,
    colorNaming: "names",
    rowStitch: (piece.stitch ?? "sc") as InstructionSettings["rowStitch"],
  };
  if (piece.worked === "inRound" || piece.worked === "round") settings = { ...settings, rowOrder: "rightToLeft" };
  if (draft.shape === "womens" && piece.id === "front_right") {
    settings = { ...settings, startCorner: "bottomLeft", leftHanded: true };
  }
  if (direction) settings = { ...settings, workDirection: "rows" };
  if (piece.worked === "rounds" || piece.worked === "edging") {
    settings = { ...settings, rowOrder: "rightToLeft", rowNumbering: "bottomUp", workDirection: "rows" };
  }
  if (direction?.rowsFrom === "top") settings = { ...settings, rowNumbering: "topDown", startCorner: "topRight" };
  if (direction?.kind === "sidewaysBand") {
    settings = {
      ...settings,
      workDirection: "sideToSide",
      startCorner: direction.stitchesFrom === "top" ? "bottomLeft" : "topLeft",
      rowNumbering: "topDown",
    };
  }
  return settings;
}

/** The piece's record, in the order its fields are written. The garment's stored input joins it when the garment is drafted. */
function pieceRecord(
  draft: GarmentDraft,
  piece: DraftPiece,
  colors: GarmentColors,
  direction: ConstructionDirection | undefined,
  pieceName: string,
  exportMetadata: boolean,
): GarmentPieceRecord {
  const zones = Object.fromEntries(Object.entries(piece.matchPoints).filter(([, value]) => isPlainRecord(value)));
  const advances = piece.matchPoints.join_advances;
  return {
    version: 1,
    ...(direction && { chartOrientation: "asWorn" as const, constructionDirection: structuredClone(direction) }),
    ...(piece.chartZones && { chartZones: structuredClone(piece.chartZones) }),
    garmentId: draft.garmentId,
    size: draft.size,
    pieceId: piece.id,
    qty: piece.qty,
    ...(exportMetadata && { materialExtras: structuredClone(piece.materialExtras ?? {}) }),
    ...(piece.sleeveSide && { sleeveSide: piece.sleeveSide }),
    ...(piece.sleeveFaces && { sleeveFaces: structuredClone(piece.sleeveFaces) }),
    worked: piece.worked,
    ...(exportMetadata && { backLoopOnly: piece.backLoopOnly }),
    ...(piece.id === "hat_brim" && Array.isArray(advances) && { ribJoinAdvances: advances.map(Number) }),
    ...(piece.instructionConstruction && {
      instructionConstruction: piece.instructionConstruction,
      foundationStitches: piece.counts.foundation_chain ?? piece.baseStitches,
    }),
    ...(piece.roundOpening && { roundOpening: piece.roundOpening }),
    ...(piece.roundEyelets && { roundEyelets: [...piece.roundEyelets] as [number, number] }),
    ...(piece.ribAttachment && { ribAttachment: structuredClone(piece.ribAttachment) }),
    ...(piece.frontNeckAttachment && { frontNeckAttachment: structuredClone(piece.frontNeckAttachment) }),
    sectionByColumn: [...piece.sectionByColumn],
    keyOfSection: { ...colors.keyOfSection },
    notches: structuredClone(piece.notches),
    zones: structuredClone(zones) as GarmentPieceRecord["zones"],
    ...(piece.bustShaping && { bustShaping: structuredClone(piece.bustShaping) }),
    pieceName,
    ...(piece.cardiganBand && { cardiganBand: structuredClone(piece.cardiganBand) }),
    ...(piece.backLoopFromRow !== undefined && { backLoopFromRow: piece.backLoopFromRow }),
    dividers: structuredClone(piece.dividers),
    landmarks: structuredClone(piece.landmarks),
    ...(piece.slitRows && { slitRows: [...piece.slitRows] as [number, number] }),
    input: {},
  };
}

/** A piece chart's title: the garment and its size (or the title given), then the piece's name. */
export function pieceChartTitle(
  draft: GarmentDraft,
  pieceName: string,
  wording: GarmentWording,
  title?: string,
): string {
  const garment =
    title ?? wording.text("meta.title", { garment: wording.text(`garment.${draft.garmentId}`), size: draft.size });
  return `${garment} - ${pieceName}`;
}

/**
 * The chart of one drafted piece. As worn, the piece is drawn in its construction direction (a sideways
 * band turned, rows from the edge it starts at); otherwise as a legacy chart, first row at the bottom.
 */
export function garmentPieceToPattern(
  draft: GarmentDraft,
  piece: DraftPiece,
  colors: GarmentColors,
  options: PieceChartOptions = {},
): Pattern {
  const wording = options.wording ?? englishGarmentWording;
  const direction = options.asWorn ? piece.constructionDirection : undefined;
  if (options.asWorn && !direction) {
    throw new Error(`Missing construction direction: ${draft.garmentId}/${piece.id}`);
  }
  const { cols, rows } = chartGridSize(direction, piece.cols, piece.rows);
  checkSectionByCell(piece, colors, wording);
  const used = usedKeys(draft, piece, colors);
  const pieceName = pieceDisplayName(draft, piece, wording);
  const created = createPattern({
    craft: "graphghan",
    cols,
    rows,
    gauge: {
      stitchesPer4in: piece.gauge.stitchesPer4in,
      rowsPer4in: piece.gauge.rowsPer4in,
      cellStitches: 1,
      cellRows: 1,
    },
    palette: paletteFromColors(colors.colors.filter((color) => used.has(color.key))),
    title: pieceChartTitle(draft, pieceName, wording, options.title),
    ...(options.idFor && { id: options.idFor(piece.id) }),
    ...(options.now && { now: options.now }),
  });
  const pattern: Pattern = {
    ...created,
    meta: { ...created.meta, hook: wording.text("meta.hook"), notes: pieceNotes(draft, piece, wording).join("\n") },
    grid:
      direction?.kind === "sidewaysBand" ? { ...created.grid, cellAspect: 1 / created.grid.cellAspect } : created.grid,
    instructions: instructionSettings(created.instructions, draft, piece, direction),
  };

  // A chart cell's index is a part from the piece row plus a part from the stitch (rows turn into columns
  // in a sideways band, never into a mix of both), so each part is looked up once.
  const indexOf = (r: number, s: number) => {
    const cell = chartCellFor(direction, piece.cols, piece.rows, r, s);
    return cell.row * cols + cell.col;
  };
  const origin = indexOf(0, 0);
  const stitchOffset = Int32Array.from({ length: piece.cols }, (_, s) => indexOf(0, s) - origin);
  const columnKeys = Uint16Array.from(piece.sectionByColumn, (section) => keyOf(colors, section));
  const written = new Uint8Array(cols * rows);
  const sectionByCell = piece.sectionByCell;
  piece.intervals.forEach((intervals, r) => {
    const rowBase = indexOf(r, 0);
    for (const [start, end] of intervals) {
      for (let s = start; s < end; s++) {
        const index = rowBase + stitchOffset[s];
        pattern.cells[index] = sectionByCell ? keyOf(colors, sectionByCell[r][s]) : columnKeys[s];
        written[index] = 1;
      }
    }
  });
  if (written.includes(0)) {
    const mask = new NoStitchMask(
      cols,
      rows,
      written.map((w) => 1 - w),
    );
    mask.names = piece.parts.map((part) => ({
      name: cleanPieceName(wording.text(`part.${part.id}`)),
      anchor: chartCellFor(direction, piece.cols, piece.rows, part.row - 1, part.col),
    }));
    writeNoStitch(pattern, mask);
  }
  pattern.extensions[GARMENT_PIECE_KEY] = pieceRecord(
    draft,
    piece,
    colors,
    direction,
    pieceName,
    options.exportMetadata ?? false,
  );
  return pattern;
}
