import type { Rgb } from "../../base/vocabulary";
import type { Lab } from "../color/convert";

/** Craft Yarn Council weight class: 0 lace … 7 jumbo. */
export type YarnWeight = 0 | 1 | 2 | 3 | 4 | 5 | 6 | 7;

/** Where a line's colours were taken from. */
export type YarnSource = { readonly kind: "maker" } | { readonly kind: "official-store"; readonly store: string };

/**
 * One shade as the compiled table holds it: name, code, colour ("#" and six
 * upper-case hex digits, or empty when the maker gives no usable colour) and
 * flags (`d` discontinued, `m` not a solid colour, `i` the code is an item
 * number).
 */
export type RawYarnShade = readonly [name: string, code: string, hex: string, flags: string];

/** One line as the compiled table holds it. */
export interface RawYarnLine {
  readonly id: string;
  readonly brand: string;
  readonly line: string;
  readonly weight: number;
  /** Per skein. */
  readonly yards?: number;
  readonly grams?: number;
  /** "YYYY-MM-DD": when the colours were checked against the source's card. */
  readonly checkedOn?: string;
  readonly source?: { readonly kind: string; readonly store?: string };
  readonly shades: readonly RawYarnShade[];
}

export type ShadeCodeKind = "shade" | "item";

export interface YarnShade {
  readonly name: string;
  /** As the table writes it; lookups compare it with `normalizeShadeCode` of the asked code. */
  readonly code: string;
  readonly hex?: string;
  readonly rgb?: Rgb;
  readonly lab?: Lab;
  readonly discontinued: boolean;
  readonly notSolid: boolean;
  readonly codeKind: ShadeCodeKind;
}

export interface YarnLine {
  readonly id: string;
  readonly brand: string;
  readonly line: string;
  /** Brand, a blank, line. */
  readonly fullName: string;
  readonly weight: YarnWeight;
  readonly yards?: number;
  readonly grams?: number;
  readonly shades: readonly YarnShade[];
  /** Shades not discontinued. */
  readonly currentCount: number;
  /** The only shades offered for colour matching: with a colour, current and solid. */
  readonly matchable: readonly YarnShade[];
  readonly checkedOn?: string;
  readonly source: YarnSource;
}

export interface YarnLibraryStats {
  readonly lines: number;
  /** Sum of the lines' `currentCount`. */
  readonly currentShades: number;
}

export interface YarnLibrary {
  /** Table order. */
  readonly lines: readonly YarnLine[];
  findLine(id: string): YarnLine | undefined;
  findShade(lineId: string, code: unknown): YarnShade | undefined;
  readonly stats: YarnLibraryStats;
}
