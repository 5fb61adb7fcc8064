import type { CellRect, GridOffset, Rgb } from "../../base/vocabulary";
import type { OutlineFont, StitchAlphabet } from "../../fonts";
import type { LetteringKeep } from "./keep";

/** A block of cells to stamp onto a chart: row-major 16-bit palette keys, 0 leaving the chart cell as it is. */
export interface CellStamp {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
}

export type TextAlign = "left" | "center" | "right" | "justify";
/** Which partly covered cells count as covered: "auto", or 0 (thinner) to 1 (fuller). */
export type TextEdges = "auto" | number;

/**
 * A text's effects (fill, outline, shadow, inner shading). Lettering only
 * asks whether any is on; drawing them is the effects' own code, handed in
 * through `RasterContext.effects`.
 */
export interface TextEffects {
  readonly [effect: string]: unknown;
}

/** Draws a text's effects over its mask; answers the grown stamp and how far its top-left cell moved. */
export type ApplyTextEffects = (
  stamp: CellStamp,
  effects: TextEffects,
  geometry: { readonly cellAspect: number; readonly offset: GridOffset | "none" },
) => { readonly stamp: CellStamp; readonly dx: number; readonly dy: number };

/** The settings a text layer and a lettering record keep. */
export interface TextSettings {
  readonly text: string;
  readonly sizeRows: number;
  readonly bold: boolean;
  readonly italic?: boolean;
  readonly letterSpacing: number;
  readonly lineSpacing: number;
  readonly align: TextAlign;
  readonly edges: TextEdges;
  readonly quarterTurns: number;
  readonly angle?: number;
  readonly key: number;
  readonly accentKey: number | null;
  readonly outlineKey: number | null;
  readonly boxKey: number | null;
  readonly boxPadding: number;
  readonly effects?: TextEffects;
}

export interface TextSpec extends TextSettings {
  readonly kind: "text";
  /** An outline font id or the id of a stitch alphabet. */
  readonly alphabetId: string;
  /** Stitch alphabets only: the block size used when `sizeRows` is not above 0. */
  readonly scale: number;
  readonly layerId: string | null;
}

export interface CellPoint {
  readonly col: number;
  readonly row: number;
}

/** What the caller supplies besides the object itself (`ObjectSpec`). */
export interface RasterContext {
  readonly cols: number;
  readonly rows: number;
  /** The cell where the object is placed. */
  readonly anchor: CellPoint;
  readonly selection: CellRect | null;
  /** The chart's palette (motifs match their swatches to it; text needs none). */
  readonly palette?: readonly { readonly key: number; readonly rgb?: Rgb }[];
  readonly alphabet?: StitchAlphabet;
  /** The loaded outline font (its italic face when `italic` is set); never sent to a worker. */
  readonly outline?: OutlineFont;
  /** Width of a cell divided by its height (default 1). */
  readonly cellAspect?: number;
  readonly offset?: GridOffset | "none";
  /** Draws text effects; without it, text with effects is drawn as if it had none. */
  readonly effects?: ApplyTextEffects;
  /** The work of earlier drawings of the same text, reused where the letters did not change; never sent to a worker. */
  readonly keep?: LetteringKeep;
}

/** A text-catalogue entry and its values. */
export interface DraftWarning {
  readonly key: string;
  readonly vars?: Readonly<Record<string, string | number>>;
}

export interface ObjectDraft<S extends { readonly kind: string } = TextSpec> {
  readonly spec: S;
  /** The stamp's top-left cell on the chart. */
  readonly col: number;
  readonly row: number;
  readonly anchor?: CellPoint;
  readonly stamp: CellStamp;
  /** Characters the font lacks, in order of first use; spaces never. */
  readonly missing: readonly string[];
  /** Text drawn on the calling thread: whether the letters are the font's own squares, and the coverage threshold used. */
  readonly exact?: boolean;
  readonly threshold?: number | null;
  /** The top-left cell of the letters before their effects grew the stamp: where a gradient fill's ends count from. */
  readonly lettersAt?: CellPoint;
  readonly warning?: DraftWarning;
}

/** The result of drawing a text: the stamp and its top-left cell's offset from the anchor. */
export interface TextRaster {
  readonly stamp: CellStamp;
  readonly dx: number;
  readonly dy: number;
  /** The letters' own top-left cell (before the effects) from the anchor. */
  readonly lettersDx: number;
  readonly lettersDy: number;
  readonly missing: readonly string[];
  /** The coverage threshold used; null for stitch alphabets. */
  readonly threshold: number | null;
  readonly exact: boolean;
}

export type LetteringFont = { readonly alphabet: StitchAlphabet } | { readonly outline: OutlineFont };

export const EMPTY_STAMP: CellStamp = Object.freeze({ cols: 0, rows: 0, cells: new Uint16Array(0) });
