// Skein photos made in code: a skein of fibre strands in known sRGB colours
// on white paper, beside a darker table, under a chosen light; and
// photo-like copies of them (perspective, blur, noise, JPEG) made with
// ImageMagick. The true paper and yarn areas come with each picture.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { applyHomography, homographyFromRect, type Point, type Quad } from "../../base/page-geometry";
import type { RgbaPicture } from "../../base/services/types";
import type { Rgb } from "../../base/vocabulary";
import { linearToSrgb, rgbToLinear, type Lab } from "../../document";
import { random } from "../../document/testing/random";
import { apply, bradfordMatrix, labToLinear, XYZ_TO_RGB, type Mat3, type Vec3 } from "../skein/colour";

/** Where photo-like copies are kept between runs, keyed by what made them. */
const CACHE = join(dirname(fileURLToPath(import.meta.url)), "../../../build/skein-fixtures");

/** Real photographs shipped by python3-skimage. */
export const SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data";

/** White points (XYZ, Y = 1) of the CIE illuminants, 2° observer. */
const WHITES = {
  D65: [0.95047, 1, 1.08883],
  A: [1.0985, 1, 0.35585],
  F2: [0.99186, 1, 0.67393],
  D50: [0.96422, 1, 0.82521],
} as const satisfies Record<string, Vec3>;

export type Light = keyof typeof WHITES;

export interface SkeinScene {
  readonly width: number;
  readonly height: number;
  /** The yarn's colours and each one's share of the strands (even shares when left out). */
  readonly yarn: readonly Rgb[];
  readonly shares?: readonly number[];
  /** The paper under daylight; L* 92 neutral when left out. */
  readonly paper?: Lab;
  /** The light the scene is lit by (a Bradford cast from daylight). */
  readonly light?: Light;
  /** A light whose cast grows from none at the paper's left edge to full at its right. */
  readonly castAcross?: Light;
  /** Exposure on top of the camera's own (which keeps the paper's brightest channel where daylight puts it). */
  readonly exposure?: number;
  /** The paper's lightness from its left to its right edge, by shading. */
  readonly shade?: readonly [number, number];
  /** Relative luminance noise on the paper, pixel by pixel. */
  readonly paperGrain?: number;
  /** The table: a wood texture made here, or a tiled crop of the wooden table in skimage's coffee photo. */
  readonly table?: "wood" | "coffee";
  readonly seed?: number;
}

export interface SkeinPhoto {
  readonly picture: RgbaPicture;
  /** The true paper (without the skein) and the true yarn, one flag a pixel. */
  readonly paper: Uint8Array;
  readonly yarn: Uint8Array;
}

/** The paper rectangle and the skein ellipse, in fractions of the picture. */
const PAPER = { x0: 0.18, y0: 0.12, x1: 0.82, y1: 0.88 };
const SKEIN = { cx: 0.5, cy: 0.5, rx: 0.17, ry: 0.22 };

/** The Bradford cast that lights a daylight scene with `light`. */
function castOf(light: Light): Mat3 {
  return bradfordMatrix([1, 1, 1], apply(XYZ_TO_RGB, WHITES[light]), 1e-6);
}

/** A picture's bytes read back as RGBA by ImageMagick. */
export function readPictureFile(path: string): RgbaPicture {
  const [width, height] = execFileSync("convert", [path, "-format", "%w %h", "info:"], { encoding: "utf8" })
    .trim()
    .split(" ")
    .map(Number);
  const data = execFileSync("convert", [path, "-colorspace", "sRGB", "-depth", "8", "rgba:-"], {
    maxBuffer: 1 << 30,
  });
  return { width, height, data: new Uint8Array(data.buffer, data.byteOffset, data.length) };
}

/** The wooden table of skimage's coffee photo (a strip beside the saucer), in linear light. */
function coffeeTable(): { width: number; height: number; linear: Float64Array } {
  const photo = readPictureFile(join(SKIMAGE_DATA, "coffee.png"));
  const [x0, width, height] = [485, 115, 400];
  const linear = new Float64Array(width * height * 3);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const i = (y * photo.width + x0 + x) * 4;
      const l = rgbToLinear({ r: photo.data[i], g: photo.data[i + 1], b: photo.data[i + 2] });
      linear.set([l.r, l.g, l.b], (y * width + x) * 3);
    }
  return { width, height, linear };
}

