/** Per-craft starting values of the art path (clip art and pasted pictures). */
import type { Craft } from "../../base/vocabulary";
import { cellAspectFor, defaultGaugeByCraft, isCraft, type Gauge } from "../../document";
import { PhotoInputError } from "../errors";

export interface CraftArtDefaults {
  readonly widthCells: number;
  readonly maxColors: number;
  readonly cleanup: number;
  readonly mode: "auto";
  /** Crafts worked with a limited number of colours per row. */
  readonly maxColorsPerRow?: number;
}

const row = (
  widthCells: number,
  maxColors: number,
  cleanup: number,
  extra: { maxColorsPerRow?: number } = {},
): CraftArtDefaults => Object.freeze({ widthCells, maxColors, cleanup, mode: "auto" as const, ...extra });

export const CRAFT_ART_DEFAULTS: Readonly<Record<Craft, CraftArtDefaults>> = Object.freeze({
  crossStitch: row(40, 8, 1),
  c2c: row(40, 5, 2),
  graphghan: row(40, 6, 2),
  tapestry: row(30, 4, 2),
  mosaicOverlay: row(40, 2, 2),
  mosaicInset: row(40, 2, 2),
  filet: row(30, 1, 1),
  tunisian: row(40, 6, 2),
  grannyPixel: row(16, 6, 1),
  knitStranded: row(32, 4, 2, { maxColorsPerRow: 2 }),
  knitIntarsia: row(40, 6, 2),
  diamondPainting: row(60, 12, 1),
  beadLoom: row(30, 8, 1),
  beadPeyote: row(30, 8, 1),
  beadBrick: row(30, 8, 1),
  weaving: row(30, 4, 2),
});

/** The craft's row plus its cell aspect (width over height) from the gauge or the craft's default gauge. */
export function artDefaults(craft: Craft, gauge?: Gauge): CraftArtDefaults & { readonly cellAspect: number } {
  if (!isCraft(craft)) throw new PhotoInputError("art", `Unknown craft "${String(craft)}".`);
  return { ...CRAFT_ART_DEFAULTS[craft], cellAspect: cellAspectFor(craft, gauge ?? defaultGaugeByCraft(craft)) };
}
