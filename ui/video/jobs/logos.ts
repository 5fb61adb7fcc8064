// The product logo in its four colourings, drawn here (a ball of yarn beside
// a small chart) on a clear ground: `black` and `white` in one ink, `color`
// in the product's colours, `reversed` in them with light lines for dark
// neutral backdrops. The product card picks one by its backdrop.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, newRgbaImage, roundedRectPolygon, type Polygon } from "../../render";
import type { LogoVariant, ProductLogos, VideoPicture } from "../timelapse";

export const LOGO_VARIANTS: readonly LogoVariant[] = ["black", "white", "color", "reversed"];
/** The drawings' size: 512 pixels on the longer side. */
export const LOGO_WIDTH = 512;
export const LOGO_HEIGHT = 256;

interface Inks {
  readonly ball: Rgb;
  readonly lines: Rgb;
  readonly cells: readonly [Rgb, Rgb, Rgb];
}

const INK: Rgb = { r: 28, g: 25, b: 22 };
const WHITE: Rgb = { r: 255, g: 255, b: 255 };
const CLAY: Rgb = { r: 196, g: 98, b: 64 };
const TEAL: Rgb = { r: 38, g: 122, b: 120 };
const MUSTARD: Rgb = { r: 222, g: 170, b: 58 };

const INKS: Readonly<Record<LogoVariant, Inks>> = {
  black: { ball: INK, lines: WHITE, cells: [INK, INK, INK] },
  white: { ball: WHITE, lines: INK, cells: [WHITE, WHITE, WHITE] },
  color: { ball: CLAY, lines: { r: 250, g: 236, b: 220 }, cells: [TEAL, MUSTARD, CLAY] },
  reversed: { ball: MUSTARD, lines: INK, cells: [WHITE, TEAL, CLAY] },
};

function circle(cx: number, cy: number, r: number, sides = 64): number[] {
  const points: number[] = [];
  for (let i = 0; i < sides; i++) {
    const a = (i / sides) * Math.PI * 2;
    points.push(cx + Math.cos(a) * r, cy + Math.sin(a) * r);
  }
  return points;
}

/** A band along an arc of the circle around (cx, cy), `width` wide, from angle a0 to a1. */
function arcBand(cx: number, cy: number, r: number, width: number, a0: number, a1: number): number[] {
  const outer: number[] = [];
  const inner: number[] = [];
  for (let i = 0; i <= 24; i++) {
    const a = a0 + ((a1 - a0) * i) / 24;
    outer.push(cx + Math.cos(a) * (r + width / 2), cy + Math.sin(a) * (r + width / 2));
    inner.unshift(cx + Math.cos(a) * (r - width / 2), cy + Math.sin(a) * (r - width / 2));
  }
  return [...outer, ...inner];
}

/** One colouring of the product logo. */
export function drawProductLogo(variant: LogoVariant): VideoPicture {
  const inks = INKS[variant];
  const picture = newRgbaImage(LOGO_WIDTH, LOGO_HEIGHT, undefined, 0);
  const cx = 128;
  const cy = 128;
  fillPolygons(picture, [circle(cx, cy, 104)], inks.ball);
  // The wound strands: arcs of circles centred off the ball, clipped by staying inside it.
  const strands: Polygon[] = [
    arcBand(cx - 150, cy + 40, 180, 10, -0.55, 0.42),
    arcBand(cx - 150, cy + 40, 215, 10, -0.5, 0.3),
    arcBand(cx + 170, cy - 60, 200, 10, 2.5, 3.5),
  ];
  fillPolygons(picture, strands, inks.lines);
  // The chart: three rows of three rounded cells, a colour a row.
  const cell = 56;
  const gap = 12;
  const left = 270;
  const top = 128 - (3 * cell + 2 * gap) / 2;
  for (let row = 0; row < 3; row++) {
    const cells: Polygon[] = [];
    for (let col = 0; col < 3; col++)
      cells.push(roundedRectPolygon(left + col * (cell + gap), top + row * (cell + gap), cell, cell, 12));
    fillPolygons(picture, cells, inks.cells[row]);
  }
  return { width: picture.width, height: picture.height, rgba: picture.data };
}

/**
 * A loader of the logo record: the variants already drawn are kept; the
 * missing ones are drawn in one load shared by concurrent callers, and a
 * variant whose drawing fails stays missing (its card stays plain).
 */
export function productLogoLoader(
  draw: (variant: LogoVariant) => VideoPicture | Promise<VideoPicture>,
): () => Promise<ProductLogos> {
  const logos: Partial<Record<LogoVariant, VideoPicture>> = {};
  const load = async (): Promise<ProductLogos> => {
    await Promise.all(
      LOGO_VARIANTS.filter((v) => !logos[v]).map(async (variant) => {
        try {
          logos[variant] = await draw(variant);
        } catch {
          // Left out: the cards that need this variant show the plain backdrop.
        }
      }),
    );
    return { ...logos };
  };
  let loading: Promise<ProductLogos> | null = null;
  return async () => {
    if (LOGO_VARIANTS.every((v) => logos[v])) return { ...logos };
    loading ??= load().finally(() => {
      loading = null;
    });
    return loading;
  };
}

/** The product logos of this thread, drawn once. */
export const loadProductLogos = productLogoLoader(drawProductLogo);
