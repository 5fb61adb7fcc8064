/**
 * The one form a photo conversion's settings take from the screen to the
 * engine (`EngineRunSettings`), and the one the engine answers with every
 * result (`PhotoImportSettings`): what it ran, its own defaults filled in
 * and its limits applied. A chart made from the result keeps the latter, so
 * the record always describes the conversion the chart shows.
 */
import type { Rgb } from "../../base/vocabulary";
import { ditherStrengthOf } from "../convert/assign";
import type { ColorCatalog } from "../convert/catalog";
import {
  defaultConversionSettings,
  type ConversionMode,
  type ConversionSettings,
  type LineSettings,
} from "../convert/settings";
import { isValidLasso, roundLasso } from "../masks/lasso";
import type { KeepDetailsRecord, KeepDetailsSettings } from "../masks/keep-details";
import { clockwiseTurns, normaliseCrop, placeApplies } from "../picture/geometry";
import { toneLevel } from "../picture/tone";
import type { Crop, Place, Point } from "../types";

/** How a picture fills a chart of another shape: kept in proportion (letterboxed at the run's `place`) or stretched over the whole chart. */
export type PhotoFit = "keep" | "stretch";

/**
 * A conversion as the engine runs it: the settings plus the picture's turn
 * and the masks named by the ids they were stored under, which the core
 * puts in place before converting.
 */
export interface EngineRunSettings extends ConversionSettings {
  /** Clockwise quarter turns of the loaded picture. */
  readonly rotation?: number;
  /** The fit chosen for a picture whose shape is not the chart's; the picture is letterboxed only at `place`. */
  readonly fit?: PhotoFit;
  readonly subjectMaskId?: number | null;
  /** The subject mask is the thing the user picked ("Just one thing"), recorded with the chart. */
  readonly picked?: boolean;
  readonly keepDetailsId?: number | null;
  readonly keepSimplify?: number;
  readonly keepSettings?: Partial<KeepDetailsSettings> | null;
  readonly edgeMaskId?: number | null;
  /** Enlarge a small picture before sampling (photo mode). */
  readonly preEnlarge?: boolean;
}

/**
 * The record a chart made from a photo keeps of the conversion that made
 * it, its fields in their stored order (files written before the engine
 * answered it hold the same fields). Crop fractions and outline points are
 * rounded to 4 decimals.
 */
export interface PhotoImportSettings {
  readonly version: 1;
  /** -100..100. */
  readonly brightness: number;
  readonly contrast: number;
  /** Made in portrait mode: the smoothing detail (0..100) and what became of the background. */
  readonly portrait?: { readonly detail: number; readonly background: PortraitBackground };
  /** Clockwise quarter turns, 0..3. */
  readonly rotation: number;
  /** Fractions of the turned picture, inside it. */
  readonly crop: Crop;
  /** Where the picture landed when it was letterboxed. */
  readonly place?: Place;
  /** Present when the chart's shape was its own and the picture's was not. */
  readonly fit?: PhotoFit;
  readonly cols: number;
  readonly rows: number;
  readonly maxColors: number;
  readonly mode: ConversionMode;
  /** Only ever on in photo mode. */
  readonly dither: boolean;
  /** 0..1. */
  readonly ditherStrength: number;
  readonly removeBackground: boolean;
  readonly backgroundTolerance: number;
  /** Largest stray patch merged away; 0 outside photo mode, where no patch is merged. */
  readonly cleanup: number;
  /** The catalogue the colours were snapped to, when there was one. */
  readonly catalogId?: string;
  /** The yarn lines whose shades that catalogue held, when it was a yarn catalogue. */
  readonly yarnLineIds?: readonly string[];
  /** Present (true) when the user picked the one thing the chart shows. */
  readonly picked?: true;
  /** Lines mode: how the lines were drawn, the detail 0..1 and the line colour as drawn. */
  readonly lines?: {
    readonly thickness: 1 | 2 | 3;
    readonly detail: number;
    readonly cleanTiny: boolean;
    readonly closeGaps: boolean;
    readonly subjectEdge: boolean;
    readonly color: Rgb;
  };
  /** The colour that took the removed or cut-out background (or, in lines mode, every cell off the lines). */
  readonly backgroundFill?: Rgb;
  /** The outline the picture was cut out by. */
  readonly lasso?: readonly Point[];
  /** Keep details was on: what was protected, and the fingerprint of the protected cells as made. */
  readonly keepDetails?: KeepDetailsRecord;
}

