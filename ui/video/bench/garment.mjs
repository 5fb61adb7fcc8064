// Times the garment video of the men's varsity jacket drafted at 5X, a
// 15-second vertical video at 30 fps with both cards (its scene built by
// the scene builder from the charts the pattern maker makes):
// - every frame painted in Node by one frame source, frame after frame
//   (median and worst ms a frame, assembly frames included; target median
//   under 40 ms), against each frame painted by a fresh source from a blank
//   table (A B per frame), the two frames checked equal first;
// - in Debian's chromium, the whole job from its start to the MP4 bytes in
//   the video worker, with the longest the interface thread was kept from a
//   4 ms timer meanwhile (`watchThread`; target under 50 ms); and our encode-and-mux time
//   (the encoder and muxer on the page, the painting inside it taken off)
//   against ffmpeg's libx264 ("-preset veryfast", 6 Mb/s) encoding the same
//   frames piped in as raw RGBA (the painting taken off likewise), runs
//   interleaved. Both files are read back by ffprobe first.
// Run through bench/video (with tsx).
import { spawn } from "node:child_process";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { garmentVideoOptions, garmentVideoScene } from "../../e2e/support/garment-video.ts";
import { summary, vsYardstick } from "../../bench-support/summary.ts";
import { loadTestPrintFonts } from "../../print/testing/print-font-files.ts";
import { GarmentVideo } from "../garment-video/index.ts";
import { drawProductLogo } from "../jobs/logos.ts";
import { probe, tempPath, writeTemp } from "../testing/ffmpeg.ts";

const RUNS = process.env.BENCH_SMOKE ? 1 : 3;
// The smoke run (BENCH_SMOKE) only shows the bench still starts and ends: a 4-second video at 10 fps.
const JACKET = {
  name: "jacket-5x",
  garment: "varsity-jacket-mens",
  input: { size: "5X" },
  ...(process.env.BENCH_SMOKE ? { seconds: 4, fps: 10 } : { seconds: 15, fps: 30 }),
};
const LENGTH = `${JACKET.seconds} s`;
const TARGET_FRAME_MS = 40;
const TARGET_TASK_MS = 50;
const UI = resolve(import.meta.dirname, "../..");

const logos = Object.fromEntries(["black", "white", "color", "reversed"].map((v) => [v, drawProductLogo(v)]));
const scene = garmentVideoScene(JACKET);
const options = { ...garmentVideoOptions(JACKET, logos), fonts: loadTestPrintFonts() };

// Painting in Node: one source frame after frame, against a fresh source per frame.
{
  const video = new GarmentVideo(scene, options);
  const { fillFrames, assemblyFrames } = video.phases;
  const ours = [];
  const fresh = [];
  for (let i = 0; i < video.frameCount; i++) {
    let started = performance.now();
    const a = video.frame(i);
    ours.push(performance.now() - started);
    started = performance.now();
    const b = new GarmentVideo(scene, options).frame(i);
    fresh.push(performance.now() - started);
    if (Buffer.compare(Buffer.from(a.data.buffer), Buffer.from(b.data.buffer)) !== 0)
      throw new Error(`frame ${i} differs from the same frame painted by a fresh source`);
  }
  const label = `garment video frames 5X jacket ${LENGTH} vertical (${video.frameCount} frames, target median ${TARGET_FRAME_MS})`;
  const mine = summary(label, "ms/frame", ours);
  const yard = summary("garment video frames from a fresh source each", "ms/frame", fresh);
  vsYardstick(label, mine, yard);
  summary(
    `garment video assembly frames 5X jacket (${assemblyFrames} frames)`,
    "ms/frame",
    ours.slice(fillFrames, fillFrames + assemblyFrames),
  );
}

