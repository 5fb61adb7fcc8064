// Test sheets for the gauge reader, printed by the program's own PDF writer:
// a centimetre ruler, an inch ruler, an ID-1 card and swatches drawn stitch
// by stitch at a known gauge. No Debian package ships photographs of rulers,
// cards or swatches, so the sheets are rendered with pdftoppm and
// "photographed" with ImageMagick on a crop of a real wooden table
// (python3-skimage's coffee.png); the truth comes from the sheet and the warp.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { applyHomography, homographyFromRect, invertHomography, type Point, type Quad } from "../../base/page-geometry";
import type { RgbaPicture } from "../../base/services/types";
import { magickBarrel } from "../../bench-support/magick-barrel";
import { chartSymbolPath, writePdf, type PrintTarget, type Rgb } from "../../print";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";

/** Where rendered sheets and their copies are kept between runs, keyed by what made them. */
const CACHE = join(dirname(fileURLToPath(import.meta.url)), "../../../build/gauge-fixtures");
export const SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data";

const PT_PER_MM = 72 / 25.4;
const INK: Rgb = { r: 25, g: 25, b: 30 };

/** A sheet: its page in millimetres and what it shows. */
export interface Sheet {
  readonly name: string;
  readonly widthMm: number;
  readonly heightMm: number;
  /** Draws in millimetres (the target is scaled). */
  readonly draw: (pen: Pen) => void;
}

/** Drawing in millimetres onto a print target. */
export interface Pen {
  rect(x: number, y: number, w: number, h: number, rgb: Rgb): void;
  polygon(points: readonly number[], rgb: Rgb): void;
  text(text: string, x: number, y: number, size: number): void;
}

const penOf = (target: PrintTarget): Pen => ({
  rect: (x, y, w, h, rgb) => target.fillRect(x * PT_PER_MM, y * PT_PER_MM, w * PT_PER_MM, h * PT_PER_MM, rgb),
  polygon: (points, rgb) =>
    target.polygon(
      points.map((v) => v * PT_PER_MM),
      rgb,
    ),
  text: (text, x, y, size) => target.text(text, x * PT_PER_MM, y * PT_PER_MM, "sans", size, INK),
});

/** Where the ruler strips start and where their first mark is, in millimetres. */
export const RULER_STRIP = { x: 8, y: 10, height: 24, firstMark: 6 } as const;
const STRIP: Rgb = { r: 247, g: 240, b: 214 };

/** A ruler strip with ticks every `tick` mm from the top edge, each `lengthOf(i)` mm long, numbered every `every` ticks. */
function rulerSheet(
  name: string,
  lengthMm: number,
  tick: number,
  ticks: number,
  lengthOf: (i: number) => number,
  every: number,
): Sheet {
  return {
    name,
    widthMm: lengthMm + 2 * RULER_STRIP.x,
    heightMm: RULER_STRIP.height + 2 * RULER_STRIP.y,
    draw(pen) {
      const { x, y, height, firstMark } = RULER_STRIP;
      pen.rect(x, y, lengthMm, height, STRIP);
      for (let i = 0; i <= ticks; i++) {
        const at = x + firstMark + i * tick;
        pen.rect(at - 0.1, y, 0.2, lengthOf(i), INK);
        if (i % every === 0) pen.text(String(i / every), at - 1, y + 14, 8);
      }
    },
  };
}

/** 16 cm of millimetre ticks, longer at every 5 and 10 mm. */
export const CM_RULER = rulerSheet("cm-ruler", 175, 1, 160, (i) => (i % 10 === 0 ? 8 : i % 5 === 0 ? 5.5 : 3.5), 10);

/** 6 inches of 1/16 ticks, longer at every 1/8, 1/4, 1/2 and inch. */
export const INCH_RULER = rulerSheet(
  "inch-ruler",
  165,
  25.4 / 16,
  96,
  (i) => (i % 16 === 0 ? 8.5 : i % 8 === 0 ? 6.5 : i % 4 === 0 ? 5 : i % 2 === 0 ? 3.8 : 2.6),
  16,
);

