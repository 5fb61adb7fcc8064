/**
 * The first half of a conversion, on cells: sampling, keep-details
 * protection, the line colour, transparency, Oklab values, background
 * removal, the lasso and the letterbox bands.
 */
import { OklabCache, LINEAR, cellOklab, linearToOklabInto } from "../color/oklab";
import { isValidLasso, lassoOutsideCells } from "../masks/lasso";
import { maskCells } from "../masks/mask";
import { findCatchlights, sharpenCells, smoothCells } from "../masks/keep-cells";
import { normaliseKeepSettings, type KeepDetailsSettings } from "../masks/keep-details";
import { subjectBackgroundCells } from "../masks/subject";
import { placeInGrid, type NormalCrop } from "../picture/geometry";
import { sampleArea, sampleNearest } from "../picture/sample";
import { flagsWhere, type PixelRect, type Place, type RgbaPicture } from "../types";
import { borderColor, colorBackgroundCells } from "./background";
import type { PixelPasses } from "./bands";
import { detectLineColor, forceLineCells, paintLineCells } from "./line-color";
import { relay, type ConversionSteps } from "./progress";
import { defaultConversionSettings, type ConversionSettings } from "./settings";

/** The cells of a conversion in progress; arrays are replaced when the grid is widened to the chart. */
export interface CellWork {
  cols: number;
  rows: number;
  /** Three sRGB bytes per cell. */
  colors: Uint8Array;
  alpha: Uint8Array;
  /** Three Oklab floats per cell. */
  lab: Float32Array;
  opaque: Uint8Array;
  protectedCells: Uint8Array;
  lineForced: Uint8Array;
  /** Letterbox band cells that stay in the chart (no background removal). */
  band: Uint8Array;
  bandColor: { r: number; g: number; b: number } | null;
  transparentCells: number;
  backgroundCells: number;
  catchlights: number;
  catchlightCells: number[];
  keepSettings: KeepDetailsSettings | null;
  /** Extra confetti size of the keep-details simplify level. */
  extraCleanup: number;
}

export interface ConversionInput {
  readonly picture: RgbaPicture;
  readonly settings: ConversionSettings;
  readonly photo: boolean;
  /** The settings' crop as the conversion's entry made it, and its pixel rectangle on `picture`. */
  readonly crop: NormalCrop;
  readonly rect: PixelRect;
  /** The letterbox place when it leaves bands. */
  readonly place: Place | null;
  readonly lassoOn: boolean;
  readonly cache: OklabCache;
}

/**
 * Steps 3 to 9: the picture sampled into cells with their protection, line
 * colour, opacity and Oklab values; `passes`, when given, are the pixel
 * passes of this picture and these settings worked out ahead.
 */
export function* sampleCells(input: ConversionInput, passes?: PixelPasses): ConversionSteps<CellWork> {
  const { picture, settings: s, photo, crop, rect, place } = input;
  const cols = place ? place.cols : s.cols;
  const rows = place ? place.rows : s.rows;
  const n = cols * rows;
  yield { stage: "sample", fraction: 0 };
  const grid = passes
    ? passes.grid
    : photo
      ? yield* relay(sampleArea(picture, rect, cols, rows), "sample", () => 0.1)
      : sampleNearest(picture, rect, cols, rows);
  const colors = grid.rgb;
  const keep = photo && s.keepDetails ? s.keepDetails : null;
  const protectedCells = keep ? maskCells(keep.mask, crop, cols, rows, 0.4) : new Uint8Array(n);

  let lineForced: Uint8Array = new Uint8Array(n);
  if (passes?.line) {
    const { rgb, forced } = passes.line;
    lineForced = flagsWhere(n, (i) => forced[i] && !protectedCells[i]);
    paintLineCells(colors, lineForced, rgb);
  } else if (photo && s.closeLines !== false && !passes) {
    const line = yield* relay(detectLineColor(picture, rect, cols, rows), "sample", () => 0.2);
    if (line)
      lineForced = yield* relay(
        forceLineCells(picture, rect, cols, rows, line, colors, protectedCells),
        "sample",
        () => 0.2,
      );
  }
  yield { stage: "sample", fraction: 0.25 };

  const opaque = flagsWhere(n, (i) => grid.alpha[i] >= 128);
  let transparentCells = 0;
  for (let i = 0; i < n; i++) if (!opaque[i]) transparentCells++;

  const work: CellWork = {
    cols,
    rows,
    colors,
    alpha: grid.alpha,
    lab: new Float32Array(0),
    opaque,
    protectedCells,
    lineForced,
    band: new Uint8Array(n),
    bandColor: null,
    transparentCells,
    backgroundCells: 0,
    catchlights: 0,
    catchlightCells: [],
    keepSettings: null,
    extraCleanup: 0,
  };
  if (keep) keepDetails(work, input);
  work.lab = yield* relay(cellOklab(colors, input.cache), "sample", () => 0.27);
  yield { stage: "sample", fraction: 0.27 };
  return work;
}