/** Which yarn colour each strand has: spread by the golden ratio so the shares come out even along the skein. */
function strandColour(strand: number, cumulative: readonly number[]): number {
  const t = (strand * 0.6180339887) % 1;
  const c = cumulative.findIndex((edge) => t < edge);
  return c < 0 ? cumulative.length - 1 : c;
}

/** 8-bit sRGB (unrounded) of linear light in steps of 1/65535. */
const ENCODE = Float64Array.from({ length: 65536 }, (_, i) => 255 * linearToSrgb(i / 65535));

/** Renders a skein scene in linear light, then lights, exposes and encodes it as 8-bit sRGB. */
export function renderSkein(scene: SkeinScene): SkeinPhoto {
  const { width, height } = scene;
  const rand = random(scene.seed ?? 7);
  const paperLinear = labToLinear(scene.paper ?? { L: 92, a: 0, b: 0 });
  const yarnLinear = scene.yarn.map((rgb) => rgbToLinear(rgb)).map((l): Vec3 => [l.r, l.g, l.b]);
  const shares = scene.shares ?? scene.yarn.map(() => 1 / scene.yarn.length);
  const cumulative = shares.map((_, i) => shares.slice(0, i + 1).reduce((a, b) => a + b, 0));
  const wood = scene.table === "coffee" ? coffeeTable() : null;
  const cast = scene.light ? castOf(scene.light) : null;
  const across = scene.castAcross ? castOf(scene.castAcross) : null;
  const lit = (v: Vec3): Vec3 => (cast ? apply(cast, v) : v);
  const brightest = Math.max(...lit(paperLinear), ...(across ? apply(across, paperLinear) : []));
  const exposure = (Math.max(...paperLinear) / brightest) * (scene.exposure ?? 1);
  const [from, to] = (scene.shade ?? [92, 92]).map(
    (L) => labToLinear({ L, a: 0, b: 0 })[1] / labToLinear({ L: 92, a: 0, b: 0 })[1],
  );
  const shadeOf = (fx: number): number => {
    const t = Math.min(1, Math.max(0, (fx - PAPER.x0) / (PAPER.x1 - PAPER.x0)));
    return from + (to - from) * t;
  };
  const paperMask = new Uint8Array(width * height);
  const yarnMask = new Uint8Array(width * height);
  const grain = (): number => 1 + (scene.paperGrain ?? 0) * (rand() + rand() + rand() - 1.5) * 2;
  const data = new Uint8ClampedArray(width * height * 4);
  const strandWidth = 0.018 * height;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const fx = (x + 0.5) / width;
      const fy = (y + 0.5) / height;
      const onPaper = fx >= PAPER.x0 && fx < PAPER.x1 && fy >= PAPER.y0 && fy < PAPER.y1;
      const ex = (fx - SKEIN.cx) / SKEIN.rx;
      const ey = (fy - SKEIN.cy) / SKEIN.ry;
      const onSkein = ex * ex + ey * ey <= 1;
      let colour: Vec3;
      if (onSkein) {
        // Strands lie along the skein, wavy, each one twisted (shaded evenly about its colour).
        const along = y + 0.35 * strandWidth * Math.sin((x / width) * 40 + Math.floor(y / strandWidth));
        const strand = Math.floor(along / strandWidth);
        const twist = 1 + 0.06 * Math.sin(((along % strandWidth) / strandWidth) * 2 * Math.PI + x * 0.7);
        colour = yarnLinear[strandColour(strand, cumulative)].map((v) => v * twist) as unknown as Vec3;
        yarnMask[y * width + x] = 1;
      } else if (onPaper) {
        const g = grain() * shadeOf(fx);
        colour = paperLinear.map((v) => v * g) as unknown as Vec3;
        paperMask[y * width + x] = 1;
      } else if (wood) {
        const o = ((y % wood.height) * wood.width + (x % wood.width)) * 3;
        colour = [wood.linear[o], wood.linear[o + 1], wood.linear[o + 2]];
      } else {
        const grainLine = 0.5 + 0.5 * Math.sin(y * 0.21 + 4 * Math.sin(x * 0.013));
        const f = 0.5 + 0.6 * grainLine * (0.8 + 0.4 * rand());
        colour = [0.11 * f, 0.05 * f, 0.022 * f];
      }
      let out = lit(colour);
      if (across) {
        const t = Math.min(1, Math.max(0, (fx - PAPER.x0) / (PAPER.x1 - PAPER.x0)));
        const other = apply(across, colour);
        out = out.map((v, c) => v * (1 - t) + other[c] * t) as unknown as Vec3;
      }
      const i = (y * width + x) * 4;
      for (let c = 0; c < 3; c++)
        data[i + c] = Math.round(
          ENCODE[Math.round(Math.min(1, Math.max(0, out[c] * exposure)) * 65535)] + rand() - 0.5,
        );
      data[i + 3] = 255;
    }
  return { picture: { width, height, data }, paper: paperMask, yarn: yarnMask };
}

