/**
 * The sampled cells of the last conversion of a picture, kept by the caller
 * that converts the same picture again and again (the photo engine while the
 * user moves sliders). The tone step, the area sampling and the line colour
 * read every pixel; none of them depends on the colour count, dithering,
 * clean-up, background removal or catalogue, so a conversion that changes
 * only those starts from the kept cells instead of the pixels. The answer is
 * the same cells the pixels give: the memo hands out copies, since the later
 * steps write their arrays.
 */
import type { RgbaPicture } from "../types";
import type { CellWork } from "./cells-stage";
import type { ConversionSettings } from "./settings";

/** The toned picture the cells came from, and the cells. */
export interface SampledCells {
  readonly picture: RgbaPicture;
  readonly work: CellWork;
}

/**
 * What the sampling steps read from the settings, as text; null when the
 * cells cannot be kept (keep-details masks are matched by their contents,
 * which a key of settings does not hold).
 */
export function sampledKey(s: ConversionSettings): string | null {
  if (s.keepDetails) return null;
  const { mode, crop, place, cols, rows, closeLines, brightness, contrast } = s;
  return JSON.stringify([mode ?? "photo", crop ?? null, place ?? null, cols, rows, closeLines !== false, brightness ?? 0, contrast ?? 0]);
}

const copyWork = (w: CellWork): CellWork => ({
  ...w,
  colors: w.colors.slice(),
  alpha: w.alpha.slice(),
  lab: w.lab.slice(),
  opaque: w.opaque.slice(),
  protectedCells: w.protectedCells.slice(),
  lineForced: w.lineForced.slice(),
  band: w.band.slice(),
  catchlightCells: [...w.catchlightCells],
});

/**
 * One picture's sampled cells for one key. The owner clears it whenever the
 * pixels of a picture it converts may have changed in place; a different
 * picture object or key is simply a miss.
 */
export class SampledCellsMemo {
  private kept: { source: RgbaPicture; key: string; picture: RgbaPicture; work: CellWork } | null = null;

  /** A copy of the cells kept for this source picture and key, or null. */
  take(source: RgbaPicture, key: string): SampledCells | null {
    const kept = this.kept;
    if (!kept || kept.source !== source || kept.key !== key) return null;
    return { picture: kept.picture, work: copyWork(kept.work) };
  }

  /** Keeps a copy of the cells sampled from `source` (toned into `picture`) under `key`. */
  keep(source: RgbaPicture, key: string, sampled: SampledCells): void {
    this.kept = { source, key, picture: sampled.picture, work: copyWork(sampled.work) };
  }

  clear(): void {
    this.kept = null;
  }
}
