import type { Rgb } from "../../base/vocabulary";
import { isNearAnyColour, toCssHex } from "../source/color";
import { lutRgb, type PaletteLut } from "../source/palette-lut";
import type { RenderSource } from "../source/types";
import { diagonalCells } from "./diagonals";
import type { StartCorner } from "./types";

/** Answers kept before the cache starts over. */
const MAX_ANSWERS = 256;

/**
 * Whether a highlight drawn in the accent colour needs a contrasting outline:
 * only when the accent lies within the Lab distance of some colour around the
 * highlight (a black frame on black rows would vanish). Answers are cached
 * under the highlight's key, the cells version and the accent colour.
 */
export class AccentOutlines {
  private readonly answers = new Map<string, boolean>();

  clear(): void {
    this.answers.clear();
  }

  get size(): number {
    return this.answers.size;
  }

  needs(
    accent: Rgb | null,
    highlightKey: string,
    cellsVersion: number,
    deltaE: number,
    around: () => readonly Rgb[],
  ): boolean {
    if (!accent) return true;
    const key = `${highlightKey}|${cellsVersion}|${toCssHex(accent)}`;
    const known = this.answers.get(key);
    if (known !== undefined) return known;
    if (this.answers.size >= MAX_ANSWERS) this.answers.clear();
    const answer = isNearAnyColour(accent, around(), deltaE);
    this.answers.set(key, answer);
    return answer;
  }
}

/** The colours of a set of keys; empty cells show the backdrop. */
function colorsOf(keys: ReadonlySet<number>, lut: PaletteLut, backdrop: Rgb): Rgb[] {
  return [...keys].map((k) => (k === 0 ? backdrop : lutRgb(lut, k)));
}

/** Colours of rows row − 1 .. row + 1, the whole width or the span [from − 1, to + 1). */
export function colorsAroundRow(
  source: RenderSource,
  lut: PaletteLut,
  backdrop: Rgb,
  row: number,
  from?: number,
  to?: number,
): Rgb[] {
  const { cols, rows } = source.grid;
  const c0 = Math.max(0, from === undefined ? 0 : from - 1);
  const c1 = Math.min(cols, to === undefined ? cols : to + 1);
  const keys = new Set<number>();
  for (let r = Math.max(0, row - 1); r <= Math.min(rows - 1, row + 1); r++) {
    for (let c = c0; c < c1; c++) keys.add(source.cells[r * cols + c]);
  }
  return colorsOf(keys, lut, backdrop);
}

/** Colours of columns col − 1 .. col + 1. */
export function colorsAroundColumn(source: RenderSource, lut: PaletteLut, backdrop: Rgb, col: number): Rgb[] {
  const { cols, rows } = source.grid;
  const keys = new Set<number>();
  for (let c = Math.max(0, col - 1); c <= Math.min(cols - 1, col + 1); c++) {
    for (let r = 0; r < rows; r++) keys.add(source.cells[r * cols + c]);
  }
  return colorsOf(keys, lut, backdrop);
}

/** Colours of diagonals d − 1 .. d + 1 from a start corner. */
export function colorsAroundDiagonal(
  source: RenderSource,
  lut: PaletteLut,
  backdrop: Rgb,
  d: number,
  corner: StartCorner,
): Rgb[] {
  const { cols, rows } = source.grid;
  const keys = new Set<number>();
  for (let k = d - 1; k <= d + 1; k++) {
    for (const c of diagonalCells(k, cols, rows, corner)) keys.add(source.cells[c.row * cols + c.col]);
  }
  return colorsOf(keys, lut, backdrop);
}
