// The pictures both videos share: the end card with the user's brand, the
// product card, the cross-fade between two pictures and the preview label.
import type { Rgb } from "../../base/vocabulary";
import {
  drawPictureScaled,
  fillFontText,
  fillPolygons,
  newRgbaImage,
  roundedRectPolygon,
  toByte,
  type RgbaPicture,
} from "../../render";
import type {
  ClosingFrames,
  LogoVariant,
  ProductLogos,
  VideoBrand,
  VideoFonts,
  VideoOptions,
  VideoPicture,
} from "./options";

const NAME_INK: Rgb = { r: 28, g: 25, b: 22 };
const LABEL_PILL: Rgb = { r: 250, g: 248, b: 244 };
const LABEL_INK: Rgb = { r: 96, g: 90, b: 84 };

/** A copy of a picture that the caller may keep. */
export const copyPicture = (picture: RgbaPicture): RgbaPicture => ({ ...picture, data: picture.data.slice() });

/** The picture's size scaled to fit a box of boxW × boxH. */
function fitted(picture: VideoPicture, boxW: number, boxH: number): { w: number; h: number } {
  if (!(picture.width > 0 && picture.height > 0)) return { w: 0, h: 0 };
  const scale = Math.min(boxW / picture.width, boxH / picture.height);
  return { w: picture.width * scale, h: picture.height * scale };
}

/** Draws the picture at a fitted size, centred across, its top at `top`. */
function drawCentred(target: RgbaPicture, picture: VideoPicture, size: { w: number; h: number }, top: number): void {
  drawPictureScaled(target, picture, (target.width - size.w) / 2, top, size.w, size.h);
}

/**
 * The end card: the logo (when there is one) above the business name in the
 * bold sans font, the name shrunk to fit 84 % of the width, both centred.
 */
export function endCardPicture(
  width: number,
  height: number,
  backdrop: Rgb,
  brand: VideoBrand | null,
  fonts: VideoFonts,
): RgbaPicture {
  const picture = newRgbaImage(width, height, backdrop);
  if (!brand) return picture;
  const name = brand.businessName.trim();
  const short = Math.min(width, height);
  const s = Math.round(short * (brand.logo ? 0.05 : 0.075));
  let baseline = height / 2 + 0.35 * s;
  if (brand.logo) {
    const size = fitted(brand.logo, 0.5 * width, (name ? 0.22 : 0.3) * height);
    // The logo and the name below it are centred down together.
    const top = (height - (size.h + (name ? 2 * s : 0))) / 2;
    drawCentred(picture, brand.logo, size, top);
    baseline = top + size.h + 1.5 * s;
  }
  if (name) {
    const font = fonts.sansBold;
    const size = Math.min(s, (0.84 * width * s) / Math.max(1, font.measure(name, s)));
    fillFontText(picture, font, name, (width - font.measure(name, size)) / 2, baseline, size, NAME_INK);
  }
  return picture;
}

/** The product logo's variant that reads on a backdrop: by its relative luminance and chroma. */
export function logoVariantFor(backdrop: Rgb): LogoVariant {
  const linear = (c: number) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  const luminance = 0.2126 * linear(backdrop.r) + 0.7152 * linear(backdrop.g) + 0.0722 * linear(backdrop.b);
  const chroma = (Math.max(backdrop.r, backdrop.g, backdrop.b) - Math.min(backdrop.r, backdrop.g, backdrop.b)) / 255;
  if (chroma > 0.18) return luminance >= 0.5 ? "black" : "white";
  return luminance >= 0.5 ? "color" : "reversed";
}

/** The product card: the logo variant for the backdrop fitted to half the width and 28 % of the height, centred. */
export function productCardPicture(
  width: number,
  height: number,
  backdrop: Rgb,
  logos: ProductLogos | null,
): RgbaPicture {
  const picture = newRgbaImage(width, height, backdrop);
  const logo = logos?.[logoVariantFor(backdrop)];
  if (logo) {
    const size = fitted(logo, 0.5 * width, 0.28 * height);
    drawCentred(picture, logo, size, (height - size.h) / 2);
  }
  return picture;
}

/** Step i of a cross-fade of n steps: each byte from + (to − from) × (i + 1) / (n + 1); the target from step n on. */
export function crossFadePictures(
  width: number,
  height: number,
  from: RgbaPicture,
  to: RgbaPicture,
  i: number,
  n: number,
): RgbaPicture {
  const out = newRgbaImage(width, height);
  if (i >= n) {
    out.data.set(to.data);
    return out;
  }
  const k = (i + 1) / (n + 1);
  const a = from.data;
  const b = to.data;
  const o = out.data;
  for (let j = 0; j < o.length; j++) o[j] = toByte(a[j] + (b[j] - a[j]) * k);
  return out;
}

/** The label in its pill at the bottom left, in the sans font; nothing for empty text. */
export function drawPreviewLabel(picture: RgbaPicture, text: string, fonts: VideoFonts): void {
  if (!text) return;
  const short = Math.min(picture.width, picture.height);
  const s = Math.round(short * 0.028);
  const p = 0.7 * s;
  const h = 1.9 * s;
  const m = Math.round(short * 0.035);
  const y = picture.height - m - h;
  const w = fonts.sans.measure(text, s) + 2 * p;
  fillPolygons(picture, [roundedRectPolygon(m, y, w, h, h / 2)], LABEL_PILL, 0.9);
  fillFontText(picture, fonts.sans, text, m + p, y + h / 2 + 0.35 * s, s, LABEL_INK);
}

/**
 * The card frames that close both videos: from the finished picture to the
 * end card, then from the end card (or the finished picture without one) to
 * the product card, each cross-fading over max(1, round(fps × 0.3)) frames.
 * Each card is drawn once, when first shown, and kept.
 */
export class VideoCards {
  private endCard: RgbaPicture | null = null;
  private productCard: RgbaPicture | null = null;

  constructor(
    private readonly width: number,
    private readonly height: number,
    private readonly backdrop: Rgb,
    private readonly options: Pick<VideoOptions, "brand" | "marrowlaceLogos" | "fonts">,
    private readonly closing: ClosingFrames,
  ) {}

  /** Card frame k (counted from the first card frame) after the finished picture; no label. */
  frame(k: number, finished: RgbaPicture): RgbaPicture {
    const { width, height, backdrop, options } = this;
    const steps = Math.max(1, Math.round(this.closing.fps * 0.3));
    const { endFrames } = this.closing;
    if (k < endFrames) return crossFadePictures(width, height, finished, this.end(), k, steps);
    const from = endFrames > 0 ? this.end() : finished;
    this.productCard ??= productCardPicture(width, height, backdrop, options.marrowlaceLogos);
    return crossFadePictures(width, height, from, this.productCard, k - endFrames, steps);
  }

  private end(): RgbaPicture {
    this.endCard ??= endCardPicture(this.width, this.height, this.backdrop, this.options.brand, this.options.fonts);
    return this.endCard;
  }
}
