/**
 * The view-state fields of the part-stitch, backstitch and no-stitch tools.
 * They join `EditorUiState`; nothing here is saved or in the history.
 * The core's state names them, so the stitches folder above reads them here.
 */

export type FractionalKind = "quarter" | "half" | "threeQuarter";

/** How the no-stitch tool marks: a brush ("highlight"), a brush that unmarks, a tapped area, or a box. */
export type NoStitchMode = "highlight" | "unmark" | "fillArea" | "box";

/** A point of the half-cell lattice: x from 0 to 2 × cols, y from 0 to 2 × rows. */
export interface LatticePoint {
  readonly x: number;
  readonly y: number;
}

export interface StitchUiState {
  readonly fractionalKind: FractionalKind;
  /** Two colours may share a square; erasing never merges. */
  readonly fractionalMerge: boolean;
  /** Each backstitch line's end anchors the next. */
  readonly backstitchChain: boolean;
  readonly backstitchAnchor: LatticePoint | null;
  readonly noStitchMode: NoStitchMode;
  readonly noStitchSize: number;
}

export function initialStitchState(): StitchUiState {
  return {
    fractionalKind: "threeQuarter",
    fractionalMerge: true,
    backstitchChain: true,
    backstitchAnchor: null,
    noStitchMode: "highlight",
    noStitchSize: 2,
  };
}
