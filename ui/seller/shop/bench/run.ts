// Times the shop pictures of a 200 × 200 chart of 24 colours: 48 pictures
// (the four kinds at twelve sizes, the most one folder grant holds) drawn as
// the worker draws them, the time per picture by kind, and each square
// picture's PNG file beside ImageMagick writing a PNG of the same pixels.
// Then, in Debian's chromium, the 48 pictures saved as JPEG (default quality
// and cap) as the dialog saves them: drawn and encoded in the shop pictures
// worker through its client, into a stand-in folder, with the time per
// picture, the batch and the interface thread's longest task meanwhile
// (target: under 50 ms; as the gaps of a timer and, from a trace, as thread
// time, which a loaded machine does not stretch); and each square picture's JPEG encoded by the
// engine's offscreen canvas beside ImageMagick's on the same pixels (checked
// equal to node's) at the same quality, at ImageMagick's own chroma sampling
// and at the engine's 4:2:0, once the files are seen to decode to the same
// size and look alike. Run through bench/shop-pictures.
import { execFileSync, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { withBenchPage } from "../../../bench-support/bench-page";
// @ts-expect-error: the trace reader is a plain JavaScript module.
import { longestTaskThreadMs, TASK_TRACE_CATEGORIES } from "../../../bench-support/trace-tasks.mjs";
import { runTool } from "../../../bench-support/debian-files";
import { summary, timeMs, vsYardstick } from "../../../bench-support/summary";
import { encodePng } from "../../png/encode";
import {
  DEFAULT_SHOP_PICTURE_CONFIG,
  DEFAULT_SHOP_SIZES,
  renderShopPicture,
  SHOP_PICTURE_KINDS,
  shopJpegQuality,
  type ShopListingData,
  type ShopPictureConfig,
  type ShopPictureKind,
} from "../index";
import { NAME_ONLY_BRAND, ringChart, testListing } from "../testing";

const RUNS = Number(process.env.SHOP_BENCH_RUNS ?? 3);
// The shop's own sizes, and in a full run (not BENCH_SMOKE) more shapes and sizes up to 4096 px.
const SIZES = [
  ...DEFAULT_SHOP_SIZES,
  ...(process.env.BENCH_SMOKE
    ? []
    : [
        [1080, 1080],
        [1200, 1500],
        [1500, 1000],
        [3000, 3000],
        [3000, 2000],
        [2000, 3000],
        [1280, 720],
        [4096, 2304],
        [640, 640],
      ]
  ).map(([width, height]) => ({ id: `s${width}x${height}`, width, height })),
];
const config: ShopPictureConfig = { ...DEFAULT_SHOP_PICTURE_CONFIG, sizes: SIZES };
const options = { config, background: "linen" } as const;
const listing = testListing(ringChart(200, 200, 24), NAME_ONLY_BRAND, true);
const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-shop-"));

const perKind = new Map<ShopPictureKind, number[]>(SHOP_PICTURE_KINDS.map((k) => [k, []]));
const perPixel: number[] = [];
const whole: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const start = performance.now();
  for (const kind of SHOP_PICTURE_KINDS)
    for (const size of SIZES) {
      const t = performance.now();
      const drawn = renderShopPicture(listing, kind, size, options);
      const ms = performance.now() - t;
      perKind.get(kind)!.push(ms);
      perPixel.push((ms * 1e6) / (drawn.width * drawn.height));
    }
  whole.push((performance.now() - start) / 1000);
}
console.log(
  `# ${SIZES.length * SHOP_PICTURE_KINDS.length} pictures of a 200 x 200 chart of 24 colours a run, linen, watermarked`,
);
summary("shop pictures 48 drawn", "s", whole, 2);
for (const [kind, times] of perKind) summary(`shop picture draw ${kind} (12 sizes)`, "ms", times, 0);
summary("shop picture draw per megapixel", "ms", perPixel, 0);

const UI = join(import.meta.dirname, "../../..");
const SQUARE = DEFAULT_SHOP_SIZES[0];
const encode = { format: "jpeg", quality: shopJpegQuality(null), cap: config.jpegMaxBytes } as const;
const plans = SHOP_PICTURE_KINDS.flatMap((kind) => SIZES.map((size) => ({ kind, size })));

