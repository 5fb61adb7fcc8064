// Several pictures in one chart, in Debian's chromium. First, the interface
// thread while a picture's frame is dragged among 12 pictures: every 16 ms
// the frame moves, the combined preview (12 display copies of 800 px into a
// canvas of at most 1,200 px) is drawn anew and shown turned in the photo
// pane's canvas, as the photo screen does on each move; figure: the longest
// task (the longest gap between two turns of a 4 ms timer; target: under
// 16 ms). Second, combining 12 real photographs (Debian packages, each made
// 2,000 px on its long side as an added picture is, about 32 megapixels in
// all) in a 4 × 3 grid into a 3,000 px plan, with the blend modes and fades
// taking turns, through the photo engine worker; the yardstick is
// ImageMagick compositing the same layers into the same places with the
// same blend modes and fades (its whole process), and the two results are
// compared first. Run through bench/photo-pictures; PHOTO_PICTURES_BENCH_RUNS
// sets the runs (default 3).
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import {
  arrangePictures,
  composePictures,
  compositionPlan,
  compositionSize,
  MAX_PICTURES,
  type ComposePlan,
  type PictureBlend,
  type PictureLayer,
  type RgbaPicture,
} from "..";
import { summary } from "../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { MAGICK, benchPhotos, readPhoto, type BenchPhoto } from "./photos";

const RUNS = Number(process.env.PHOTO_PICTURES_BENCH_RUNS ?? 3);
const UI = resolve(import.meta.dirname, "../..");
const SCREEN = join(UI, "screens/photo");
const ADDED_SIDE = 2000;
const BLENDS: readonly PictureBlend[] = ["normal", "multiply", "screen"];
const MAGICK_BLEND: Readonly<Record<PictureBlend, string>> = { normal: "Over", multiply: "Multiply", screen: "Screen" };

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${JSON.stringify(join(UI, "photo/engine/client.ts"))};
import { updatePicture } from ${JSON.stringify(join(UI, "photo/compose/layers.ts"))};
import { drawCombined, previewSize } from ${JSON.stringify(join(SCREEN, "crop/combined-preview.ts"))};
import { draggedPlace } from ${JSON.stringify(join(SCREEN, "crop/frames.ts"))};
import { watchThread } from ${JSON.stringify(join(UI, "bench-support/thread-probe.ts"))};

const settle = (ms = 300) => new Promise((resolve) => setTimeout(resolve, ms));
const pane = document.createElement("canvas");
document.body.append(pane);

// 12 display copies of 800 px, each a different pattern, in a 4 × 3 grid.
function displays() {
  return Array.from({ length: 12 }, (_, i) => {
    const canvas = document.createElement("canvas");
    canvas.width = 800;
    canvas.height = 533;
    const context = canvas.getContext("2d");
    const gradient = context.createLinearGradient(0, 0, 800, 533);
    gradient.addColorStop(0, "hsl(" + i * 30 + " 70% 40%)");
    gradient.addColorStop(1, "hsl(" + (i * 30 + 120) + " 60% 70%)");
    context.fillStyle = gradient;
    context.fillRect(0, 0, 800, 533);
    return canvas;
  });
}

window.dragBench = async (runs) => {
  const shown = displays();
  const start = shown.map((display, i) => ({
    id: i + 1, name: "p" + i, width: 2000, height: 1333, display, displayWidth: 800, displayHeight: 533,
    place: { x: (i % 4) / 4, y: Math.floor(i / 4) / 3, width: 0.25, height: 1 / 3 },
    fit: "cover", opacity: i % 2 ? 0.8 : 1, blend: ["normal", "multiply", "screen"][i % 3],
  }));
  // As on the screen: one preview canvas redrawn in place, copied turned into the pane's canvas.
  const preview = document.createElement("canvas");
  Object.assign(preview, previewSize(3000, 1333));
  pane.width = preview.height;
  pane.height = preview.width;
  const longest = [];
  for (let run = 0; run < runs; run++) {
    let pictures = start;
    const stop = watchThread();
    const began = performance.now();
    for (let step = 0; performance.now() - began < 3000; step++) {
      const dx = 0.3 * Math.sin(step / 20);
      pictures = updatePicture(pictures, 6, { place: draggedPlace(start[5].place, 1, "frame", dx, dx / 2) });
      drawCombined(preview.getContext("2d"), pictures, preview.width, preview.height);
      const context = pane.getContext("2d");
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.clearRect(0, 0, pane.width, pane.height);
      context.translate(pane.width / 2, pane.height / 2);
      context.rotate(Math.PI / 2);
      context.drawImage(preview, -preview.width / 2, -preview.height / 2);
      await new Promise((resolve) => setTimeout(resolve, 16));
    }
    longest.push(stop());
    await settle();
  }
  return longest;
};

