import type { OutlineCommand } from "../../base/outline";
import type { Rgb } from "../../base/vocabulary";

// Print's drawing code takes its colour type from here, with the rest of the surface.
export type { Rgb };

/** A rectangle in page space: top-left corner, width and height, in points. */
export interface Box {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

/** The four print fonts by key. */
export type FontKey = "sans" | "sansBold" | "mono" | "monoBold";

/**
 * One absolute drawing command of a symbol outline, in the symbol's own
 * 100-unit box with y downwards; symbols have no quadratic pieces.
 */
export type PathCommand = Exclude<OutlineCommand, { readonly c: "Q" }>;

/**
 * The drawing interface every print page is painted through. Coordinates are
 * points in page space: origin at the top-left corner, y growing downwards;
 * text positions are baselines. Every operation is synchronous and draws over
 * what is there; degenerate input (empty rectangles, too few points, empty
 * text, too short picture bytes) draws nothing.
 */
export interface PrintTarget {
  fillRect(x: number, y: number, w: number, h: number, rgb: Rgb, alpha?: number): void;
  strokeRect(x: number, y: number, w: number, h: number, rgb: Rgb, lineWidth: number): void;
  /** Solid when `dash` is missing or empty. */
  line(x1: number, y1: number, x2: number, y2: number, rgb: Rgb, width: number, dash?: readonly number[]): void;
  /** `points` is the flat list x0, y0, x1, y1, ...; the polygon is closed and filled. */
  polygon(points: readonly number[], rgb: Rgb, alpha?: number): void;
  /** One glyph per code point, advancing by the glyph's width: no kerning, no ligatures. */
  text(text: string, x: number, y: number, fontKey: FontKey, size: number, rgb: Rgb): void;
  /** The built-in chart symbol with that index, filled even-odd into the square (x, y, size, size). */
  symbol(symbolIndex: number, x: number, y: number, size: number, rgb: Rgb): void;
  /** One pixel per cell (`cols` x `rows` x 3 bytes), stretched without smoothing. */
  cellsImage(x: number, y: number, w: number, h: number, cols: number, rows: number, rgb: Uint8Array): void;
  /** An RGBA picture of `pixelWidth` x `pixelHeight`, drawn into the rectangle. */
  image(
    x: number,
    y: number,
    w: number,
    h: number,
    pixelWidth: number,
    pixelHeight: number,
    rgba: Uint8Array,
    alpha?: number,
  ): void;
  /** Invisible, selectable text; only some targets have it, so callers check first. */
  hiddenText?(text: string, x: number, y: number, size: number): void;
  /**
   * Paints a part that differs between the copies of one document (a buyer
   * copy's mark) with the value of the copy being made. A target that writes
   * many copies from one painting keeps `paint` and runs it again for every
   * copy; only some targets have it, and without it the caller paints its
   * own value at once. A part draws lines, rectangles without opacity, text
   * and hidden text, and leaves the colours and line style it set the same
   * for every copy.
   */
  copyPart?(paint: CopyPartPaint): void;
}

/** Paints a part of a page for one copy's value (for print's own parts, a `PrintBuyerMark`). */
export type CopyPartPaint = (copy: unknown) => void;