// The dialog's client and worker, and its save, in the page; the folder is a
// stand-in that keeps nothing. The listing goes over as plain data with the
// fonts the page loads, as the dialog sends it, and a preview is drawn first.
const PAGE_SCRIPT = `
import { ShopPictureClient } from ${JSON.stringify(join(UI, "seller/shop/client.ts"))};
import { listingOf, WORKER_ENCODERS } from ${JSON.stringify(join(UI, "seller/shop/protocol.ts"))};
import { saveShopPictures } from ${JSON.stringify(join(UI, "seller/shop/save.ts"))};
import { loadPrintFonts } from ${JSON.stringify(join(UI, "print/fonts/load.ts"))};
import { watchThread } from ${JSON.stringify(join(UI, "bench-support/thread-probe.ts"))};
const client = new ShopPictureClient();
let listing;
const files = {
  pickExportFolder: async () => "bench",
  existingInExportFolder: async () => [],
  writeExportInFolder: async () => {},
  releaseExportFolder: async () => {},
};
const sha256 = async (bytes) =>
  Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)), (b) => b.toString(16).padStart(2, "0")).join("");
const base64 = (bytes) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};
window.saveAll = async (plans, options, encode) => {
  const perPicture = [];
  const make = async (plan) => {
    const started = performance.now();
    const made = await client.make(plan, options, encode);
    perPicture.push(performance.now() - started);
    return made;
  };
  const before = client.encodedHere;
  const stop = watchThread();
  performance.mark("shop-save-start");
  const started = performance.now();
  const saved = await saveShopPictures(listing, plans, {
    files, folderTitle: "bench", format: encode.format, quality: encode.quality, jpegMaxBytes: encode.cap,
    background: options.background, pictureOptions: options, confirmReplace: async () => true, make,
  });
  const ms = performance.now() - started;
  performance.mark("shop-save-end");
  const longest = stop();
  return { ms, longest, perPicture, count: saved.count, lowered: saved.lowered, encodedHere: client.encodedHere - before };
};
window.encodeJpeg = async (kind, size, options, quality, runs) => {
  const { picture } = await client.draw(kind, size, options);
  const times = [];
  let bytes;
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    bytes = await WORKER_ENCODERS.jpeg(picture, quality);
    times.push(performance.now() - started);
  }
  return { times, pixels: await sha256(picture.data), jpeg: base64(bytes) };
};
window.setUp = async (data, cells, options) => {
  const sent = { ...data, source: { ...data.source, cells: Uint16Array.from(cells) }, fontBytes: (await loadPrintFonts()).bytes };
  client.setListing(sent);
  listing = listingOf(sent);
  await client.draw("cover", { id: "preview", width: 640, height: 640 }, options);
};
`;

const { fonts: _fonts, wording: fullWording, ...plain } = listing;
const { formatNumber: _formatNumber, ...wording } = fullWording;
const listingData: Omit<ShopListingData, "fontBytes"> = {
  ...plain,
  source: { ...plain.source, cells: new Uint16Array(0) },
  wording: { ...wording, locale: "en-US" },
};
type Saved = { ms: number; longest: number; perPicture: number[]; count: number; lowered: number; encodedHere: number };
type EngineJpeg = { times: number[]; pixels: string; jpeg: string };
const engineJpegs = new Map<ShopPictureKind, EngineJpeg>();
await withBenchPage(PAGE_SCRIPT, "setUp", async (call, tab) => {
  const browser = tab.context().browser()!;
  await call("setUp", listingData, Array.from(listing.source.cells), options);
  const perPicture: number[] = [];
  const batch: number[] = [];
  const longest: number[] = [];
  const longestThread: number[] = [];
  let lowered = 0;
  let encodedHere = 0;
  for (let run = 0; run < RUNS; run++) {
    await browser.startTracing(tab, { categories: TASK_TRACE_CATEGORIES });
    const saved = await call<Saved>("saveAll", plans, options, encode);
    longestThread.push(longestTaskThreadMs(await browser.stopTracing(), "shop-save-start", "shop-save-end"));
    if (saved.count !== plans.length) throw new Error(`the browser saved ${saved.count} of ${plans.length} pictures`);
    perPicture.push(...saved.perPicture);
    batch.push(saved.ms / 1000);
    longest.push(saved.longest);
    lowered = saved.lowered;
    encodedHere = saved.encodedHere;
  }
  console.log(
    `# chromium: ${plans.length} JPEG pictures a run at quality ${encode.quality} under ${encode.cap / 1024} KB, ${lowered} lowered to fit, ${encodedHere} encoded on the interface thread`,
  );
  summary(`shop pictures ${plans.length} saved as JPEG in chromium's worker`, "s", batch, 2);
  summary("shop picture saved as JPEG in chromium's worker", "ms", perPicture, 0);
  summary(`shop pictures ${plans.length} saved: the interface's longest task`, "ms", longest, 0);
  summary(`shop pictures ${plans.length} saved: the interface's longest task, thread time`, "ms", longestThread, 0);
  for (const kind of SHOP_PICTURE_KINDS)
    engineJpegs.set(kind, await call<EngineJpeg>("encodeJpeg", kind, SQUARE, options, encode.quality, RUNS));
});

