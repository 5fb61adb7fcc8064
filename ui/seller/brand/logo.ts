// The brand logo: the user's picture kept unchanged as `brand-logo.bin` in the
// configuration scope and decoded by the web view whenever something draws it.
// The last decoded logo is kept, keyed by its name, type and size, so print,
// picture exports and shop pictures do not decode it again.
import type { RgbaPicture, StorageGroup } from "../../base/services/types";
import { pictureSize } from "../leak/picture-size";
import type { BrandLogoMeta } from "./kit";

export const BRAND_LOGO_FILE = "brand-logo.bin";
export const BRAND_LOGO_MAX_BYTES = 2_097_152;
/** A logo whose header claims more pixels is never handed to the decoder. */
export const BRAND_LOGO_MAX_PIXELS = 50_000_000;
export const SVG_LOGO_TYPE = "image/svg+xml";
export const PNG_LOGO_TYPE = "image/png";
/** The longest side a logo is drawn at. */
const LOGO_SIDE = 1024;
/** The side of an SVG that gives no size of its own. */
const SIZELESS_SIDE = 512;
const MB = 1_048_576;

export type BrandLogoFailureKind = "tooBig" | "unreadable";

export class BrandLogoError extends Error {
  constructor(
    readonly kind: BrandLogoFailureKind,
    /** The size found, for "tooBig". */
    readonly bytes = 0,
  ) {
    super(kind);
    this.name = "BrandLogoError";
  }
}

/** Bytes as megabytes to one decimal. */
export const megabytes = (bytes: number): number => Math.round((bytes / MB) * 10) / 10;

/** The logo's type from the picked file's name: an SVG by its extension, anything else read as PNG. */
export const brandLogoType = (name: string): string =>
  name.toLowerCase().endsWith(".svg") ? SVG_LOGO_TYPE : PNG_LOGO_TYPE;

/** The sides a logo is drawn at: no size of its own counts as 512 × 512, and the longer side is at most 1,024. */
export function brandLogoSides(width: number, height: number): { width: number; height: number } {
  if (!(width > 0 && height > 0)) return { width: SIZELESS_SIDE, height: SIZELESS_SIDE };
  const scale = Math.min(1, LOGO_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Draws the logo's bytes at the sides `fit` gives for its own size (0 × 0 when it has none); null when it does not decode. */
export type LogoDrawer = (
  bytes: Uint8Array,
  type: string,
  fit: (width: number, height: number) => { width: number; height: number },
) => Promise<RgbaPicture | null>;

const LENGTH = /^\s*\d*\.?\d+\s*(px|pt|pc|mm|cm|in|em|ex)?\s*$/i;

/** Whether an SVG's root element gives its width and height as lengths (not percentages or nothing). */
export function svgHasOwnSize(bytes: Uint8Array): boolean {
  const text = new TextDecoder().decode(bytes.subarray(0, 64 * 1024));
  const root = /<svg\b([^>]*)>/i.exec(text);
  if (!root) return false;
  const attribute = (name: string) => new RegExp(`\\s${name}\\s*=\\s*(["'])(.*?)\\1`, "i").exec(root[1])?.[2];
  const width = attribute("width");
  const height = attribute("height");
  return width !== undefined && height !== undefined && LENGTH.test(width) && LENGTH.test(height);
}

/**
 * The web view's decoder. The bytes are only ever shown to it as a picture
 * from a Blob: an SVG drawn that way runs no script and loads nothing else.
 */
export const webLogoDrawer: LogoDrawer = async (bytes, type, fit) => {
  if (typeof Image === "undefined" || typeof document === "undefined") return null;
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
  try {
    const image = new Image();
    const loaded = await new Promise<boolean>((resolve) => {
      image.onload = () => resolve(true);
      image.onerror = () => resolve(false);
      image.src = url;
    });
    if (!loaded) return null;
    const own = type !== SVG_LOGO_TYPE || svgHasOwnSize(bytes);
    const { width, height } = fit(own ? image.naturalWidth : 0, own ? image.naturalHeight : 0);
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    if (!context) return null;
    context.clearRect(0, 0, width, height);
    context.drawImage(image, 0, 0, width, height);
    return { width, height, data: context.getImageData(0, 0, width, height).data };
  } finally {
    URL.revokeObjectURL(url);
  }
};

/**
 * Logo bytes of the given type to RGBA pixels (transparency kept), or a
 * `BrandLogoError`: "tooBig" above 2,097,152 bytes, "unreadable" for no
 * bytes, a picture whose header gives more than 50 megapixels, or one the
 * web view cannot draw.
 */
export async function decodeBrandLogo(
  bytes: Uint8Array,
  type: string,
  draw: LogoDrawer = webLogoDrawer,
): Promise<RgbaPicture> {
  if (bytes.length === 0) throw new BrandLogoError("unreadable");
  if (bytes.length > BRAND_LOGO_MAX_BYTES) throw new BrandLogoError("tooBig", bytes.length);
  if (type !== SVG_LOGO_TYPE) {
    const size = pictureSize(bytes);
    if (!size || !(size.width > 0 && size.height > 0) || size.width * size.height > BRAND_LOGO_MAX_PIXELS)
      throw new BrandLogoError("unreadable");
  }
  const picture = await draw(bytes, type, brandLogoSides).catch(() => null);
  if (!picture) throw new BrandLogoError("unreadable");
  return picture;
}

/** Where the stored logo is read from and failures are logged; the program sets it once at boot. */
export interface BrandLogoSource {
  readonly storage: Pick<StorageGroup, "readBytes">;
  readonly log: { warn(event: string, fields?: Readonly<Record<string, unknown>>): void };
  readonly draw?: LogoDrawer;
}

let source: BrandLogoSource | null = null;
let cache: { readonly key: string; readonly picture: Promise<RgbaPicture | null> } | null = null;

const cacheKey = (meta: BrandLogoMeta) => `${meta.name}\0${meta.type}\0${meta.bytes}`;

/** Sets where logos are read from, and forgets the cached one. */
export function setBrandLogoSource(next: BrandLogoSource | null): void {
  source = next;
  cache = null;
}

/** Keeps a logo just decoded (a new choice) so that the next load finds it. */
export function rememberBrandLogo(meta: BrandLogoMeta, picture: RgbaPicture): void {
  cache = { key: cacheKey(meta), picture: Promise.resolve(picture) };
}

export function forgetBrandLogo(): void {
  cache = null;
}

/**
 * The stored logo's picture, or null without a logo, a file or a picture
 * that decodes. A failed load logs one `brand.logo.unreadable` warning and is
 * not cached, so the next load tries the file again.
 */
export function loadBrandLogo(meta: BrandLogoMeta | null | undefined): Promise<RgbaPicture | null> {
  if (!meta || !source) return Promise.resolve(null);
  const key = cacheKey(meta);
  if (cache?.key === key) return cache.picture;
  const { storage, log, draw } = source;
  const read = async () => {
    const bytes = await storage.readBytes("config", BRAND_LOGO_FILE);
    return bytes ? decodeBrandLogo(bytes, meta.type, draw) : null;
  };
  const picture: Promise<RgbaPicture | null> = read().catch((error: unknown) => {
    log.warn("brand.logo.unreadable", { error: String(error) });
    if (cache?.picture === picture) cache = null;
    return null;
  });
  cache = { key, picture };
  return picture;
}
