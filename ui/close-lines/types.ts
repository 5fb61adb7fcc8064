import type { Rgb } from "../base/vocabulary";
import type { CellChange } from "../document";

export interface CloseLinesPaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
}

/** A cell close lines changes. */
export type CloseLinesChange = CellChange;

export interface CloseLinesReport {
  readonly outlineKey: number;
  /** Rounded to two decimals. */
  readonly confidence: number;
  /** Cells absorbed by the dark-colour merge. */
  readonly merged: number;
  /** Corner-only steps filled. */
  readonly diagClosed: number;
  readonly gapsBridged: number;
  /** Cells filled to close the gaps. */
  readonly gapCells: number;
  /** The outline colour is a weak guess (confidence below 0.6). */
  readonly ambiguous: boolean;
}
