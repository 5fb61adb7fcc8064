import { getContext2d, type AnyCanvas, type AnyContext2d } from "../tiles/canvas";

/** What the brand mark shows. */
export const WATERMARK_USES = ["logo", "name"] as const;
export type WatermarkUse = (typeof WATERMARK_USES)[number];

/** Where the mark sits, in the order the brand-kit form shows them. */
export const WATERMARK_POSITIONS = [
  "topLeft",
  "topCenter",
  "topRight",
  "middleLeft",
  "center",
  "middleRight",
  "bottomLeft",
  "bottomCenter",
  "bottomRight",
] as const;
export type WatermarkPosition = (typeof WATERMARK_POSITIONS)[number];

export interface WatermarkSettings {
  readonly use: WatermarkUse;
  readonly position: WatermarkPosition;
  /** Percent, 5 to 100 in steps of 5. */
  readonly opacity: number;
  /** Percent of the picture width, 5 to 60 in steps of 1. */
  readonly size: number;
}

export const WATERMARK_OPACITY_LIMITS = { min: 5, max: 100, step: 5 } as const;
export const WATERMARK_SIZE_LIMITS = { min: 5, max: 60, step: 1 } as const;
export const WATERMARK_DEFAULTS: WatermarkSettings = { use: "logo", position: "bottomRight", opacity: 35, size: 20 };

/** The brand as the layout needs it: the logo's size (or null) and the business name. */
export interface WatermarkBrand {
  readonly logo: { readonly width: number; readonly height: number } | null;
  readonly businessName: string;
}

export interface WatermarkBox {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export interface WatermarkLayout {
  readonly mark: WatermarkUse;
  /** 0.05 to 1. */
  readonly alpha: number;
  readonly logo: WatermarkBox | null;
  /** y is the baseline. */
  readonly text: { readonly text: string; readonly x: number; readonly y: number; readonly size: number } | null;
  readonly box: WatermarkBox;
}

export interface WatermarkPainter {
  logo(ctx: AnyContext2d, box: WatermarkBox): void;
  text(ctx: AnyContext2d, text: string, x: number, y: number, size: number): void;
}

const clampRounded = (v: unknown, min: number, max: number): number =>
  typeof v === "number" && Number.isFinite(v) ? Math.min(max, Math.max(min, Math.round(v))) : min;

/** Rounded and clamped to 5..100; anything but a finite number gives 5. */
export const clampWatermarkOpacity = (v: unknown): number =>
  clampRounded(v, WATERMARK_OPACITY_LIMITS.min, WATERMARK_OPACITY_LIMITS.max);
/** Rounded and clamped to 5..60; anything but a finite number gives 5. */
export const clampWatermarkSize = (v: unknown): number =>
  clampRounded(v, WATERMARK_SIZE_LIMITS.min, WATERMARK_SIZE_LIMITS.max);

/** The mark that can be shown: the asked one when the brand has it, else the other, else null. */
export function resolveWatermarkMark(use: WatermarkUse, brand: WatermarkBrand): WatermarkUse | null {
  const logo = !!brand.logo && brand.logo.width > 0 && brand.logo.height > 0;
  const name = brand.businessName.trim().length > 0;
  if (use === "logo") return logo ? "logo" : name ? "name" : null;
  return name ? "name" : logo ? "logo" : null;
}

/** The smallest name size worth drawing, in pixels. */
const MIN_NAME_PX = 7;

/**
 * Where the brand mark goes on a picture of width × height: a logo or the
 * business name, sized as a share of the width, kept inside a margin and
 * placed at one of nine positions. Null when nothing can be drawn.
 */
export function layoutWatermark(
  width: number,
  height: number,
  brand: WatermarkBrand,
  settings: WatermarkSettings,
  measure: (text: string, size: number) => number,
): WatermarkLayout | null {
  if (!(width > 0) || !(height > 0)) return null;
  const mark = resolveWatermarkMark(settings.use, brand);
  if (!mark) return null;
  const alpha = clampWatermarkOpacity(settings.opacity) / 100;
  const m = Math.max(6, Math.round(0.025 * Math.min(width, height)));
  const freeW = Math.max(1, width - 2 * m);
  const freeH = Math.max(1, height - 2 * m);
  const t = Math.min(freeW, (width * clampWatermarkSize(settings.size)) / 100);
  const place = (w: number, h: number): WatermarkBox => {
    const p = settings.position;
    const x = p.includes("Left") ? m : p.includes("Right") ? width - m - w : (width - w) / 2;
    const y = p.startsWith("top") ? m : p.startsWith("bottom") ? height - m - h : (height - h) / 2;
    return { x, y, w, h };
  };

  if (mark === "logo" && brand.logo) {
    let w = t;
    let h = (t * brand.logo.height) / brand.logo.width;
    if (h > freeH) {
      w *= freeH / h;
      h = freeH;
    }
    if (!(w > 0) || !(h > 0)) return null;
    const box = place(w, h);
    return { mark, alpha, logo: box, text: null, box };
  }

  const text = brand.businessName.trim();
  const n = measure(text, 100);
  let size = n > 0 ? Math.max(MIN_NAME_PX, (t / n) * 100) : 0.2 * t;
  let textWidth = measure(text, size);
  const lineHeight = 1.2 * size;
  if (textWidth > freeW || lineHeight > freeH) {
    size *= Math.min(freeW / textWidth, freeH / lineHeight);
    textWidth = measure(text, size);
  }
  if (size < MIN_NAME_PX || !(textWidth > 0)) return null;
  const box = place(textWidth, 1.2 * size);
  return { mark: "name", alpha, logo: null, text: { text, x: box.x, y: box.y + size, size }, box };
}

/** Draws a laid-out mark with its alpha, in canvas pixels; false when there is nothing to draw on. */
export function drawWatermark(canvas: AnyCanvas, layout: WatermarkLayout | null, painter: WatermarkPainter): boolean {
  if (!layout) return false;
  let ctx: AnyContext2d;
  try {
    ctx = getContext2d(canvas);
  } catch {
    return false;
  }
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = layout.alpha;
  if (layout.logo) painter.logo(ctx, layout.logo);
  if (layout.text) painter.text(ctx, layout.text.text, layout.text.x, layout.text.y, layout.text.size);
  ctx.restore();
  return true;
}
