import type { Rgb } from "./target";

/** The ink colours of print pages. */
export const INK_COLORS = {
  /** Titles, values, body text. */
  ink: { r: 28, g: 25, b: 22 },
  /** Head name, page number, copyright, labels, tags, buyer line. */
  secondary: { r: 96, g: 90, b: 84 },
  /** Rules of head and foot. */
  rule: { r: 200, g: 196, b: 190 },
  minorGrid: { r: 160, g: 160, b: 160 },
  /** Minor grid over colour cells on filled chart pages, 0.6 wide. */
  minorGridOnColor: { r: 238, g: 238, b: 238 },
  /** Major grid lines, band edges, chart border, no-stitch cell edge. */
  major: { r: 34, g: 34, b: 34 },
  overlapShade: { r: 90, g: 90, b: 90 },
  noStitchFill: { r: 228, g: 228, b: 228 },
  hatch: { r: 138, g: 138, b: 138 },
  white: { r: 255, g: 255, b: 255 },
  black: { r: 0, g: 0, b: 0 },
} as const satisfies Record<string, Rgb>;

export const OVERLAP_SHADE_ALPHA = 0.22;

/** The frame of every page, in points. */
export const PAGE_FRAME_LAYOUT = {
  headTextSize: 8.5,
  headRule: 14,
  contentTop: 26,
  footRule: 13,
  footTextSize: 6.5,
  contentBottom: 22,
} as const;

export const NOTICE_LAYOUT = { size: 6.5, leading: 8, gap: 3, maxLines: 2 } as const;
export const BUYER_MARK_BAND_LAYOUT = { height: 11, size: 6.5 } as const;
export const PAGE_HEADING_LAYOUT = { titleSize: 16, titleFont: "sansBold", tagSize: 7, tagFont: "mono" } as const;

/** The words before a buyer copy's token in the hidden text of every page. */
export const BUYER_MARK_HIDDEN_PREFIX = "Marrowlace buyer mark: ";