window.composeBench = async (runs, sizes, plan) => {
  const engine = createPhotoEngine();
  const times = [];
  try {
    for (const [i, size] of sizes.entries()) {
      const data = new Uint8ClampedArray(await (await fetch("./layer-" + i + ".rgba")).arrayBuffer());
      await engine.addLayer(i + 1, { width: size[0], height: size[1], data });
    }
    for (let run = 0; run < runs; run++) {
      const began = performance.now();
      await engine.compose(plan);
      times.push(performance.now() - began);
    }
    return { times, mode: engine.mode };
  } finally {
    engine.dispose();
  }
};
`;

function run(command: string, args: readonly string[]): number {
  const began = performance.now();
  const done = spawnSync(command, args, { encoding: "utf8", maxBuffer: 1 << 20 });
  if (done.status !== 0) throw new Error(`${command} failed: ${done.stderr || done.error}`);
  return performance.now() - began;
}

/** 12 layers cut from the real photographs (in turn), each at most 2,000 px on its long side, as raw RGBA files. */
function layers(folder: string): BenchPhoto[] {
  const real = benchPhotos(folder, { width: 400, height: 300 }).filter(
    (p) => p.source !== "made in code" && Math.max(p.width, p.height) >= ADDED_SIDE,
  );
  if (real.length === 0) throw new Error("no photograph of 2,000 px or more among the bench photographs");
  return Array.from({ length: MAX_PICTURES }, (_, i) => {
    const photo = real[i % real.length];
    const scale = ADDED_SIDE / Math.max(photo.width, photo.height);
    const width = Math.round(photo.width * scale);
    const height = Math.round(photo.height * scale);
    const raw = join(folder, `layer-${i}.rgba`);
    // Every other layer is the photograph turned half round, so repeated photographs differ.
    run(MAGICK, [
      "-size",
      `${photo.width}x${photo.height}`,
      "-depth",
      "8",
      `rgba:${photo.raw}`,
      ...(i % 2 ? ["-rotate", "180"] : []),
      "-resize",
      `${width}x${height}!`,
      "-depth",
      "8",
      `rgba:${raw}`,
    ]);
    return { name: `${photo.name}-${i}`, source: photo.source, width, height, raw };
  });
}

/** The plan: the 4 × 3 grid into at most 3,000 px, blend modes and fades taking turns. */
function planFor(photos: readonly BenchPhoto[]): ComposePlan {
  const list: PictureLayer[] = photos.map((p, i) => ({
    id: i + 1,
    name: p.name,
    width: p.width,
    height: p.height,
    display: null,
    displayWidth: 0,
    displayHeight: 0,
    place: { x: 0, y: 0, width: 1, height: 1 },
    fit: "cover",
    opacity: i % 2 ? 0.8 : 1,
    blend: BLENDS[i % 3],
  }));
  const { layers: placed, aspect } = arrangePictures(list, "grid");
  return compositionPlan(placed, compositionSize(placed, aspect));
}

/** ImageMagick's arguments for the same composition: each layer cut to cover its frame, faded, then composed by its blend mode. */
function magickArgs(photos: readonly BenchPhoto[], plan: ComposePlan, out: string): string[] {
  const args = ["-size", `${plan.width}x${plan.height}`, "xc:none"];
  for (const [i, layer] of plan.layers.entries()) {
    const photo = photos[i];
    const w = Math.round(layer.width);
    const h = Math.round(layer.height);
    args.push(
      "(",
      "-size",
      `${photo.width}x${photo.height}`,
      "-depth",
      "8",
      `rgba:${photo.raw}`,
      "-resize",
      `${w}x${h}^`,
      "-gravity",
      "center",
      // -extent composes with the current -compose setting, which the layer before may have left as a blend mode.
      "-compose",
      "Over",
      "-extent",
      `${w}x${h}`,
      ...(layer.opacity < 1 ? ["-channel", "A", "-evaluate", "multiply", String(layer.opacity), "+channel"] : []),
      ")",
      "-gravity",
      "northwest",
      "-geometry",
      `+${Math.round(layer.x)}+${Math.round(layer.y)}`,
      "-compose",
      MAGICK_BLEND[layer.blend],
      "-composite",
    );
  }
  args.push("-depth", "8", `rgba:${out}`);
  return args;
}

/** Mean difference of the colour channels of two pictures of one size within a layer's frame, 0..255. */
function meanDifference(a: RgbaPicture, b: Uint8Array, frame: ComposePlan["layers"][number]): number {
  let sum = 0;
  let count = 0;
  for (let y = Math.ceil(frame.y); y < Math.floor(frame.y + frame.height); y++)
    for (let x = Math.ceil(frame.x); x < Math.floor(frame.x + frame.width); x++, count += 3)
      for (let c = 0, p = (y * a.width + x) * 4; c < 3; c++) sum += Math.abs(a.data[p + c] - b[p + c]);
  return sum / Math.max(1, count);
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-photo-pictures-"));
const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const dragPage = await chrome.browser.newPage();
  await dragPage.goto(server.url + "/");
  await dragPage.waitForFunction(() => typeof (window as unknown as { dragBench?: unknown }).dragBench === "function");
  const longest = (await dragPage.evaluate(
    (runs: number) => (window as unknown as { dragBench(runs: number): Promise<number[]> }).dragBench(runs),
    RUNS,
  )) as number[];
  summary(
    "interface thread longest task while a frame is dragged among 12 pictures (3 s, a move every 16 ms, combined preview redrawn each move)",
    "ms",
    longest,
    1,
  );
  await dragPage.close();

  const photos = layers(folder);
  const plan = planFor(photos);
  const megapixels = photos.reduce((sum, p) => sum + p.width * p.height, 0) / 1e6;
  const label = `12 photographs (${megapixels.toFixed(1)} MP) in a grid into ${plan.width}x${plan.height}`;
  const page = await chrome.browser.newPage();
  await page.route(
    "**/layer-*.rgba",
    (route: { request(): { url(): string }; fulfill(o: { path: string; contentType: string }): Promise<void> }) => {
      const i = Number(/layer-(\d+)\.rgba/.exec(route.request().url())![1]);
      return route.fulfill({ path: photos[i].raw, contentType: "application/octet-stream" });
    },
  );
  await page.goto(server.url + "/");
  await page.waitForFunction(
    () => typeof (window as unknown as { composeBench?: unknown }).composeBench === "function",
  );
  const figures = (await page.evaluate(
    ([runs, sizes, p]: [number, number[][], ComposePlan]) =>
      (
        window as unknown as {
          composeBench(runs: number, sizes: number[][], plan: ComposePlan): Promise<{ times: number[]; mode: string }>;
        }
      ).composeBench(runs, sizes, p),
    [RUNS, photos.map((p) => [p.width, p.height]), plan] as [number, number[][], ComposePlan],
  )) as { times: number[]; mode: string };
  if (figures.mode !== "worker") throw new Error(`the engine ran in ${figures.mode} mode, not in a worker`);

  // The same combining on this thread, set beside ImageMagick's result before either is timed.
  const out = join(folder, "magick.rgba");
  const magickTimes = Array.from({ length: RUNS }, () => run(MAGICK, magickArgs(photos, plan, out)));
  const ours = composePictures(new Map(photos.map((p, i) => [i + 1, readPhoto(p)])), plan);
  const theirs = readFileSync(out);
  const differences = plan.layers.map((layer) => meanDifference(ours, theirs, layer).toFixed(1));
  console.log(
    `combined picture mean channel difference vs ImageMagick, frame by frame (of 255) ${label}: ${differences.join(" ")}`,
  );
  const compose = summary(`photo worker compose ${label}`, "ms", figures.times, 0);
  const magick = summary(`ImageMagick whole process, the same composition ${label}`, "ms", magickTimes, 0);
  console.log(`photo worker compose vs ImageMagick ${label}: ${(compose / magick).toFixed(2)}`);
  await page.close();
} finally {
  await chrome.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
