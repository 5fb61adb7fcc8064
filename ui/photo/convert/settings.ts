/** What a conversion is asked to do, its defaults and the checks made before any work. */
import type { Craft, Rgb } from "../../base/vocabulary";
import type { EdgeCleanSettings } from "../cleanup/edge-settings";
import { PhotoInputError } from "../errors";
import { checkMask } from "../masks/mask";
import { normaliseCrop, type NormalCrop } from "../picture/geometry";
import type { KeepDetails } from "../masks/keep-details";
import type { Crop, PictureMask, Place, Point } from "../types";
import type { ColorCatalog } from "./catalog";

export type ConversionMode = "photo" | "pixelArt" | "lines";
export type BackgroundMethod = "color" | "subject";

/** The line drawing of lines mode. */
export interface LineSettings {
  readonly edges: PictureMask | null;
  readonly color: Rgb;
  readonly thickness?: 1 | 2 | 3;
  readonly detail?: number;
  readonly cleanTiny?: boolean;
  readonly closeGaps?: boolean;
  readonly diagonals?: "connect" | "corner";
  readonly subjectEdge?: boolean;
}

/** What a portrait run asks for besides the conversion (the conversion itself ignores it; the engine runs its portrait branch). */
export interface PortraitSettings {
  /** 0..100; 100 is no smoothing. */
  readonly detail: number;
  /** Protect likely eyes and mouth while the keep-details mask is empty (default on). */
  readonly fallbackProtection?: boolean;
  /** Flatten the background outside the subject mask. */
  readonly softenBackground?: boolean;
  readonly subjectMaskId?: number | null;
  /** Also answer which cells tidying changed. */
  readonly showChanged?: boolean;
  /** Also answer the direct conversion of the unprocessed picture. */
  readonly compare?: boolean;
}

export interface ConversionSettings {
  readonly craft: Craft;
  /** The chart size. */
  readonly cols: number;
  readonly rows: number;
  /** Fractions of the picture; the whole picture when absent. */
  readonly crop?: Crop;
  readonly maxColors?: number;
  readonly mode?: ConversionMode;
  readonly dither?: boolean;
  readonly ditherStrength?: number;
  readonly removeBackground?: boolean;
  readonly backgroundMethod?: BackgroundMethod;
  /** Oklab distance × 100 within which cells count as the background colour. */
  readonly backgroundTolerance?: number;
  readonly subjectMask?: PictureMask | null;
  readonly subjectThreshold?: number;
  /** A closed outline of [x, y] fractions of the picture. */
  readonly lasso?: readonly Point[] | null;
  /** Where the picture lands when letterboxed. */
  readonly place?: Place | null;
  readonly backgroundFill?: Rgb | null;
  /** Largest stray patch merged away (0 = none). */
  readonly cleanup?: number;
  readonly catalog?: ColorCatalog | null;
  /** Detect a dark line colour and keep lines in it (default on). */
  readonly closeLines?: boolean;
  /** Edge clean-up: off, on with defaults, or own settings (default on). */
  readonly cleanEdges?: boolean | Partial<EdgeCleanSettings>;
  readonly brightness?: number;
  readonly contrast?: number;
  readonly keepDetails?: KeepDetails | null;
  readonly lines?: LineSettings | null;
  readonly portrait?: PortraitSettings | null;
}

/** What the conversion goes by for a setting left out (a run's record says the same). */
export const defaultConversionSettings = Object.freeze({
  maxColors: 12,
  mode: "photo" as ConversionMode,
  dither: false,
  ditherStrength: 1,
  removeBackground: false,
  backgroundTolerance: 10,
  cleanup: 1,
});

const fail = (message: string): never => {
  throw new PhotoInputError("settings", message);
};

function checkWhole(name: string, value: unknown, min: number, max: number): void {
  if (!(typeof value === "number" && Number.isInteger(value) && value >= min && value <= max)) {
    fail(`${name} must be an integer ${min}..${max} (got ${String(value)}).`);
  }
}

/**
 * Refuses a crop whose numbers are not finite or whose sides are not above
 * zero; one hanging out of the picture is moved in when the crop is made.
 */