const quality = String(Math.round(encode.quality * 100));
/** ImageMagick's JPEG of the raw 2000 × 2000 RGBA file at the batch's quality. */
const magickJpeg = (raw: string, extra: readonly string[], out: string) =>
  execFileSync("convert", [
    "-size",
    "2000x2000",
    "-depth",
    "8",
    `rgba:${raw}`,
    "-quality",
    quality,
    ...extra,
    `jpg:${out}`,
  ]);
/** The RMSE (0 to 1) between two pictures by ImageMagick's compare, which exits 1 when they differ at all. */
function rmse(a: string, b: string): number {
  const compared = spawnSync("compare", ["-metric", "RMSE", a, b, "null:"], { encoding: "utf8" });
  const value = Number(/\(([\d.e-]+)\)/.exec(compared.stderr)?.[1]);
  if (compared.status === 2 || Number.isNaN(value)) throw new Error(`compare ${a} ${b} failed: ${compared.stderr}`);
  return value;
}
for (const kind of SHOP_PICTURE_KINDS) {
  const drawn = renderShopPicture(listing, kind, SQUARE, options);
  const raw = join(folder, `${kind}.rgba`);
  writeFileSync(raw, drawn.picture.data);
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    let t = performance.now();
    await encodePng(drawn.picture, { deflate: async (data) => deflateSync(data) });
    ours.push(performance.now() - t);
    t = performance.now();
    execFileSync("convert", ["-size", "2000x2000", "-depth", "8", `rgba:${raw}`, `png:${join(folder, `${kind}.png`)}`]);
    theirs.push(performance.now() - t);
  }
  const a = summary(`shop png encode ${kind} 2000x2000`, "ms", ours, 0);
  const b = summary(`imagemagick png encode ${kind} 2000x2000`, "ms", theirs, 0);
  vsYardstick(`shop png encode ${kind} 2000x2000`, a, b);

  const engine = engineJpegs.get(kind)!;
  if (engine.pixels !== createHash("sha256").update(drawn.picture.data).digest("hex"))
    throw new Error(`the ${kind} picture drawn in chromium differs from node's`);
  const engineFile = join(folder, `${kind}.chromium.jpg`);
  writeFileSync(engineFile, Buffer.from(engine.jpeg, "base64"));
  // ImageMagick at its own sampling, which keeps the colour at full resolution
  // at this quality, and at the engine's 4:2:0, which writes the engine's file;
  // the engine's halved colour alone puts about 0.07 RMSE between its file and
  // the first on the chart's small coloured symbols
  const magickFile = join(folder, `${kind}.magick.jpg`);
  const magick420File = join(folder, `${kind}.magick420.jpg`);
  const magick = { default: [] as number[], subsampled: [] as number[] };
  for (let run = 0; run < RUNS; run++) {
    magick.default.push(await timeMs(() => magickJpeg(raw, [], magickFile)));
    magick.subsampled.push(await timeMs(() => magickJpeg(raw, ["-sampling-factor", "4:2:0"], magick420File)));
  }
  const files = [engineFile, magickFile, magick420File];
  const sizes = runTool("identify", ["-format", "%wx%h %b\n", ...files])
    .trim()
    .split("\n");
  if (sizes.some((line) => !line.startsWith("2000x2000 ")))
    throw new Error(`the ${kind} JPEGs decode to ${sizes.join(", ")}, not all 2000x2000`);
  const [fromDefault, from420] = [rmse(engineFile, magickFile), rmse(engineFile, magick420File)];
  if (!(fromDefault < 0.1 && from420 < 0.01))
    throw new Error(`the ${kind} JPEGs differ: RMSE ${fromDefault} and, at 4:2:0, ${from420}`);
  const bytes = sizes.map((line) => line.split(" ")[1]);
  console.log(
    `# ${kind} JPEGs 2000x2000: chromium ${bytes[0]}, imagemagick ${bytes[1]} (RMSE to chromium's ${fromDefault.toFixed(4)}), at 4:2:0 ${bytes[2]} (RMSE ${from420.toFixed(4)})`,
  );
  const c = summary(`chromium jpeg encode ${kind} 2000x2000`, "ms", engine.times, 0);
  const d = summary(`imagemagick jpeg encode ${kind} 2000x2000`, "ms", magick.default, 0);
  const e = summary(`imagemagick jpeg encode 4:2:0 ${kind} 2000x2000`, "ms", magick.subsampled, 0);
  vsYardstick(`chromium jpeg encode ${kind} 2000x2000`, c, d);
  vsYardstick(`chromium jpeg encode ${kind} 2000x2000 beside imagemagick 4:2:0`, c, e);
}
rmSync(folder, { recursive: true, force: true });