/** An ID-1 card (85.6 × 53.98 mm, corners rounded 3.18 mm) at (12, 12) mm. */
export const CARD_AT = { x: 12, y: 12, width: 85.6, height: 53.98 } as const;
export const CARD: Sheet = {
  name: "card",
  widthMm: 110,
  heightMm: 78,
  draw(pen) {
    const { x, y, width, height } = CARD_AT;
    const r = 3.18;
    const points: number[] = [];
    const corners = [
      [x + width - r, y + r, -90],
      [x + width - r, y + height - r, 0],
      [x + r, y + height - r, 90],
      [x + r, y + r, 180],
    ] as const;
    for (const [cx, cy, from] of corners)
      for (let a = 0; a <= 90; a += 10) {
        const rad = ((from + a) * Math.PI) / 180;
        points.push(cx + r * Math.cos(rad), cy + r * Math.sin(rad));
      }
    pen.polygon(points, { r: 38, g: 84, b: 150 });
  },
};

/** The corners of the card on its sheet, in millimetres, in order round it. */
export const CARD_CORNERS: readonly Point[] = [
  { x: CARD_AT.x, y: CARD_AT.y },
  { x: CARD_AT.x + CARD_AT.width, y: CARD_AT.y },
  { x: CARD_AT.x + CARD_AT.width, y: CARD_AT.y + CARD_AT.height },
  { x: CARD_AT.x, y: CARD_AT.y + CARD_AT.height },
];

export type SwatchStitch = "singleCrochet" | "stockinette" | "c2c";

/** A swatch sheet: 4 × 4 inches of stitches at a gauge per 4 inches, on a white page with a 15 mm margin. */
export interface SwatchSheet extends Sheet {
  readonly stitches: number;
  readonly rows: number;
  /** The swatch's box on the sheet in millimetres. */
  readonly box: { readonly x: number; readonly y: number; readonly width: number; readonly height: number };
}

const YARN: Rgb = { r: 190, g: 120, b: 110 };
const shade = (rgb: Rgb, f: number): Rgb => ({ r: rgb.r * f, g: rgb.g * f, b: rgb.b * f });

/** One stitch in its cell (x, y, w, h in mm). */
const STITCH_DRAWERS: Record<SwatchStitch, (pen: Pen, x: number, y: number, w: number, h: number) => void> = {
  // Two bands a row: the stitch's top loops (a wide dark band) over its post (a narrow light band).
  singleCrochet(pen, x, y, w, h) {
    pen.rect(x, y, w, h, shade(YARN, 0.35));
    pen.polygon(
      [x + 0.1 * w, y + 0.1 * h, x + 0.9 * w, y + 0.1 * h, x + 0.8 * w, y + 0.55 * h, x + 0.2 * w, y + 0.55 * h],
      shade(YARN, 0.75),
    );
    pen.rect(x + 0.2 * w, y + 0.6 * h, 0.6 * w, 0.32 * h, shade(YARN, 0.95));
  },
  // A V of two slanted legs in each column.
  stockinette(pen, x, y, w, h) {
    pen.rect(x, y, w, h, shade(YARN, 0.45));
    const m = x + w / 2;
    pen.polygon([x + 0.05 * w, y, x + 0.42 * w, y, m, y + 0.95 * h, m - 0.1 * w, y + 0.95 * h], YARN);
    pen.polygon([x + 0.58 * w, y, x + 0.95 * w, y, m + 0.1 * w, y + 0.95 * h, m, y + 0.95 * h], shade(YARN, 1.2));
  },
  // A tile of three posts with a gap round it.
  c2c(pen, x, y, w, h) {
    pen.rect(x, y, w, h, shade(YARN, 0.4));
    for (let i = 0; i < 3; i++)
      pen.rect(x + (0.08 + 0.3 * i) * w, y + 0.08 * h, 0.24 * w, 0.84 * h, shade(YARN, 1.1 - 0.12 * i));
  },
};

export function swatchSheet(stitch: SwatchStitch, stitches: number, rows: number): SwatchSheet {
  const side = 4 * 25.4;
  const box = { x: 15, y: 15, width: side, height: side };
  return {
    name: `${stitch}-${stitches}x${rows}`,
    widthMm: side + 30,
    heightMm: side + 30,
    stitches,
    rows,
    box,
    draw(pen) {
      const w = side / stitches;
      const h = side / rows;
      for (let r = 0; r < rows; r++)
        for (let s = 0; s < stitches; s++) STITCH_DRAWERS[stitch](pen, box.x + s * w, box.y + r * h, w, h);
    },
  };
}

