// Whether a decoded picture may be small artwork (a logo or clip art) rather
// than a photograph, and so whether a run enlarges it first. Kept apart from
// the opening, which reaches the shell's intake, so that these choices
// load outside the web view too.
import { isSmallGraphic, type PictureAnalysis, type RgbaPicture } from "../../photo";

/** The longest side of a picture that may be small artwork (a logo or clip art) rather than a photograph. */
export const SMALL_ARTWORK_SIDE = 512;

/** The small-artwork copy of a decoded picture: its own copy (the engine may take the decoded bytes), or null for a larger picture. */
export function smallArtworkOf(picture: RgbaPicture): RgbaPicture | null {
  if (Math.max(picture.width, picture.height) > SMALL_ARTWORK_SIDE) return null;
  return { width: picture.width, height: picture.height, data: new Uint8ClampedArray(picture.data) };
}

/**
 * Whether a run enlarges the picture before sampling it: photographs are,
 * but not pixel art nor small flat-coloured artwork, whose hard edges the
 * enlarging would soften.
 */
export function enlargesFirst(
  opened: { readonly analysis: PictureAnalysis; readonly small: RgbaPicture | null },
  cols: number,
  rows: number,
  pixelArt = false,
): boolean {
  return !(
    pixelArt ||
    opened.analysis.looksLikePixelArt ||
    (opened.small !== null && isSmallGraphic(opened.small, cols, rows))
  );
}
