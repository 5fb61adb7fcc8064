// What the pages of one file use, as the resource table records it and the
// object writers read it: text fonts with their glyphs, symbol groups and pictures.
import type { FontKey, PathCommand } from "../core/target";
import type { TrueTypeFont } from "../fonts/true-type";

export interface TextFontUse {
  readonly key: FontKey;
  readonly font: TrueTypeFont;
  /** Glyph id -> the first character drawn with it (for copying text out). */
  readonly chars: Map<number, string>;
  /** The Type0 font's object. */
  readonly objectNumber: number;
}

export interface SymbolGroupUse {
  /** Symbols group * 256 ... group * 256 + 255. */
  readonly group: number;
  readonly name: string;
  readonly objectNumber: number;
  readonly codes: Set<number>;
}

export interface ImageUse {
  readonly name: string;
  readonly objectNumber: number;
  readonly columns: number;
  readonly rows: number;
  readonly rgb: Uint8Array;
  readonly softMask: { readonly objectNumber: number; readonly alpha: Uint8Array } | null;
  readonly interpolate: boolean;
}

/** The outline of a chart symbol by its index in the built-in list; empty for an unknown index. */
export type SymbolPathSource = (symbolIndex: number) => readonly PathCommand[];
