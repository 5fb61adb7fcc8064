/**
 * The art path: clip art and pasted pictures turned into cells sized and
 * coloured for the chart they land in (its craft, cell shape, palette and
 * catalogue). Step-wise, like the conversion it runs.
 */
import type { Craft } from "../../base/vocabulary";
import type { Gauge } from "../../document";
import { PhotoInputError } from "../errors";
import { convertPicture } from "../convert/convert-picture";
import type { ColorCatalog } from "../convert/catalog";
import { orderKeysByCount } from "../convert/order";
import type { ConversionSteps } from "../convert/progress";
import { analysePicture } from "../picture/analysis";
import { checkPicture } from "../picture/check";
import { cropPicture, opaqueBounds, pixelsToCrop, placeInGrid } from "../picture/geometry";
import { runSteps, type PixelRect, type Place, type RgbaPicture } from "../types";
import { artDefaults } from "./defaults";
import { artLayout, finishedSize, type FinishedSize } from "./layout";
import { resolveArtColors, type ArtPaletteEntry, type ResolvedColor } from "./resolve";

export interface ArtTarget {
  readonly craft: Craft;
  readonly gauge?: Gauge;
  /** Cell width over height; from the gauge when absent. */
  readonly cellAspect?: number;
  readonly palette?: readonly ArtPaletteEntry[];
  readonly catalog?: ColorCatalog | null;
  readonly fabricCount?: number;
}

export type ArtMode = "auto" | "photo" | "pixelArt";

export interface ArtOptions {
  readonly width?: number;
  readonly height?: number;
  readonly maxColors?: number;
  readonly cleanup?: number;
  readonly mode?: ArtMode;
  /** Reuse the chart's own colours when very close (default on). */
  readonly reusePalette?: boolean;
  /** CIEDE2000 within which a colour reuses a palette entry (default 6). */
  readonly reuseDeltaE?: number;
  readonly closeLines?: boolean;
  readonly brightness?: number;
  readonly contrast?: number;
}

export interface ArtColor extends Omit<ResolvedColor, "id"> {
  readonly count: number;
}

export interface ArtStats {
  readonly mode: "photo" | "pixelArt";
  /** The opaque bounds of the art in the picture. */
  readonly bounds: PixelRect;
  readonly transparentCells: number;
  /** Cells outside the place of letterboxed art. */
  readonly bandCells: number;
  readonly confettiCells: number;
  readonly exactColors: boolean;
  readonly reusedColors: number;
  readonly mergedColors: number;
  /** Distinct colours of each row. */
  readonly perRowColors: readonly number[];
  readonly perRowMaxColors: number;
  readonly finishedSize: FinishedSize;
  readonly maxColorsPerRow?: number;
  readonly rowsOverLimit?: number;
}

export interface ArtResult {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly colors: readonly ArtColor[];
  readonly place: Place | null;
  readonly stats: ArtStats;
}

const fail = (message: string): never => {
  throw new PhotoInputError("art", message);
};

function checkOptions(target: ArtTarget, options: ArtOptions): void {
  const { cellAspect, fabricCount } = target;
  if (cellAspect !== undefined && !(Number.isFinite(cellAspect) && cellAspect > 0))
    fail(`cellAspect must be > 0 (got ${String(cellAspect)}).`);
  if (fabricCount !== undefined && !(Number.isFinite(fabricCount) && fabricCount > 0))
    fail(`fabricCount must be > 0 (got ${String(fabricCount)}).`);
  const whole = (v: unknown, lo: number, hi: number) =>
    typeof v === "number" && Number.isInteger(v) && v >= lo && v <= hi;
  if (options.maxColors !== undefined && !whole(options.maxColors, 1, 256))
    fail(`maxColors must be an integer 1..256 (got ${String(options.maxColors)}).`);
  if (options.cleanup !== undefined && !whole(options.cleanup, 0, 16))
    fail(`cleanup must be an integer 0..16 (got ${String(options.cleanup)}).`);
  const reuse = options.reuseDeltaE;
  if (reuse !== undefined && !(Number.isFinite(reuse) && reuse >= 0))
    fail(`reuseDeltaE must be a finite number ≥ 0 (got ${String(reuse)}).`);
  const mode = options.mode;
  if (mode !== undefined && mode !== "auto" && mode !== "photo" && mode !== "pixelArt")
    fail(`Unknown art mode "${String(mode)}".`);
}

/** Checks, lays out and converts; throws before the first yield on bad input. */
export function convertArt(
  picture: RgbaPicture,
  target: ArtTarget,
  options: ArtOptions = {},
): ConversionSteps<ArtResult> {
  checkPicture(picture);
  const defaults = artDefaults(target.craft, target.gauge);
  checkOptions(target, options);
  const bounds = opaqueBounds(picture);
  if (!bounds) throw new PhotoInputError("art", "The picture has no opaque pixels: there is nothing to chart.");
  const cellAspect = target.cellAspect ?? defaults.cellAspect;
  const size = options.width === undefined && options.height === undefined ? { width: defaults.widthCells } : options;
  const layout = artLayout(bounds, cellAspect, size);
  const finished = finishedSize(target.craft, layout.cols, layout.rows, {
    gauge: target.gauge,
    fabricCount: target.fabricCount,
  });
  return artSteps(picture, target, options, { defaults, bounds, layout, finished });
}

