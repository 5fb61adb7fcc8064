import type { Rgb } from "../../base/vocabulary";
import { contrastRatio, darkenRgb, inkFor, lightenRgb, toCssHex, WHITE, BLACK } from "../source/color";
import type { AnyContext2d } from "../tiles/canvas";
import { fillRoundedRect, strokeLine } from "./path-helpers";
import type { StitchStyle } from "./style";

/**
 * Simple stitch glyphs of the virtual modes, one per craft style, drawn into
 * the cell box (x, y, w, h). They are cheap sketches of the finished look,
 * readable down to a few pixels; all colours go through `toCssHex`.
 */
export function drawStitchGlyph(
  ctx: AnyContext2d,
  style: StitchStyle,
  x: number,
  y: number,
  w: number,
  h: number,
  c: Rgb,
): void {
  switch (style) {
    case "cross":
      return cross(ctx, x, y, w, h, c);
    case "knit":
      return knit(ctx, x, y, w, h, c);
    case "drill":
      return drill(ctx, x, y, w, h, c);
    case "bead":
      return bead(ctx, x, y, w, h, c, false);
    case "beadUpright":
      return bead(ctx, x, y, w, h, c, true);
    case "weave":
      return weave(ctx, x, y, w, h, c);
    default:
      return crochet(ctx, x, y, w, h, c, style === "c2c");
  }
}

const dark = (c: Rgb, t: number): string => toCssHex(darkenRgb(c, t));
const light = (c: Rgb, t: number): string => toCssHex(lightenRgb(c, t));

function fillCell(ctx: AnyContext2d, x: number, y: number, w: number, h: number, css: string): void {
  ctx.fillStyle = css;
  ctx.fillRect(x, y, w, h);
}

function cross(ctx: AnyContext2d, x: number, y: number, w: number, h: number, c: Rgb): void {
  const s = Math.min(w, h);
  const L = Math.max(1, 0.3 * s);
  const i = L / 2 + Math.max(0.5, 0.04 * s);
  strokeLine(ctx, dark(c, 0.78), L, "round", x + i, y + h - i, x + w - i, y + i);
  strokeLine(ctx, toCssHex(c), L, "round", x + i, y + i, x + w - i, y + h - i);
  if (s >= 8) {
    const d = 0.18 * L;
    strokeLine(ctx, light(c, 0.35), Math.max(1, 0.28 * L), "round", x + i + d, y + i - d, x + w - i + d, y + h - i - d);
  }
}

/** Raises a leg colour until it stands out from the gap (white when nothing does). */
function legColor(leg: Rgb, gap: Rgb): Rgb {
  if (contrastRatio(leg, gap) >= 1.6) return leg;
  for (let k = 1; k < 20; k++) {
    const c = lightenRgb(leg, k * 0.05);
    if (contrastRatio(c, gap) >= 1.6) return c;
  }
  return WHITE;
}

/** A line inside a leg that shows its twist: darker on light legs, lighter on dark ones. */
function legAccent(leg: Rgb): Rgb {
  if (inkFor(leg) === "#000000") {
    for (let t = 0.7; t > 0.05; t -= 0.1) {
      const c = darkenRgb(leg, t);
      if (contrastRatio(c, leg) >= 1.3) return c;
    }
    return BLACK;
  }
  for (let t = 0.35; t < 0.999; t += 0.1) {
    const c = lightenRgb(leg, t);
    if (contrastRatio(c, leg) >= 1.3) return c;
  }
  return WHITE;
}

function knit(ctx: AnyContext2d, x: number, y: number, w: number, h: number, c: Rgb): void {
  const s = Math.min(w, h);
  const L = Math.max(1, Math.min(0.34 * w, 0.45 * h));
  const u = L / 2 + Math.max(0.5, 0.05 * s);
  if (w <= 2 * u || h <= 2 * u) return fillCell(ctx, x, y, w, h, toCssHex(c));
  const gap = darkenRgb(c, 0.5);
  fillCell(ctx, x, y, w, h, toCssHex(gap));
  const legs = [
    { color: legColor(darkenRgb(c, 0.92), gap), from: [x + u, y + u] },
    { color: legColor(c, gap), from: [x + w - u, y + u] },
  ];
  const bottom = [x + w / 2, y + h - u];
  for (const leg of legs)
    strokeLine(ctx, toCssHex(leg.color), L, "round", leg.from[0], leg.from[1], bottom[0], bottom[1]);
  if (s >= 8) {
    for (const leg of legs) {
      strokeLine(
        ctx,
        toCssHex(legAccent(leg.color)),
        Math.max(1, 0.25 * L),
        "round",
        leg.from[0],
        leg.from[1],
        bottom[0],
        bottom[1],
      );
    }
  }
}