/** How the photo-like copy is taken: the corners pulled in (fractions of the sides), a blur, noise, JPEG quality 75. */
const CORNERS: readonly (readonly [number, number])[] = [
  [0.02, 0.08],
  [0.08, 0.01],
  [0.03, 0.06],
  [0.07, 0.02],
];

export interface PhotoCopy {
  readonly picture: RgbaPicture;
  /** Takes a point of the flat render to the copy. */
  readonly map: (p: Point) => Point;
}

/** A photo-like copy of a render, as a camera at an angle takes it (cached). */
export function photoCopy(photo: SkeinPhoto): PhotoCopy {
  const { path, hom } = takeCopy(photo);
  return { picture: readPictureFile(path), map: (p) => applyHomography(hom, p.x, p.y) };
}

/** The JPEG file of a render's photo-like copy (cached). */
export const photoCopyPath = (photo: SkeinPhoto): string => takeCopy(photo).path;

function takeCopy(photo: SkeinPhoto) {
  const { width, height, data } = photo.picture;
  const signs = [
    [1, 1],
    [-1, 1],
    [-1, -1],
    [1, -1],
  ];
  const corners = [
    { x: 0, y: 0 },
    { x: width, y: 0 },
    { x: width, y: height },
    { x: 0, y: height },
  ];
  const moved = corners.map((p, i) => ({
    x: p.x + signs[i][0] * CORNERS[i][0] * width,
    y: p.y + signs[i][1] * CORNERS[i][1] * height,
  }));
  const hom = homographyFromRect(width, height, moved as unknown as Quad);
  if (!hom) throw new Error("The copy's corners make no perspective.");
  const key = createHash("sha256")
    .update(data)
    .update(JSON.stringify(CORNERS))
    .update("seeded")
    .digest("hex")
    .slice(0, 16);
  const path = join(CACHE, `skein-${key}.jpg`);
  if (!existsSync(path)) {
    mkdirSync(CACHE, { recursive: true });
    const raw = join(CACHE, `skein-${key}.rgba`);
    writeFileSync(raw, data);
    const pairs = corners.flatMap((p, i) => [p.x, p.y, moved[i].x, moved[i].y]).join(",");
    // One thread and a fixed seed: the same noise in every run, on every machine.
    execFileSync("convert", [
      ...["-limit", "thread", "1", "-seed", "5"],
      "-size",
      `${width}x${height}`,
      "-depth",
      "8",
      `rgba:${raw}`,
      "-alpha",
      "off",
      "-virtual-pixel",
      "Edge",
      "-distort",
      "Perspective",
      pairs,
      "-blur",
      "0x1.2",
      "-attenuate",
      "0.25",
      "+noise",
      "Gaussian",
      "-quality",
      "75",
      path,
    ]);
    rmSync(raw);
  }
  return { path, hom };
}
