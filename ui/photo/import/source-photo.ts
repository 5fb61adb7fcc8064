// The photo a chart was made from, kept so that Smart Select in the editor
// can look at the picture rather than at the cells. The record comes from a
// file, so nothing of it is trusted: anything outside the limits reads as
// no photo, and the editor looks at the chart instead.
import type { Pattern } from "../../document";

/** Where a photo chart keeps its source photo. */
export const SOURCE_PHOTO_KEY = "marrowlace.sourcePhoto";
/** The longest side of a kept source photo. */
export const SOURCE_PHOTO_SIDE = 2048;
/** The JPEG quality a source photo is kept at. */
export const SOURCE_PHOTO_QUALITY = 0.82;
/** The longest data URL a record may hold (12 MiB of text). */
export const SOURCE_PHOTO_MAX_CHARS = 12_582_912;
const MAX_GRID = 100_000;

export interface SourcePhoto {
  readonly version: 1;
  readonly image: { readonly dataUrl: string; readonly width: number; readonly height: number };
  /** The grid the chart had when the photo was kept. */
  readonly cols: number;
  readonly rows: number;
}

const DATA_URL = /^data:image\/(?:jpeg|png|webp);base64,[A-Za-z0-9+/]*={0,2}$/;

const inRange = (value: unknown, max: number): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= max;

/** The record when it keeps to every limit, else null. */
export function readSourcePhoto(value: unknown): SourcePhoto | null {
  if (typeof value !== "object" || value === null) return null;
  const record = value as Partial<Record<keyof SourcePhoto, unknown>>;
  const image = record.image as Partial<Record<keyof SourcePhoto["image"], unknown>> | null | undefined;
  if (record.version !== 1 || typeof image !== "object" || image === null) return null;
  const { dataUrl, width, height } = image;
  if (typeof dataUrl !== "string" || dataUrl.length > SOURCE_PHOTO_MAX_CHARS || !DATA_URL.test(dataUrl)) return null;
  if (!inRange(width, SOURCE_PHOTO_SIDE) || !inRange(height, SOURCE_PHOTO_SIDE)) return null;
  if (!inRange(record.cols, MAX_GRID) || !inRange(record.rows, MAX_GRID)) return null;
  return { version: 1, image: { dataUrl, width, height }, cols: record.cols, rows: record.rows };
}

/** The chart's source photo, only while the chart still has the grid the photo was kept for. */
export function sourcePhotoOf(pattern: Pick<Pattern, "grid" | "extensions">): SourcePhoto | null {
  const photo = readSourcePhoto(pattern.extensions[SOURCE_PHOTO_KEY]);
  return photo && photo.cols === pattern.grid.cols && photo.rows === pattern.grid.rows ? photo : null;
}

/** The record for a kept photo, or null when it would not read back (then no photo is kept). */
export function sourcePhotoRecord(image: SourcePhoto["image"], cols: number, rows: number): SourcePhoto | null {
  return readSourcePhoto({ version: 1, image, cols, rows });
}
