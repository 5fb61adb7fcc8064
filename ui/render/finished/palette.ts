// The palette as the finished look reads it: a colour per key, the banded
// colours of variegated yarn, and the chart's dominant colour.
import type { Rgb } from "../../base/vocabulary";
import type { RenderSource } from "../source/types";

export const packRgb = (c: Rgb): number => (c.r << 16) | (c.g << 8) | c.b;

export class FinishedPalette {
  private readonly colours: (Rgb | undefined)[] = [];
  private readonly bands: (readonly Rgb[] | undefined)[] = [];
  private dominant: Rgb | null | undefined;

  constructor(private readonly source: RenderSource) {
    for (const entry of source.palette) {
      if (!(Number.isInteger(entry.key) && entry.key > 0 && entry.key < 65536)) continue;
      this.colours[entry.key] = entry.rgb;
      if (entry.variegated && entry.variegated.length > 0) this.bands[entry.key] = entry.variegated;
    }
  }

  /**
   * The colour a cell shows: none for an empty cell or a key the palette does
   * not hold; variegated yarn changes colour along the diagonals.
   */
  colourOf(key: number, col: number, row: number): Rgb | null {
    if (key === 0) return null;
    const bands = this.bands[key];
    if (bands) return bands[(col + row) % bands.length];
    return this.colours[key] ?? null;
  }

  isVariegated(key: number): boolean {
    return this.bands[key] !== undefined;
  }

  colourAt(col: number, row: number): Rgb | null {
    const { cols } = this.source.grid;
    return this.colourOf(this.source.cells[row * cols + col] ?? 0, col, row);
  }

  /** The colour of the key with the most cells among those with a colour (ties to the smaller key); computed once until forgotten. */
  dominantColour(): Rgb | null {
    if (this.dominant === undefined) {
      const counts = new Uint32Array(65536);
      for (const key of this.source.cells) counts[key]++;
      let best = 0;
      let most = 0;
      for (let key = 1; key < counts.length; key++) {
        if (counts[key] > most && this.colours[key]) {
          best = key;
          most = counts[key];
        }
      }
      this.dominant = best === 0 ? null : (this.colours[best] ?? null);
    }
    return this.dominant;
  }

  forgetDominant(): void {
    this.dominant = undefined;
  }
}
