// The draft behind a garment set, made again: from the stored input when it
// passes every check, else from the size alone ("inferred"); and whether the
// set's charts still are that draft's charts.
import { chartCellFor, chartGridSize } from "../../document";
import type { PieceChart } from "../../video/garment";
import {
  applyGarmentOptions,
  splitRightSleeve,
  validateGarmentInput,
  type DraftPiece,
  type GarmentDraft,
  type GarmentInput,
} from "../framework";
import { findGarmentEngine } from "../registry";
import type { GarmentWording } from "../wording";
import type { GarmentSet } from "./types";

/** How far a chart's cell may lie from the draft's gauge and still be the drafted cell, inches. */
export const CELL_SIZE_TOLERANCE = 1e-9;

export interface RebuiltDraft {
  readonly draft: GarmentDraft;
  /** The input drafted: the stored one, or the size alone. */
  readonly input: GarmentInput;
  /** Drafted from the size alone: the stored input was missing or did not pass. */
  readonly inferred: boolean;
}

function draftOf(set: GarmentSet, input: GarmentInput, rightSleeve: boolean, wording: GarmentWording): GarmentDraft {
  const engine = findGarmentEngine(set.garmentId)!;
  const drafted = engine.draft({ ...input, chartOrientation: "asWorn" }, wording);
  return applyGarmentOptions(
    splitRightSleeve(drafted, rightSleeve || input.separateRightSleeve === true),
    input,
    wording,
  );
}

/** The stored input when it passes the shared checks and the engine's validation for the set's size; else nothing. */
function checkedInput(set: GarmentSet, wording: GarmentWording): GarmentInput | undefined {
  const input = set.input;
  if (!input || validateGarmentInput(input, wording) || input.size !== set.size) return undefined;
  try {
    const engine = findGarmentEngine(set.garmentId)!;
    return engine.validate(input as unknown as GarmentInput, wording).errors.length === 0
      ? (input as unknown as GarmentInput)
      : undefined;
  } catch {
    return undefined;
  }
}

/**
 * The set's draft: its stored input's when that passes (the right sleeve split when the input asks or a
 * right-sleeve chart exists), else its size alone's; nothing for a garment or size no engine drafts, or when
 * the size alone fails too.
 */
export function rebuildDraft(set: GarmentSet, rightSleeve: boolean, wording: GarmentWording): RebuiltDraft | undefined {
  const engine = findGarmentEngine(set.garmentId);
  if (!engine || engine.status !== "available" || !engine.sizes.includes(set.size)) return undefined;
  const input = checkedInput(set, wording);
  if (input) {
    try {
      return { draft: draftOf(set, input, rightSleeve, wording), input, inferred: false };
    } catch {
      // Drafted from the size alone below.
    }
  }
  const sizeAlone: GarmentInput = { size: set.size };
  try {
    return { draft: draftOf(set, sizeAlone, rightSleeve, wording), input: sizeAlone, inferred: true };
  } catch {
    return undefined;
  }
}

/** The drafted chart's cell size: 4 / the piece's gauge, turned for a sideways band. */
export function draftedCell(piece: DraftPiece): { stitchW: number; stitchH: number } {
  const across = 4 / piece.gauge.stitchesPer4in;
  const along = 4 / piece.gauge.rowsPer4in;
  return piece.constructionDirection?.kind === "sidewaysBand"
    ? { stitchW: along, stitchH: across }
    : { stitchW: across, stitchH: along };
}

/** Whether a chart is its drafted piece's: the same grid after the direction, cell size and worked cells. */
export function matchesDraft(piece: DraftPiece, picture: PieceChart): boolean {
  const direction = piece.constructionDirection;
  const { cols, rows } = chartGridSize(direction, piece.cols, piece.rows);
  if (picture.cols !== cols || picture.rows !== rows) return false;
  const cell = draftedCell(piece);
  if (Math.abs(picture.stitchW - cell.stitchW) > CELL_SIZE_TOLERANCE) return false;
  if (Math.abs(picture.stitchH - cell.stitchH) > CELL_SIZE_TOLERANCE) return false;
  const expected = new Uint8Array(cols * rows);
  piece.intervals.forEach((intervals, r) => {
    for (const [start, end] of intervals) {
      for (let s = Math.max(0, start); s < Math.min(end, piece.cols); s++) {
        const at = chartCellFor(direction, piece.cols, piece.rows, r, s);
        expected[at.row * cols + at.col] = 1;
      }
    }
  });
  for (let i = 0; i < expected.length; i++) if ((picture.place[i] !== 0 ? 1 : 0) !== expected[i]) return false;
  return true;
}

/** An approximate scene: an inferred draft, or a present chart that is not its drafted piece's. */
export function isApproximate(rebuilt: RebuiltDraft, pictures: ReadonlyMap<string, PieceChart>): boolean {
  if (rebuilt.inferred) return true;
  return rebuilt.draft.pieces.some((piece) => {
    const picture = pictures.get(piece.id);
    return picture !== undefined && !matchesDraft(piece, picture);
  });
}