/** What portrait mode did with the background: kept, softened around the subject, or replaced by a plain colour. */
export type PortraitBackground = "keep" | "soften" | "plain";

/** The line settings as run, the conversion's own defaults filled in. */
function linesRecord(lines: LineSettings): NonNullable<PhotoImportSettings["lines"]> {
  const { r, g, b } = lines.color;
  return {
    thickness: lines.thickness ?? 1,
    detail: lines.detail ?? 0.5,
    cleanTiny: lines.cleanTiny ?? true,
    closeGaps: lines.closeGaps ?? true,
    subjectEdge: lines.subjectEdge ?? false,
    color: { r, g, b },
  };
}

/** The catalogue's id and, for yarn, its lines in the order their shades come. */
function catalogRecord(catalog: ColorCatalog): Pick<PhotoImportSettings, "catalogId" | "yarnLineIds"> {
  if (catalog.kind !== "yarn") return { catalogId: catalog.id };
  const lines = [...new Set(catalog.colors.map((shade) => shade.source?.catalogId ?? catalog.id))];
  return { catalogId: catalog.id, yarnLineIds: lines };
}

const r4 = (v: number): number => Math.round(v * 10_000) / 10_000;

/**
 * What a run of these settings ran, by the rules the conversion itself goes
 * by: absent settings take the conversion's defaults, brightness and
 * contrast their limits, the turn its quarter, the crop its place inside the
 * picture (the crop as the run made it; one sent from elsewhere is made
 * here); a place covering the whole chart, an outline too small to cut by,
 * and a fill colour without removal, an outline or lines mode are not used;
 * dithering and the stray-patch clean-up happen only in photo mode.
 */
export function ranSettings(run: EngineRunSettings): PhotoImportSettings {
  const d = defaultConversionSettings;
  const mode = run.mode ?? d.mode;
  const photo = mode === "photo";
  const crop = normaliseCrop(run.crop);
  const removeBackground = run.removeBackground ?? d.removeBackground;
  const lasso = isValidLasso(run.lasso) ? run.lasso : null;
  const fill = run.backgroundFill && (mode === "lines" || removeBackground || lasso) ? run.backgroundFill : null;
  return {
    version: 1,
    brightness: toneLevel(run.brightness),
    contrast: toneLevel(run.contrast),
    ...(run.portrait && {
      portrait: {
        detail: Math.min(100, Math.max(0, run.portrait.detail)),
        background: run.portrait.softenBackground ? "soften" : removeBackground ? "plain" : "keep",
      },
    }),
    rotation: clockwiseTurns(run.rotation ?? 0),
    crop: { x: r4(crop.x), y: r4(crop.y), width: r4(crop.width), height: r4(crop.height) },
    ...(placeApplies(run.place, run.cols, run.rows) && {
      place: { col: run.place.col, row: run.place.row, cols: run.place.cols, rows: run.place.rows },
    }),
    ...(run.fit && { fit: run.fit }),
    cols: run.cols,
    rows: run.rows,
    maxColors: run.maxColors ?? d.maxColors,
    mode,
    dither: photo && (run.dither ?? d.dither),
    ditherStrength: ditherStrengthOf(run.ditherStrength ?? d.ditherStrength),
    removeBackground,
    backgroundTolerance: run.backgroundTolerance ?? d.backgroundTolerance,
    cleanup: photo ? (run.cleanup ?? d.cleanup) : 0,
    ...(run.catalog && mode !== "lines" && catalogRecord(run.catalog)),
    ...(run.picked && removeBackground && { picked: true as const }),
    ...(mode === "lines" && run.lines && { lines: linesRecord(run.lines) }),
    ...(fill && { backgroundFill: { r: fill.r, g: fill.g, b: fill.b } }),
    ...(lasso && { lasso: roundLasso(lasso) }),
  };
}
