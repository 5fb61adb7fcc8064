/**
 * The prepared cells of the last conversion of a picture, kept by the caller
 * that converts the same picture again and again (the photo engine while the
 * user moves sliders). The tone step, the area sampling and the line colour
 * read every pixel, and the background removal and the edge pass work on
 * those cells; none of them depends on the colour count, dithering, confetti
 * clean-up, catalogue or recommendation, so a conversion that changes only
 * those starts from the kept cells instead of the pixels. The answer is the
 * chart the pixels give: the memo hands out copies, since the later steps
 * write their arrays.
 */
import type { EdgeCleanSettings } from "../cleanup/edge-settings";
import type { PictureMask, RgbaPicture } from "../types";
import type { CellWork } from "./cells-stage";
import type { ConversionSettings } from "./settings";

/** What step 13 left: the edge settings (null when the edge pass is off), the cells it changed and the colours the palette is built from. */
export interface EdgeCleaned {
  readonly settings: EdgeCleanSettings | null;
  readonly count: number;
  readonly changed: Uint8Array;
  readonly paletteColors: Uint8Array;
  readonly paletteLab: Float32Array;
}

/** The toned picture the cells came from, the cells after background removal and the edge pass, and what that pass left. */
export interface PreparedCells {
  readonly picture: RgbaPicture;
  readonly work: CellWork;
  readonly edge: EdgeCleaned;
}

/**
 * What the preparing steps read from the settings, as text (the subject mask
 * is matched by identity beside it); null when the cells cannot be kept
 * (keep-details masks are matched by their contents, which a key of settings
 * does not hold).
 */
export function preparedKey(s: ConversionSettings): string | null {
  if (s.keepDetails) return null;
  return JSON.stringify([
    s.mode ?? "photo",
    s.crop ?? null,
    s.place ?? null,
    s.cols,
    s.rows,
    s.closeLines !== false,
    s.brightness ?? 0,
    s.contrast ?? 0,
    !!s.removeBackground,
    s.backgroundMethod ?? null,
    s.backgroundTolerance ?? null,
    s.subjectThreshold ?? null,
    s.lasso ?? null,
    s.cleanEdges ?? null,
  ]);
}

function copyOf({ picture, work: w, edge: e }: PreparedCells): PreparedCells {
  const work: CellWork = {
    ...w,
    colors: w.colors.slice(),
    alpha: w.alpha.slice(),
    lab: w.lab.slice(),
    opaque: w.opaque.slice(),
    protectedCells: w.protectedCells.slice(),
    lineForced: w.lineForced.slice(),
    band: w.band.slice(),
    catchlightCells: [...w.catchlightCells],
  };
  // Without the edge pass the palette is built from the cell colours themselves.
  const edge: EdgeCleaned = {
    ...e,
    changed: e.changed.slice(),
    paletteColors: e.paletteColors === w.colors ? work.colors : e.paletteColors.slice(),
    paletteLab: e.paletteLab === w.lab ? work.lab : e.paletteLab.slice(),
  };
  return { picture, work, edge };
}

/**
 * One picture's prepared cells for one key. The owner clears it whenever the
 * pixels of a picture it converts may have changed in place; a different
 * picture or subject mask object, or another key, is simply a miss.
 */
export class PreparedCellsMemo {
  private kept: { source: RgbaPicture; mask: PictureMask | null; key: string; cells: PreparedCells } | null = null;

  /** Whether cells are kept for this source picture and these settings. */
  holds(source: RgbaPicture, s: ConversionSettings): boolean {
    const kept = this.kept;
    return !!kept && kept.source === source && kept.mask === (s.subjectMask ?? null) && kept.key === preparedKey(s);
  }

  /** A copy of the cells kept for this source picture and these settings, or null. */
  take(source: RgbaPicture, s: ConversionSettings): PreparedCells | null {
    return this.holds(source, s) ? copyOf(this.kept!.cells) : null;
  }

  /** Keeps a copy of the cells prepared from `source` with these settings (nothing when they cannot be kept). */
  keep(source: RgbaPicture, s: ConversionSettings, cells: PreparedCells): void {
    const key = preparedKey(s);
    this.kept = key === null ? null : { source, mask: s.subjectMask ?? null, key, cells: copyOf(cells) };
  }

  clear(): void {
    this.kept = null;
  }
}