/** The sensor noise of a photo-like copy, seeded. */
const NOISE = "-seed 1 -attenuate 0.3 +noise Gaussian";

const digest = (...parts: (string | Uint8Array)[]): string => {
  const h = createHash("sha256");
  for (const p of parts) h.update(p);
  return h.digest("hex").slice(0, 16);
};

/** The sheet printed and rendered flat by pdftoppm at `dpi`: the PNG's path (made once, then kept). */
export async function renderSheet(sheet: Sheet, dpi: number): Promise<string> {
  const fonts = loadTestPrintFonts();
  const bytes = await writePdf(
    [{ width: sheet.widthMm * PT_PER_MM, height: sheet.heightMm * PT_PER_MM, draw: (t) => sheet.draw(penOf(t)) }],
    fonts,
    { symbolPath: chartSymbolPath, info: { creationDate: new Date(0) } },
  );
  const folder = join(CACHE, digest(bytes));
  mkdirSync(folder, { recursive: true });
  const out = join(folder, `${sheet.name}-${dpi}`);
  if (!existsSync(`${out}.png`)) {
    writeFileSync(join(folder, `${sheet.name}.pdf`), bytes);
    execFileSync("pdftoppm", ["-png", "-r", String(dpi), "-singlefile", join(folder, `${sheet.name}.pdf`), out]);
  }
  return `${out}.png`;
}

/** How a photo-like copy is made of a render. */
export interface PhotoRecipe {
  /** Table around the sheet, as a fraction of its longer side. */
  readonly border: number;
  /** Each corner's move inwards as fractions of the width and height (top-left, top-right, bottom-right, bottom-left). */
  readonly corners: readonly (readonly [number, number])[];
  /** ImageMagick's barrel coefficient c of "0 0 c (1 − c)", 0 for none. */
  readonly barrel: number;
  /** Darkening from left to right, 0–1. */
  readonly shade: number;
}

export interface PhotoCopy {
  readonly path: string;
  /** A point of the flat render in the copy. */
  readonly map: (p: Point) => Point;
  /** A point of the copy back on the flat render. */
  readonly unmap: (p: Point) => Point;
}

const TABLE_CROP = "100x220+495+5";

/**
 * A photo-like copy of a render: the sheet on a crop of a wooden table, its
 * corners pulled in (perspective), a small barrel, a light gradient, a warm
 * cast, `-blur 0x1.2`, noise and JPEG quality 75. Made once, then kept.
 */
export function photoCopy(render: string, recipe: PhotoRecipe): PhotoCopy {
  const [w0, h0] = execFileSync("identify", ["-format", "%w %h", render], { encoding: "utf8" }).split(" ").map(Number);
  const b = Math.round(recipe.border * Math.max(w0, h0));
  const W = w0 + 2 * b;
  const H = h0 + 2 * b;
  const signs = [
    [1, 1],
    [-1, 1],
    [-1, -1],
    [1, -1],
  ];
  const page = [
    { x: b, y: b },
    { x: b + w0, y: b },
    { x: b + w0, y: b + h0 },
    { x: b, y: b + h0 },
  ];
  const moved = page.map((p, i) => ({
    x: p.x + signs[i][0] * recipe.corners[i][0] * w0,
    y: p.y + signs[i][1] * recipe.corners[i][1] * h0,
  }));
  const hom = homographyFromRect(w0, h0, moved as unknown as Quad)!;
  const c = recipe.barrel;
  const barrel = magickBarrel(W, H, c);
  const map = (p: Point): Point => barrel.forward(applyHomography(hom, p.x, p.y));
  const inverse = invertHomography(hom)!;
  const unmap = (p: Point): Point => {
    const q = barrel.back(p);
    return applyHomography(inverse, q.x, q.y);
  };
  const path = render.replace(/\.png$/, `-photo-${digest(render, JSON.stringify(recipe), NOISE)}.jpg`);
  if (!existsSync(path)) {
    const pairs = page.flatMap((p, i) => [p.x, p.y, moved[i].x, moved[i].y]).join(",");
    const grey = Math.round(255 * (1 - recipe.shade))
      .toString(16)
      .padStart(2, "0")
      .repeat(3);
    execFileSync("convert", [
      // One thread and a fixed seed: the same noise in every run, on every machine.
      ...["-limit", "thread", "1"],
      ...["(", join(SKIMAGE_DATA, "coffee.png"), "-crop", TABLE_CROP, "+repage", "-resize", `${W}x${H}!`, ")"],
      ...["(", render, "-alpha", "set", "-bordercolor", "none", "-border", String(b), "-virtual-pixel", "transparent"],
      ...["-distort", "Perspective", pairs, ...(c !== 0 ? ["-distort", "Barrel", `0 0 ${c} ${1 - c}`] : []), ")"],
      ...["-compose", "over", "-composite"],
      ...[
        "(",
        "-size",
        `${H}x${W}`,
        `gradient:#ffffff-#${grey}`,
        "-rotate",
        "90",
        ")",
        "-compose",
        "multiply",
        "-composite",
      ],
      ...[
        "-channel",
        "R",
        "-evaluate",
        "multiply",
        "1.05",
        "-channel",
        "B",
        "-evaluate",
        "multiply",
        "0.88",
        "+channel",
      ],
      ...["-blur", "0x1.2", ...NOISE.split(" "), "-quality", "75", path],
    ]);
  }
  return { path, map, unmap };
}