/** `convertArt` run to its end. */
export function convertArtSync(picture: RgbaPicture, target: ArtTarget, options: ArtOptions = {}): ArtResult {
  return runSteps(convertArt(picture, target, options));
}

interface Prepared {
  readonly defaults: ReturnType<typeof artDefaults>;
  readonly bounds: PixelRect;
  readonly layout: ReturnType<typeof artLayout>;
  readonly finished: FinishedSize;
}

/** `auto` is pixel art only when the art is blocky and its blocks match the cells exactly. */
function decideMode(
  picture: RgbaPicture,
  bounds: PixelRect,
  mode: ArtMode,
  cols: number,
  rows: number,
): "photo" | "pixelArt" {
  if (mode !== "auto") return mode;
  const art = analysePicture(cropPicture(picture, bounds));
  const fits = bounds.width / art.pixelScale === cols && bounds.height / art.pixelScale === rows;
  return art.looksLikePixelArt && fits ? "pixelArt" : "photo";
}

function* artSteps(
  picture: RgbaPicture,
  target: ArtTarget,
  options: ArtOptions,
  prep: Prepared,
): ConversionSteps<ArtResult> {
  const { defaults, bounds, layout } = prep;
  const place = layout.place;
  const cols = place ? place.cols : layout.cols;
  const rows = place ? place.rows : layout.rows;
  const mode = decideMode(picture, bounds, options.mode ?? defaults.mode, cols, rows);
  const converted = yield* convertPicture(picture, {
    craft: target.craft,
    cols,
    rows,
    crop: pixelsToCrop(bounds, picture.width, picture.height),
    maxColors: options.maxColors ?? defaults.maxColors,
    mode,
    dither: false,
    removeBackground: false,
    cleanup: mode === "photo" ? (options.cleanup ?? defaults.cleanup) : 0,
    catalog: null,
    closeLines: options.closeLines ?? true,
    cleanEdges: true,
    brightness: options.brightness,
    contrast: options.contrast,
  });

  const catalog = target.catalog && target.catalog.colors.length > 0 ? target.catalog : null;
  const resolved = resolveArtColors(
    converted.colors.map((c) => c.rgb),
    {
      palette: target.palette ?? [],
      catalog,
      reuse: options.reusePalette ?? true,
      reuseDeltaE: options.reuseDeltaE ?? 6,
    },
  );
  const reusedColors = resolved.filter((r) => r.reusedPaletteKey !== undefined).length;

  // Colours that resolved to the same id become one; keys renumbered by count, then first cell.
  const idIndex = new Map<string, number>();
  const merged: ResolvedColor[] = [];
  const toMerged = resolved.map((r) => {
    let at = idIndex.get(r.id);
    if (at === undefined) {
      idIndex.set(r.id, (at = merged.length));
      merged.push(r);
    }
    return at;
  });
  const local = converted.cells.map((k) => (k === 0 ? 0 : toMerged[k - 1] + 1));
  const { order, counts, renumber } = orderKeysByCount(local, merged.length);
  const placed = local.map((k) => renumber[k]);
  const cells = place ? placeInGrid(placed, place, layout.cols, layout.rows) : placed;
  const colors: ArtColor[] = order.map((k) => {
    const { id: _id, ...color } = merged[k - 1];
    return { ...color, count: counts[k] };
  });

  const perRowColors: number[] = [];
  for (let r = 0; r < layout.rows; r++) {
    perRowColors.push(new Set(cells.subarray(r * layout.cols, (r + 1) * layout.cols).filter((k) => k !== 0)).size);
  }
  const limit = defaults.maxColorsPerRow;
  yield { stage: "finish", fraction: 1 };
  return {
    cols: layout.cols,
    rows: layout.rows,
    cells,
    colors,
    place,
    stats: {
      mode,
      bounds,
      transparentCells: converted.stats.transparentCells,
      bandCells: layout.cols * layout.rows - cols * rows,
      confettiCells: converted.stats.confettiCells,
      exactColors: converted.stats.exactColors && reusedColors === 0 && catalog === null,
      reusedColors,
      mergedColors: resolved.length - merged.length,
      perRowColors,
      perRowMaxColors: Math.max(0, ...perRowColors),
      finishedSize: prep.finished,
      ...(limit !== undefined && {
        maxColorsPerRow: limit,
        rowsOverLimit: perRowColors.filter((n) => n > limit).length,
      }),
    },
  };
}
