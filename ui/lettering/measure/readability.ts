import { readableMinimum, type FontMeasureFacts, type OutlineFont } from "../../fonts";
import { SQUARE_GEOMETRY, type Mask } from "../raster/geometry";
import { trim } from "../raster/frame";
import { outlineToCells } from "../raster/outline-cells";
import { countShapes, shapeDifference } from "../raster/shapes";
import { referenceShapes } from "../raster/threshold";

/** The characters whose cells must stay readable. */
export const READABILITY_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
/** The sizes in rows the test covers. */
export const READABILITY_SIZES = { min: 5, max: 24 } as const;

const UPRIGHT = { bold: false, letterSpacing: 0, lineSpacing: 0, align: "left", quarterTurns: 0, degrees: 0 } as const;

/** Why a size is not readable: the characters whose shapes break and the pairs that look alike. */
export interface SizeReading {
  readonly size: number;
  readonly broken: readonly string[];
  readonly lookalikes: readonly (readonly [string, string])[];
}

/** One capital or digit as lettering draws it at a size, trimmed to its cells. */
export interface LetterDrawing {
  readonly ch: string;
  readonly block: Mask;
}

/**
 * Draws every capital and digit the font has at one size as lettering
 * would (square cells, no stagger, automatic edges) and reads it: broken
 * when its shapes or holes differ from the same outline drawn finer, and
 * lookalikes when two characters give identical blocks (O and 0 excepted).
 * The letters drawn come back too, in the order of the characters.
 */
export function readLetters(font: OutlineFont, size: number): { reading: SizeReading; letters: LetterDrawing[] } {
  const broken: string[] = [];
  const lookalikes: [string, string][] = [];
  const blocks = new Map<string, string>();
  const letters: LetterDrawing[] = [];
  for (const ch of READABILITY_CHARACTERS) {
    if (!font.hasChar(ch)) continue;
    const drawn = outlineToCells(font, ch, { ...UPRIGHT, sizeRows: size }, "auto", SQUARE_GEOMETRY);
    if (drawn.layout.polygons.length === 0) continue;
    const reference = referenceShapes(drawn.layout.polygons, drawn.layout.size, SQUARE_GEOMETRY);
    if (shapeDifference(countShapes(drawn.mask, SQUARE_GEOMETRY), reference) !== 0) broken.push(ch);
    const block = trim(drawn.mask);
    letters.push({ ch, block });
    const key = `${block.cols}x${block.rows}:${block.cells.join("")}`;
    const twin = blocks.get(key);
    if (twin !== undefined && !(twin + ch === "O0" || twin + ch === "0O")) lookalikes.push([twin, ch]);
    else if (twin === undefined) blocks.set(key, ch);
  }
  return { reading: { size, broken, lookalikes }, letters };
}

/** Why a size is not readable, as `readLetters` reads it. */
export const readSize = (font: OutlineFont, size: number): SizeReading => readLetters(font, size).reading;

/** The readable minimum and whether the font has a pixel grid. */
export function measureOutlineFont(font: OutlineFont): FontMeasureFacts {
  const readable: boolean[] = [];
  for (let size = READABILITY_SIZES.min; size <= READABILITY_SIZES.max; size++) {
    const reading = readSize(font, size);
    readable.push(reading.broken.length === 0 && reading.lookalikes.length === 0);
  }
  return { minRows: readableMinimum(readable, READABILITY_SIZES.min), pixel: font.grid !== null };
}
