// Tests only: drafted garment sets with their pictures, and pictures edited
// the ways a maker edits a chart.
import type { PieceChart } from "../../../video/garment";
import { draftGarmentAsWorn } from "../../draft";
import { findGarmentEngine } from "../../registry";
import { piecePicture } from "../picture";
import { pieceRecordOf, pieceSetOf } from "../sets";
import type { GarmentSet } from "../types";
import type { Pattern } from "../../../document";

export interface DraftedSet {
  readonly set: GarmentSet;
  readonly pictures: Map<string, PieceChart>;
  readonly charts: readonly Pattern[];
}

/** The engine's middle size: the default a scene is pictured at. */
export function defaultSize(garmentId: string): string {
  const sizes = findGarmentEngine(garmentId)!.sizes;
  return sizes[Math.floor(sizes.length / 2)];
}

/** A garment drafted as the pattern maker makes it, its set and every piece's picture. */
export function draftedSet(garmentId: string, input: Record<string, unknown> = {}): DraftedSet {
  const engine = findGarmentEngine(garmentId)!;
  const made = draftGarmentAsWorn(engine, { size: defaultSize(garmentId), ...input });
  const charts = made.patterns.pieces.map(({ pattern }) => pattern);
  const pictures = new Map<string, PieceChart>();
  for (const chart of charts) {
    const picture = piecePicture(chart)!;
    pictures.set(picture.pieceId, picture);
  }
  return { set: pieceSetOf(pieceRecordOf(charts[0])!), pictures, charts };
}

/** A picture stretched (or squeezed, when `extra` is negative) to `extra` more columns, each taking its nearest old column. */
export function widened(picture: PieceChart, extra: number): PieceChart {
  const cols = picture.cols + extra;
  const cells = new Uint16Array(cols * picture.rows);
  const place = new Uint8Array(cols * picture.rows);
  for (let row = 0; row < picture.rows; row++) {
    for (let col = 0; col < cols; col++) {
      const from = row * picture.cols + Math.floor((col * picture.cols) / cols);
      cells[row * cols + col] = picture.cells[from];
      place[row * cols + col] = picture.place[from];
    }
  }
  const { patch: _patch, sleeveFaces: _faces, ...rest } = picture;
  return { ...rest, cols, cells, place };
}

/** A picture with its last `cut` rows (from the bottom of the chart) taken off. */
export function cutRows(picture: PieceChart, cut: number): PieceChart {
  const rows = picture.rows - cut;
  const { patch: _patch, ...rest } = picture;
  return {
    ...rest,
    rows,
    cells: Uint16Array.from(picture.cells).slice(0, rows * picture.cols),
    place: Uint8Array.from(picture.place).slice(0, rows * picture.cols),
  };
}