/** A straight copy: the sheet on the table, lit and blurred, without a warp. */
export const STRAIGHT: PhotoRecipe = {
  border: 0.08,
  corners: [
    [0, 0],
    [0, 0],
    [0, 0],
    [0, 0],
  ],
  barrel: 0,
  shade: 0.2,
};

/** A random recipe: corners moved by up to `perspective` of a side, a small barrel. */
export function randomRecipe(random: () => number, perspective = 0.08): PhotoRecipe {
  return {
    border: 0.05 + 0.05 * random(),
    corners: Array.from({ length: 4 }, () => [perspective * random(), perspective * random()] as const),
    barrel: 0.02 * random(),
    shade: 0.35 * random(),
  };
}

/** A picture file decoded to RGBA by ImageMagick. */
export function readPicture(path: string): RgbaPicture {
  const [width, height] = execFileSync("identify", ["-format", "%w %h", path], { encoding: "utf8" })
    .split(" ")
    .map(Number);
  const data = execFileSync("convert", [path, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 30 });
  return { width, height, data: new Uint8Array(data.buffer, data.byteOffset, data.length) };
}

/** A sheet point in millimetres at `dpi` on the flat render. */
export const atDpi = (p: Point, dpi: number): Point => ({ x: (p.x * dpi) / 25.4 - 0.5, y: (p.y * dpi) / 25.4 - 0.5 });

/** A ruler's or a card's sheet above a swatch sheet on one page, as a photo of a swatch beside either shows them. */
export function sheetAboveSwatch(top: Sheet, swatch: SwatchSheet): SwatchSheet {
  const below = top.heightMm;
  const shifted = (pen: Pen): Pen => ({
    rect: (x, y, w, h, rgb) => pen.rect(x, y + below, w, h, rgb),
    polygon: (points, rgb) =>
      pen.polygon(
        points.map((v, i) => (i % 2 === 1 ? v + below : v)),
        rgb,
      ),
    text: (text, x, y, size) => pen.text(text, x, y + below, size),
  });
  return {
    ...swatch,
    name: `${top.name}-${swatch.name}`,
    widthMm: Math.max(top.widthMm, swatch.widthMm),
    heightMm: below + swatch.heightMm,
    box: { ...swatch.box, y: swatch.box.y + below },
    draw(pen) {
      top.draw(pen);
      swatch.draw(shifted(pen));
    },
  };
}

/** A single-crochet swatch at 16 × 18 per 4 in under an inch ruler, as the gauge dialog's tests photograph it. */
export const RULER_AND_SWATCH = sheetAboveSwatch(INCH_RULER, swatchSheet("singleCrochet", 16, 18));

/** A straight photo-like copy of the sheet rendered at `dpi`. */
export const straightCopy = async (sheet: Sheet, dpi: number): Promise<PhotoCopy> =>
  photoCopy(await renderSheet(sheet, dpi), STRAIGHT);
