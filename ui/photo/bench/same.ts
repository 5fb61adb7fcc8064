// Checks that this engine turns real photographs and the picture made in
// code into the same charts as another copy of the engine (an earlier
// revision unpacked by bench/photo-same with its close-lines core): every case's cells, colours,
// statistics and recommendation are hashed and compared. Exits with 1 on
// any difference. Each case also runs with its pixel passes shared out over
// the band pool (node threads, as the benchmark's fresh processes run it),
// and each picture again with transparent holes. Arguments: the other
// engine's folder, a scratch folder.
import { createHash } from "node:crypto";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { convertPicture } from "../convert/convert-picture";
import type { ConversionHooks, ConversionResult } from "../convert/result";
import type { ConversionSettings } from "../convert/settings";
import { runSteps, type PictureMask, type RgbaPicture } from "../types";
import { passesAhead } from "../engine/band-pool";
import { benchPhotos, readPhoto } from "./photos";
import { threadPool } from "./threads";

type Convert = typeof convertPicture;

/** A mask of the picture's size: an ellipse over the middle, as a face or subject would give. */
function middleMask(picture: RgbaPicture): PictureMask {
  const { width, height } = picture;
  const data = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const u = (x - width * 0.5) / (width * 0.22);
      const v = (y - height * 0.45) / (height * 0.3);
      if (u * u + v * v <= 1) data[y * width + x] = 255;
    }
  }
  return { width, height, data };
}

const base: ConversionSettings = { craft: "crossStitch", cols: 200, rows: 200, maxColors: 30, mode: "photo" };

/** The cases: the defaults the photo screen starts from, then every switch that changes the path through the engine. */
function cases(picture: RgbaPicture): { name: string; settings: ConversionSettings; hooks?: ConversionHooks }[] {
  const mask = middleMask(picture);
  return [
    { name: "undithered", settings: base },
    { name: "dithered", settings: { ...base, dither: true } },
    { name: "half dither, no edge pass", settings: { ...base, dither: true, ditherStrength: 0.5, cleanEdges: false } },
    {
      name: "own edge settings, cleanup 3, no line colour",
      settings: {
        ...base,
        cols: 150,
        rows: 100,
        maxColors: 12,
        cleanEdges: { reach: 2, flatness: 0, rareShare: 0.01 },
        cleanup: 3,
        closeLines: false,
      },
    },
    { name: "pixel art", settings: { ...base, mode: "pixelArt", cols: 64, rows: 48, maxColors: 16 } },
    {
      name: "crop, tone, letterbox, background by colour",
      settings: {
        ...base,
        crop: { x: 0.1, y: 0.1, width: 0.6, height: 0.7 },
        brightness: 10,
        contrast: -20,
        place: { col: 20, row: 0, cols: 160, rows: 200 },
        removeBackground: true,
        backgroundTolerance: 15,
        backgroundFill: { r: 255, g: 255, b: 255 },
      },
    },
    {
      name: "large grid with kept bands, recommendation",
      settings: { ...base, cols: 400, rows: 300, place: { col: 0, row: 30, cols: 400, rows: 240 }, maxColors: 60 },
      hooks: { recommend: true },
    },
    {
      name: "subject, lasso, keep details",
      settings: {
        ...base,
        removeBackground: true,
        backgroundMethod: "subject",
        subjectMask: mask,
        lasso: [
          [0.05, 0.05],
          [0.95, 0.1],
          [0.6, 0.95],
          [0.1, 0.8],
        ],
        keepDetails: { mask, eyes: [{ x: 0.45, y: 0.4, r: 0.02 }], simplify: 2 },
      },
    },
  ];
}

/** The picture with a transparent hole in its upper right and a half transparent band along its foot. */
function withHoles(picture: RgbaPicture): RgbaPicture {
  const { width, height } = picture;
  const data = picture.data.slice();
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const hole = (x - width * 0.75) ** 2 + (y - height * 0.25) ** 2 < (height * 0.15) ** 2;
      if (hole) data[(y * width + x) * 4 + 3] = 0;
      else if (y > height * 0.9) data[(y * width + x) * 4 + 3] = 90;
    }
  }
  return { width, height, data };
}

function fingerprint(result: ConversionResult): string {
  const hash = createHash("sha256");
  hash.update(new Uint8Array(result.cells.buffer, result.cells.byteOffset, result.cells.byteLength));
  hash.update(JSON.stringify({ colors: result.colors, stats: result.stats, recommended: result.recommendedColors }));
  return hash.digest("hex").slice(0, 16);
}

const [otherFolder, scratch] = process.argv.slice(2);
if (!otherFolder || !scratch) throw new Error("usage: same.ts OTHER-ENGINE-FOLDER SCRATCH-FOLDER");
const here = fileURLToPath(new URL(".", import.meta.url));
const specifier = `./${relative(here, `${otherFolder}/photo/convert/convert-picture.ts`)}`;
const other = ((await import(specifier)) as { convertPicture: Convert }).convertPicture;

const bandThread = join(scratch, "band-thread.mjs");
await build({
  entryPoints: [fileURLToPath(new URL("./band-thread.ts", import.meta.url))],
  bundle: true,
  platform: "node",
  format: "esm",
  outfile: bandThread,
  logLevel: "error",
});
const pool = threadPool(bandThread);
await pool.ready();
let different = 0;
let compared = 0;
for (const photo of benchPhotos(scratch, { width: 1600, height: 1200 })) {
  const opaque = readPhoto(photo, true);
  for (const [variant, picture] of [
    ["", opaque],
    [", holes", withHoles(opaque)],
  ] as const) {
    for (const { name, settings, hooks } of cases(picture)) {
      const ours = fingerprint(runSteps(convertPicture(picture, settings, hooks)));
      const theirs = fingerprint(runSteps(other(picture, settings, hooks)));
      const passes = await passesAhead(pool, picture, settings, null, 0);
      const banded = passes ? fingerprint(runSteps(convertPicture(picture, settings, { ...hooks, passes }))) : ours;
      compared++;
      const same = ours === theirs && banded === ours;
      if (!same) different++;
      const bands = passes ? `, through ${pool.size} band workers` : "";
      console.log(
        `${photo.name} (${photo.width}x${photo.height}${variant}), ${name}: ${same ? `same ${ours}${bands}` : `DIFFERENT ${ours} vs ${theirs}${passes ? `, in bands ${banded}` : ""}`}`,
      );
    }
  }
}
pool.end();
console.log(`${compared - different} same, ${different} different`);
process.exit(different ? 1 : 0);