export function checkCrop(crop: Crop | undefined): void {
  if (!crop) return;
  for (const key of ["x", "y", "width", "height"] as const) {
    if (!Number.isFinite(crop[key])) fail(`crop.${key} must be a finite number.`);
  }
  if (!(crop.width > 0 && crop.height > 0)) fail("crop width and height must be > 0.");
}

/** Settings whose crop was made (`normaliseCrop`) where the run began: what the stages of a conversion take. */
export interface CroppedSettings extends ConversionSettings {
  readonly crop: NormalCrop;
}

/** The settings with their crop made, or as they are when the run made it already. */
export function croppedSettings(s: ConversionSettings): CroppedSettings {
  const crop = normaliseCrop(s.crop);
  return crop === s.crop ? (s as CroppedSettings) : { ...s, crop };
}

const isByte = (v: unknown) => typeof v === "number" && Number.isInteger(v) && v >= 0 && v <= 255;
const isRgb = (v: unknown): boolean =>
  !!v && typeof v === "object" && ["r", "g", "b"].every((k) => isByte((v as Record<string, unknown>)[k]));

/** Throws the first rule a settings record breaks; masks are checked too. */
export function checkConversionSettings(settings: ConversionSettings): void {
  const s = settings;
  checkWhole("cols", s.cols, 1, 2000);
  checkWhole("rows", s.rows, 1, 2000);
  if (s.maxColors !== undefined) checkWhole("maxColors", s.maxColors, 1, 256);
  if (s.cleanup !== undefined) checkWhole("cleanup", s.cleanup, 0, 16);
  const mode = s.mode ?? "photo";
  if (mode !== "photo" && mode !== "pixelArt" && mode !== "lines") fail(`Unknown import mode "${String(mode)}".`);
  if (mode === "lines" && !s.lines) fail('mode "lines" needs `lines`.');
  if (s.lines) {
    if (s.lines.thickness !== undefined && ![1, 2, 3].includes(s.lines.thickness))
      fail("lines.thickness must be 1, 2 or 3.");
    if (!isRgb(s.lines.color)) fail("lines.color must be 8-bit RGB.");
  }
  checkCrop(s.crop);
  const finiteOrAbsent = (v: unknown) => v === undefined || Number.isFinite(v);
  if (!finiteOrAbsent(s.ditherStrength) || !finiteOrAbsent(s.backgroundTolerance)) {
    fail("ditherStrength and backgroundTolerance must be finite.");
  }
  if (s.backgroundMethod !== undefined && s.backgroundMethod !== "color" && s.backgroundMethod !== "subject") {
    fail(`Unknown background method "${String(s.backgroundMethod)}".`);
  }
  if (s.subjectThreshold !== undefined && !(s.subjectThreshold >= 0 && s.subjectThreshold <= 1)) {
    fail("subjectThreshold must be 0..1.");
  }
  if (
    s.lasso &&
    !s.lasso.every((p) => Array.isArray(p) && p.length === 2 && Number.isFinite(p[0]) && Number.isFinite(p[1]))
  ) {
    fail("lasso points must be [x, y] finite numbers.");
  }
  if (s.place) checkPlace(s.place, s.cols, s.rows);
  if (s.backgroundFill != null && !isRgb(s.backgroundFill)) fail("backgroundFill must be 8-bit RGB.");
  if (s.subjectMask) checkMask(s.subjectMask);
  if (s.keepDetails) checkMask(s.keepDetails.mask);
  if (s.lines?.edges) checkMask(s.lines.edges);
}

function checkPlace(place: Place, cols: number, rows: number): void {
  for (const key of ["col", "row", "cols", "rows"] as const) {
    if (!Number.isInteger(place[key])) fail(`place.${key} must be an integer (got ${String(place[key])}).`);
  }
  const inside =
    place.cols >= 1 &&
    place.rows >= 1 &&
    place.col >= 0 &&
    place.row >= 0 &&
    place.col + place.cols <= cols &&
    place.row + place.rows <= rows;
  if (!inside) {
    fail(`place ${place.col},${place.row} ${place.cols}×${place.rows} is not inside the ${cols}×${rows} chart.`);
  }
}