const PAGE_SCRIPT = `
import { base64Of, garmentVideoOptions, garmentVideoScene } from ${JSON.stringify(join(UI, "e2e/support/garment-video.ts"))};
import { GarmentVideo } from ${JSON.stringify(join(UI, "video/garment-video/index.ts"))};
import { encodeH264 } from ${JSON.stringify(join(UI, "video/index.ts"))};
import { loadProductLogos, loadVideoFonts, startGarmentVideoJob } from ${JSON.stringify(join(UI, "video/jobs/index.ts"))};
import { watchThread } from ${JSON.stringify(join(UI, "bench-support/thread-probe.ts"))};

const which = ${JSON.stringify(JACKET)};
const scene = garmentVideoScene(which);

window.benchJob = async (print) => {
  const options = garmentVideoOptions(which, await loadProductLogos());
  const longest = watchThread();
  let frames = 0;
  const started = performance.now();
  const bytes = await startGarmentVideoJob(scene, options, (_done, total) => (frames = total)).promise;
  const seconds = (performance.now() - started) / 1000;
  return { seconds, longestTaskMs: longest(), frames, file: print ? base64Of(bytes) : null };
};

window.benchEncode = async () => {
  const options = garmentVideoOptions(which, await loadProductLogos());
  const video = new GarmentVideo(scene, { ...options, fonts: await loadVideoFonts() });
  let painting = 0;
  const started = performance.now();
  await encodeH264(
    {
      width: video.width,
      height: video.height,
      fps: options.fps,
      bitrate: options.bitrate,
      frameCount: video.frameCount,
      frame: (i) => {
        const at = performance.now();
        const { data } = video.frame(i);
        painting += performance.now() - at;
        return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
      },
      onProgress: () => undefined,
      cancelled: () => false,
    },
    globalThis,
  );
  return { encodeMs: performance.now() - started - painting, frames: video.frameCount };
};
`;

/** ffmpeg's libx264 on the frames painted here: ms spent encoding (the painting taken off). */
async function yardstick(out) {
  const video = new GarmentVideo(scene, options);
  // prettier-ignore
  const ffmpeg = spawn("ffmpeg", ["-v", "error", "-y",
    "-f", "rawvideo", "-pix_fmt", "rgba", "-s", `${video.width}x${video.height}`, "-r", String(JACKET.fps), "-i", "-",
    "-c:v", "libx264", "-preset", "veryfast", "-b:v", "6M", "-pix_fmt", "yuv420p", "-movflags", "+faststart", out,
  ], { stdio: ["pipe", "ignore", "pipe"] });
  let report = "";
  ffmpeg.stderr.on("data", (chunk) => (report += chunk.toString()));
  const ended = new Promise((done) => ffmpeg.on("exit", (code) => done(code ?? 1)));
  let painting = 0;
  const started = performance.now();
  for (let i = 0; i < video.frameCount; i++) {
    const at = performance.now();
    const { data } = video.frame(i);
    painting += performance.now() - at;
    if (!ffmpeg.stdin.write(data)) await new Promise((done) => ffmpeg.stdin.once("drain", done));
  }
  ffmpeg.stdin.end();
  if ((await ended) !== 0) throw new Error(`ffmpeg failed: ${report}`);
  return { encodeMs: performance.now() - started - painting, frames: video.frameCount };
}

const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const tab = await chrome.browser.newPage();
  await tab.goto(server.url + "/");
  await tab.waitForFunction(() => typeof window.benchEncode === "function");
  const jobs = [];
  const encodes = [];
  const theirs = [];
  const theirPath = tempPath("garment-libx264.mp4");
  for (let run = 0; run < RUNS; run++) {
    jobs.push(await tab.evaluate((print) => window.benchJob(print), run === 0));
    encodes.push(await tab.evaluate(() => window.benchEncode()));
    theirs.push(await yardstick(theirPath));
  }
  const frames = jobs[0].frames;
  const ourPath = writeTemp("garment-job.mp4", Buffer.from(jobs[0].file, "base64"));
  for (const path of [ourPath, theirPath]) {
    const read = probe(path);
    if (read.codec !== "h264" || read.frames !== frames || read.width !== 1080 || read.height !== 1920)
      throw new Error(`${path}: ${JSON.stringify(read)}, ${frames} frames asked`);
  }
  summary(
    `garment video job 5X jacket ${LENGTH} vertical in the worker (${frames} frames, chromium)`,
    "s",
    jobs.map((r) => r.seconds),
    2,
  );
  summary(
    `longest interface task during the garment video job (target ${TARGET_TASK_MS})`,
    "ms",
    jobs.map((r) => r.longestTaskMs),
  );
  const perFrame = (runs) => runs.map((r) => r.encodeMs / r.frames);
  const mine = summary("garment video encode-and-mux, same frames (chromium)", "ms/frame", perFrame(encodes));
  const yard = summary("ffmpeg libx264 veryfast 6 Mb/s, same frames piped as raw RGBA", "ms/frame", perFrame(theirs));
  vsYardstick("garment video encode-and-mux", mine, yard);
} finally {
  await chrome.close();
  await server.close();
}
