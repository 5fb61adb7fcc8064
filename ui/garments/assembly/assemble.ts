// Every chart of a drafted garment: one per piece in draft order, and a
// short-row chart beside each piece with bust detour passes; the colours
// resolved once, and the assembly recipe.
import { GARMENT_PIECE_KEY, type GarmentPieceRecord, type Pattern } from "../../document";
import type { DraftPiece, GarmentDraft } from "../framework";
import {
  bustChartNameKey,
  garmentPieceToPattern,
  pieceChartTitle,
  resolveSectionColors,
  type GarmentColorChoices,
  type GarmentColors,
  type PieceChartOptions,
} from "../charts";
import { englishGarmentWording } from "../wording";
import { assemblyRecipe, type AssemblyRecipe } from "./recipe";

export interface PieceChart {
  readonly piece: DraftPiece;
  readonly pattern: Pattern;
  readonly bust?: { readonly piece: DraftPiece; readonly pattern: Pattern };
}

export interface AssembledGarment {
  readonly colors: GarmentColors;
  readonly assembly: AssemblyRecipe;
  readonly pieces: readonly PieceChart[];
}

/** The bust short rows of a piece as a piece of their own: one row per detour pass. */
function bustPiece(piece: DraftPiece): DraftPiece {
  const passes = piece.bustShaping?.detour ?? [];
  const rows = passes.map((pass) => [[pass.interval[0], pass.interval[1]] as const]);
  const widths = passes.map(({ interval: [from, to] }) => to - from);
  return {
    ...piece,
    id: `${piece.id}_bust`,
    profile: rows,
    intervals: rows,
    rows: passes.length,
    rowCounts: widths,
    baseStitches: widths[0] ?? 0,
    totalStitches: widths.reduce((sum, width) => sum + width, 0),
    shaping: [],
    parts: [],
    notches: [],
    outline: [],
    matchPoints: {},
    dividers: [],
    landmarks: [],
    noteCodes: ["note.bustShortRows"],
  };
}

function bustChart(
  draft: GarmentDraft,
  piece: DraftPiece,
  colors: GarmentColors,
  options: PieceChartOptions,
): PieceChart["bust"] {
  const wording = options.wording ?? englishGarmentWording;
  const bust = bustPiece(piece);
  const chart = garmentPieceToPattern(draft, bust, colors, options);
  const name = wording.text(bustChartNameKey(draft, piece));
  const record = chart.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
  chart.extensions[GARMENT_PIECE_KEY] = { ...record, pieceName: name, plainRows: true } satisfies GarmentPieceRecord;
  const firstPass = piece.bustShaping?.detour[0];
  const pattern: Pattern = {
    ...chart,
    meta: { ...chart.meta, title: pieceChartTitle(draft, name, wording, options.title), notes: "" },
    instructions: {
      ...chart.instructions,
      startCorner: firstPass?.direction === "leftToRight" ? "bottomLeft" : "bottomRight",
      leftHanded: false,
    },
  };
  return { piece: bust, pattern };
}

/** The charts of every piece and the assembly recipe, the colours resolved once for the whole garment. */
export function assembleGarment(
  draft: GarmentDraft,
  choices: GarmentColorChoices = {},
  options: PieceChartOptions = {},
): AssembledGarment {
  const wording = options.wording ?? englishGarmentWording;
  const colors = resolveSectionColors(draft.sections, choices);
  const assembly = assemblyRecipe(draft, wording, options.exportMetadata ?? false);
  const pieces = draft.pieces.map((piece): PieceChart => {
    const pattern = garmentPieceToPattern(draft, piece, colors, options);
    const detour = piece.bustShaping?.detour ?? [];
    return detour.length > 0 ? { piece, pattern, bust: bustChart(draft, piece, colors, options) } : { piece, pattern };
  });
  return { colors, assembly, pieces };
}