/** Step 8: sharpen the protected cells, simplify the rest, give eye highlights their own cells. */
function keepDetails(work: CellWork, input: ConversionInput): void {
  const keep = input.settings.keepDetails!;
  const settings = normaliseKeepSettings(keep.settings);
  const levels = settings.simplifyCleanup.length;
  const level = Number.isFinite(keep.simplify) ? Math.min(levels - 1, Math.max(0, Math.round(keep.simplify))) : 0;
  const { colors, opaque, protectedCells, cols, rows } = work;
  sharpenCells(colors, opaque, protectedCells, cols, rows, settings.sharpen);
  smoothCells(colors, opaque, protectedCells, cols, rows, settings.simplifySmooth[level]);
  for (const { cell, rgb } of findCatchlights(
    input.picture,
    input.crop,
    cols,
    rows,
    keep.eyes,
    settings.catchlightMinCells,
  )) {
    if (!opaque[cell]) continue;
    colors.set([rgb.r, rgb.g, rgb.b], cell * 3);
    protectedCells[cell] = 1;
    work.lineForced[cell] = 0;
    work.catchlightCells.push(cell);
  }
  work.catchlights = work.catchlightCells.length;
  work.keepSettings = settings;
  work.extraCleanup = settings.simplifyCleanup[level];
}

/** Steps 10 to 12: background removal, the lasso, and the letterbox bands around a placed picture. */
export function removeBackground(work: CellWork, input: ConversionInput): void {
  const { settings: s, crop } = input;
  const { cols, rows, opaque } = work;
  const takeAway = (flags: Uint8Array) => {
    for (let i = 0; i < flags.length; i++) {
      if (flags[i] && opaque[i]) {
        opaque[i] = 0;
        work.backgroundCells++;
      }
    }
  };
  if (s.removeBackground) {
    if (s.backgroundMethod === "subject") {
      if (s.subjectMask)
        takeAway(
          subjectBackgroundCells(s.subjectMask, crop, cols, rows, opaque, { threshold: s.subjectThreshold ?? 0.5 }),
        );
    } else {
      takeAway(
        colorBackgroundCells(
          work.colors,
          work.lab,
          opaque,
          cols,
          rows,
          s.backgroundTolerance ?? defaultConversionSettings.backgroundTolerance,
        ),
      );
    }
  }
  if (input.lassoOn) takeAway(lassoOutsideCells(s.lasso, crop, cols, rows));
  if (input.place) widenToChart(work, input);
}

function widenToChart(work: CellWork, input: ConversionInput): void {
  const { settings: s, place } = input;
  const p = place!;
  const bandColor = borderColor(work.colors, work.opaque, work.cols, work.rows) ??
    borderColor(
      work.colors,
      flagsWhere(work.alpha.length, (i) => work.alpha[i] >= 128),
      work.cols,
      work.rows,
    ) ?? { r: 255, g: 255, b: 255 };
  const { cols, rows } = s;
  work.colors = placeInGrid(work.colors, p, cols, rows, 3);
  work.alpha = placeInGrid(work.alpha, p, cols, rows);
  work.lab = placeInGrid(work.lab, p, cols, rows, 3);
  work.opaque = placeInGrid(work.opaque, p, cols, rows);
  work.protectedCells = placeInGrid(work.protectedCells, p, cols, rows);
  work.lineForced = placeInGrid(work.lineForced, p, cols, rows);
  work.catchlightCells = work.catchlightCells.map((cell) => {
    const row = Math.floor(cell / work.cols);
    return (p.row + row) * cols + p.col + (cell - row * work.cols);
  });
  work.cols = cols;
  work.rows = rows;
  work.band = new Uint8Array(cols * rows);
  work.bandColor = bandColor;
  const removal = !!s.removeBackground || input.lassoOn;
  const bandLab = new Float32Array(3);
  linearToOklabInto(LINEAR[bandColor.r], LINEAR[bandColor.g], LINEAR[bandColor.b], bandLab, 0);
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      if (row >= p.row && row < p.row + p.rows && col >= p.col && col < p.col + p.cols) continue;
      const i = row * cols + col;
      work.colors.set([bandColor.r, bandColor.g, bandColor.b], i * 3);
      work.alpha[i] = 255;
      work.lab.set(bandLab, i * 3);
      if (removal) {
        work.backgroundCells++;
      } else {
        work.opaque[i] = 1;
        work.band[i] = 1;
      }
    }
  }
}

/** Whether a settings record's lasso takes part (a valid outline). */
export const lassoIsOn = (s: ConversionSettings): boolean => isValidLasso(s.lasso);
