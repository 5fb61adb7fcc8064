import type { Craft } from "../../base/vocabulary";

export type Paper = "letter" | "a4";
export type Orientation = "portrait" | "landscape";
export type Margin = "narrow" | "normal" | "wide";

/** Points per millimetre: print geometry is in PDF points, 1/72 inch. */
export const MM_TO_PT = 72 / 25.4;

/** Portrait paper sizes in points. */
export const PAPER_SIZES: Readonly<Record<Paper, { readonly width: number; readonly height: number }>> = {
  letter: { width: 612, height: 792 },
  a4: { width: 595.2756, height: 841.8898 },
};

/** The page margin on all four sides, in points. */
export const MARGINS: Readonly<Record<Margin, number>> = { narrow: 18, normal: 36, wide: 54 };

/** Printed cell sides in millimetres. */
export const CELL_MM_PRESETS = { small: 2.5, medium: 3.6, large: 6.35, extraLarge: 8.47 } as const;

export const PRINT_LIMITS = {
  cellMm: { min: 1.5, max: 25.4 },
  colsPerPage: { min: 5, max: 300 },
  overlap: { min: 0, max: 10 },
  /** A custom cell size is picked as cells per inch, in steps of 0.5. */
  cellsPerInch: { min: 1, max: 10, step: 0.5 },
} as const;

/** Regions whose paper is letter; every other region, and none, prints on A4. */
const LETTER_REGIONS = new Set(["US", "CA", "MX", "PH", "CL", "CO", "VE", "CR", "GT", "SV", "NI", "PA", "DO", "PR"]);

/** Crafts whose charts print with small cells by default. */
const SMALL_CELL_CRAFTS: ReadonlySet<Craft> = new Set([
  "crossStitch",
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
]);

/**
 * The paper a locale prints on: its likely region ("en" is the United
 * States) decides; a locale that cannot be read has no region, so A4.
 */
export function defaultPaper(locale: string): Paper {
  let region: string | undefined;
  try {
    region = new Intl.Locale(locale).maximize().region;
  } catch {
    region = undefined;
  }
  return region !== undefined && LETTER_REGIONS.has(region) ? "letter" : "a4";
}

export function defaultCellMm(craft: Craft): number {
  return SMALL_CELL_CRAFTS.has(craft) ? CELL_MM_PRESETS.small : CELL_MM_PRESETS.medium;
}

/** The page size in points: the paper's, with the sides swapped for landscape. */
export function pageSize(settings: { readonly paper: Paper; readonly orientation: Orientation }): {
  width: number;
  height: number;
} {
  const { width, height } = PAPER_SIZES[settings.paper];
  return settings.orientation === "landscape" ? { width: height, height: width } : { width, height };
}
