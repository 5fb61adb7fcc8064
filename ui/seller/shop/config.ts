// What the shop pictures are made at: the sizes, the kinds chosen when the
// dialog opens, the chart peek's share, the close-up's cells and the JPEG
// byte cap, read from the remote `shopPictures` group. Every value is checked
// here whatever the group's own bounds say, and falls back to its default.

/** The picture kinds, in the order of every list. */
export const SHOP_PICTURE_KINDS = ["cover", "chart", "colors", "closeup"] as const;
export type ShopPictureKind = (typeof SHOP_PICTURE_KINDS)[number];

export interface ShopPictureSize {
  readonly id: string;
  readonly width: number;
  readonly height: number;
}

/** The chart peek's share of the chart's area, in percent. */
export interface ShopPeek {
  readonly min: number;
  readonly max: number;
  readonly default: number;
}

export interface ShopPictureConfig {
  readonly sizes: readonly ShopPictureSize[];
  readonly pictures: readonly ShopPictureKind[];
  readonly peek: ShopPeek;
  readonly closeupCells: number;
  readonly jpegMaxBytes: number;
}

export const DEFAULT_SHOP_SIZES: readonly ShopPictureSize[] = [
  { id: "square", width: 2000, height: 2000 },
  { id: "wide", width: 2700, height: 2025 },
  { id: "tall", width: 1600, height: 2000 },
];
export const DEFAULT_SHOP_PICTURES: readonly ShopPictureKind[] = ["cover", "chart", "colors"];
export const DEFAULT_JPEG_MAX_KB = 1024;

/** Picture sides: the shorter at least this, the longer at most `SHOP_SIDE_MAX`. */
export const SHOP_SIDE_MIN = 320;
export const SHOP_SIDE_MAX = 4096;
const MAX_AREA = 16_777_216;
const MAX_SIZES = 12;
const SIZE_ID = /^[a-z0-9-]{1,32}$/;

export const DEFAULT_SHOP_PICTURE_CONFIG: ShopPictureConfig = {
  sizes: DEFAULT_SHOP_SIZES,
  pictures: DEFAULT_SHOP_PICTURES,
  peek: { min: 20, max: 100, default: 40 },
  closeupCells: 12,
  jpegMaxBytes: DEFAULT_JPEG_MAX_KB * 1024,
};

/** The remote group as it arrives; anything may be missing or of another type. */
export interface ShopPicturesGroup {
  readonly sizes?: unknown;
  readonly pictures?: unknown;
  readonly peekPercent?: unknown;
  readonly closeupCells?: unknown;
  readonly jpegMaxKb?: unknown;
}

const isFiniteNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const clamp = (v: number, min: number, max: number) => Math.min(max, Math.max(min, v));
const field = (v: unknown, key: string): unknown =>
  v !== null && typeof v === "object" ? (v as Record<string, unknown>)[key] : undefined;

function normaliseSizes(raw: unknown): readonly ShopPictureSize[] {
  if (!Array.isArray(raw)) return DEFAULT_SHOP_SIZES;
  const kept: ShopPictureSize[] = [];
  for (const entry of raw) {
    if (kept.length === MAX_SIZES) break;
    const id = field(entry, "id");
    const w = field(entry, "width");
    const h = field(entry, "height");
    if (typeof id !== "string" || !SIZE_ID.test(id) || !isFiniteNumber(w) || !isFiniteNumber(h)) continue;
    const width = Math.round(w);
    const height = Math.round(h);
    if (Math.min(width, height) < SHOP_SIDE_MIN || Math.max(width, height) > SHOP_SIDE_MAX) continue;
    if (width * height > MAX_AREA || kept.some((s) => s.id === id)) continue;
    kept.push({ id, width, height });
  }
  return kept.length > 0 ? kept : DEFAULT_SHOP_SIZES;
}

function normalisePictures(raw: unknown): readonly ShopPictureKind[] {
  if (!Array.isArray(raw)) return DEFAULT_SHOP_PICTURES;
  return SHOP_PICTURE_KINDS.filter((kind) => raw.includes(kind));
}

function normalisePeek(raw: unknown): ShopPeek {
  const rawMin = field(raw, "min");
  const rawMax = field(raw, "max");
  const rawDefault = field(raw, "default");
  const min = clamp(isFiniteNumber(rawMin) ? Math.round(rawMin) : 20, 5, 100);
  const max = clamp(isFiniteNumber(rawMax) ? Math.round(rawMax) : 100, min, 100);
  return { min, max, default: clamp(isFiniteNumber(rawDefault) ? Math.round(rawDefault) : 40, min, max) };
}

/** The group's sizes, opening kinds, peek and close-up cells, each checked on its own. */
export function normaliseShopPictureConfig(group: ShopPicturesGroup): Omit<ShopPictureConfig, "jpegMaxBytes"> {
  const cells = group.closeupCells;
  return {
    sizes: normaliseSizes(group.sizes),
    pictures: normalisePictures(group.pictures),
    peek: normalisePeek(group.peekPercent),
    closeupCells: clamp(isFiniteNumber(cells) ? Math.round(cells) : 12, 4, 60),
  };
}

/** The whole configuration; without the group, the defaults and a 1 MiB JPEG cap. */
export function shopPictureConfig(group: ShopPicturesGroup | null | undefined): ShopPictureConfig {
  if (!group) return DEFAULT_SHOP_PICTURE_CONFIG;
  const kb = isFiniteNumber(group.jpegMaxKb) && group.jpegMaxKb >= 100 ? group.jpegMaxKb : DEFAULT_JPEG_MAX_KB;
  return { ...normaliseShopPictureConfig(group), jpegMaxBytes: Math.round(kb * 1024) };
}

/** The configured JPEG quality: the `pictureExport` group's percent over 100, else 0.92. */
export function shopJpegQuality(group: { readonly jpegQualityPercent?: unknown } | null | undefined): number {
  const percent = group?.jpegQualityPercent;
  return isFiniteNumber(percent) ? percent / 100 : 0.92;
}
