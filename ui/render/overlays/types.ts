import type { CellRect, Rgb } from "../../base/vocabulary";

/**
 * What the editor shows over the painted cells without it being part of the
 * chart. Each record is set through one setter of the renderer; null (or an
 * empty list) shows nothing.
 */

/** Selected cells: the bounds and, for a shaped selection, one byte per cell of the bounds (non-zero = selected). */
export interface SelectionOverlay {
  readonly bounds: CellRect;
  readonly mask?: Uint8Array;
}

/** A colour made to blink: shown in the first half of each period, `times` periods from `start`. */
export interface FlashOverlay {
  readonly key: number;
  /** Clock time the flash started, in milliseconds. */
  readonly start: number;
  readonly times: number;
  readonly period: number;
}

export interface SpotlightOverlay {
  readonly key: number;
  readonly rgb?: Rgb;
}

export type StartCorner = "bottomRight" | "bottomLeft" | "topRight" | "topLeft";

/**
 * Rows already worked. `done` holds chart rows, chart columns, peyote passes
 * (row × 2 + column parity) or diagonal numbers from `startCorner`.
 */
export interface ProgressOverlay {
  /** Any unit but these three counts diagonals from `startCorner`. */
  readonly unit: "rows" | "columns" | "peyote" | (string & {});
  readonly done: ReadonlySet<number>;
  readonly current: number | null;
  readonly startCorner?: StartCorner;
}

/** Corner-to-corner diagonal guides. */
export interface C2CGuide {
  readonly startCorner: StartCorner;
  readonly showDiagonals: boolean;
  readonly highlightHover: boolean;
  readonly current: number | null;
}

/** A framed row (optionally only columns `from`..`to`, half-open) and/or column. */
export interface LineHighlight {
  readonly row?: number;
  readonly from?: number;
  readonly to?: number;
  readonly col?: number;
}

export interface CellPoint {
  readonly col: number;
  readonly row: number;
}

/** A backstitch line being drawn, on the half-cell lattice. */
export interface BackstitchPreview {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
  readonly key: number;
}

/** A point of the half-cell lattice. */
export interface LatticePoint {
  readonly x: number;
  readonly y: number;
}

/** A stroke being drawn: its cells (indices) and the cells it is predicted to reach. */
export interface StrokeOverlay {
  readonly key: number;
  readonly cells: readonly number[];
  readonly predicted?: CellIndexList;
}

/** A stamp preview. */
export interface GhostOverlay {
  readonly key: number;
  /** "contact" while the stamp touches the chart. */
  readonly mode?: "contact";
  readonly groups?: readonly { readonly key: number; readonly cells: readonly number[] }[];
  readonly rects?: readonly CellRect[];
  readonly cells?: readonly number[];
}

/** What a chart tool would change: changed cells, flagged cells and the one to look at. */
/** Cell indices (row × cols + col); a typed array for the big lists of a review. */
export type CellIndexList = readonly number[] | Uint32Array;

export interface ReviewOverlay {
  readonly cells: CellIndexList;
  readonly flagged?: CellIndexList;
  readonly focus: CellRect | null;
}

/** A point in cell coordinates (fractions allowed). */
export interface CellCoord {
  readonly col: number;
  readonly row: number;
}

/** An object's frame: rectangle or quad, selected parts, handles, caret, grips and a label. */
export interface FrameOverlay {
  readonly rect: CellRect;
  readonly quad?: readonly CellCoord[];
  readonly selection?: readonly CellRect[];
  readonly selectionQuads?: readonly (readonly CellCoord[])[];
  readonly tone?: "quiet";
  readonly handles: boolean;
  readonly caret?: CellRect;
  readonly caretLine?: { readonly col0: number; readonly row0: number; readonly col1: number; readonly row1: number };
  readonly grips?: readonly CellCoord[];
  readonly label?: string;
}

export interface PieceTag {
  readonly tag: string;
  readonly name: string;
  readonly col: number;
  readonly row: number;
  readonly current: boolean;
  readonly below: boolean;
}

export interface PieceTagsOverlay {
  readonly tags: readonly PieceTag[];
}

/** A tracing picture laid over the chart, in cell units. */
export interface ReferenceImage {
  readonly image: CanvasImageSource;
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
  readonly opacity: number;
  readonly quarterTurns: number;
  readonly flipX: boolean;
}

/** Where a row or column would be inserted: a boundary index. */
export interface InsertionPreview {
  readonly kind: "row" | "column";
  readonly at: number;
}

/** Cells to be added on each side. */
export interface MarginPreview {
  readonly top: number;
  readonly bottom: number;
  readonly left: number;
  readonly right: number;
}

/** Every overlay the renderer holds. */
export interface OverlayState {
  selection: SelectionOverlay | null;
  selectionPreview: SelectionOverlay | null;
  highlight: number | null;
  flash: FlashOverlay | null;
  spotlight: SpotlightOverlay | null;
  progress: ProgressOverlay | null;
  c2c: C2CGuide | null;
  lineHighlight: LineHighlight | null;
  hover: CellPoint | null;
  cellCursor: CellPoint | null;
  backstitchPreview: BackstitchPreview | null;
  latticeSnap: LatticePoint | null;
  stroke: StrokeOverlay | null;
  ghost: GhostOverlay | null;
  review: ReviewOverlay | null;
  frames: readonly FrameOverlay[];
  pieceTags: PieceTagsOverlay | null;
  referenceImages: readonly ReferenceImage[];
  insertionPreview: InsertionPreview | null;
  marginPreview: MarginPreview | null;
}

export function emptyOverlayState(): OverlayState {
  return {
    selection: null,
    selectionPreview: null,
    highlight: null,
    flash: null,
    spotlight: null,
    progress: null,
    c2c: null,
    lineHighlight: null,
    hover: null,
    cellCursor: null,
    backstitchPreview: null,
    latticeSnap: null,
    stroke: null,
    ghost: null,
    review: null,
    frames: [],
    pieceTags: null,
    referenceImages: [],
    insertionPreview: null,
    marginPreview: null,
  };
}