function drill(ctx: AnyContext2d, x: number, y: number, w: number, h: number, c: Rgb): void {
  const s = Math.min(w, h);
  fillCell(ctx, x, y, w, h, dark(c, 0.45));
  const inset = Math.max(0.5, 0.06 * s);
  const iw = w - 2 * inset;
  const ih = h - 2 * inset;
  fillRoundedRect(ctx, x + inset, y + inset, iw, ih, 0.16 * Math.min(iw, ih), toCssHex(c));
  if (s >= 7) {
    const lw = Math.max(1, 0.06 * s);
    const [l, t, r, b] = [x + inset, y + inset, x + inset + iw, y + inset + ih];
    strokeLine(ctx, dark(c, 0.72), lw, "butt", l, t, (l + r) / 2, (t + b) / 2, r, b);
    strokeLine(ctx, light(c, 0.32), lw, "butt", r, t, (l + r) / 2, (t + b) / 2, l, b);
  }
}

/** A bead lying across the cell, or standing upright (brick stitch). */
function bead(ctx: AnyContext2d, x: number, y: number, w: number, h: number, c: Rgb, upright: boolean): void {
  const s = Math.min(w, h);
  fillCell(ctx, x, y, w, h, dark(c, 0.5));
  const ix = Math.max(0.5, (upright ? 0.1 : 0.05) * w);
  const iy = Math.max(0.5, (upright ? 0.05 : 0.1) * h);
  const iw = w - 2 * ix;
  const ih = h - 2 * iy;
  const [l, t] = [x + ix, y + iy];
  fillRoundedRect(ctx, l, t, iw, ih, 0.42 * Math.min(iw, ih), toCssHex(c));
  if (s < 7) return;
  if (upright) {
    strokeLine(ctx, dark(c, 0.6), Math.max(1, 0.2 * iw), "butt", l + iw / 2, t, l + iw / 2, t + ih);
    strokeLine(
      ctx,
      light(c, 0.3),
      Math.max(1, 0.12 * iw),
      "round",
      l + 0.22 * iw,
      t + 0.12 * ih,
      l + 0.22 * iw,
      t + 0.88 * ih,
    );
  } else {
    strokeLine(ctx, dark(c, 0.6), Math.max(1, 0.2 * ih), "butt", l, t + ih / 2, l + iw, t + ih / 2);
    strokeLine(
      ctx,
      light(c, 0.3),
      Math.max(1, 0.12 * ih),
      "round",
      l + 0.12 * iw,
      t + 0.22 * ih,
      l + 0.88 * iw,
      t + 0.22 * ih,
    );
  }
}

function weave(ctx: AnyContext2d, x: number, y: number, w: number, h: number, c: Rgb): void {
  const s = Math.min(w, h);
  fillCell(ctx, x, y, w, h, dark(c, 0.52));
  const iy = Math.max(0.5, 0.1 * h);
  const ih = h - 2 * iy;
  fillRoundedRect(ctx, x, y + iy, w, ih, 0.3 * Math.min(w, ih), toCssHex(c));
  if (s < 7) return;
  const warp = Math.max(1, 0.08 * w);
  for (const f of [0.25, 0.75]) strokeLine(ctx, dark(c, 0.78), warp, "butt", x + f * w, y + iy, x + f * w, y + iy + ih);
  strokeLine(ctx, light(c, 0.26), Math.max(1, 0.14 * ih), "butt", x, y + iy + 0.22 * ih, x + w, y + iy + 0.22 * ih);
}

/** Crochet stitches: one per cell, three side by side for corner-to-corner tiles of 9 pixels and more. */
function crochet(ctx: AnyContext2d, x: number, y: number, w: number, h: number, c: Rgb, c2c: boolean): void {
  fillCell(ctx, x, y, w, h, dark(c, 0.55));
  const parts = c2c && w >= 9 ? 3 : 1;
  for (let p = 0; p < parts; p++) {
    const cx = x + Math.round((p * w) / parts);
    const cw = x + Math.round(((p + 1) * w) / parts) - cx;
    const inset = Math.max(0.5, 0.07 * Math.min(cw, h));
    const [l, t, iw, ih] = [cx + inset, y + inset, cw - 2 * inset, h - 2 * inset];
    fillRoundedRect(ctx, l, t, iw, ih, 0.38 * Math.min(iw, ih), toCssHex(c));
    if (Math.min(cw, h) >= 6) {
      const px = (f: number): number => l + f * iw;
      const py = (f: number): number => t + f * ih;
      strokeLine(
        ctx,
        dark(c, 0.62),
        Math.max(1, 0.12 * iw),
        "round",
        px(0.2),
        py(0.18),
        px(0.5),
        py(0.5),
        px(0.8),
        py(0.18),
      );
      strokeLine(ctx, light(c, 0.3), Math.max(1, 0.08 * iw), "butt", px(0.5), py(0.66), px(0.5), py(0.86));
    }
  }
}
