// Portrait runs on a real face: astronaut.png of Debian's python3-skimage
// (fetched with apt-get download, never kept) enlarged by ImageMagick to
// 2,048 × 2,048, so the portrait branch works on its 1,024-pixel copy.
// Figures: the smoothing alone at detail 30 with the fallback protection,
// in Node, beside ImageMagick's -mean-shift 7x7+10% on the same 1,024-pixel
// picture (its whole process); then in the photo engine's worker in
// Debian's chromium, the whole preview run of portrait mode's defaults
// (an 80-column graphghan chart of 18 colours, keep details on with no
// strokes, the comparison and the changed stitches; target under 1.5 s), and
// the delay from cancelling a running portrait job to its "cancelled" answer
// (target under 50 ms). Run through bench/photo-portrait;
// PORTRAIT_BENCH_RUNS (default 7).
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { debianPackage, runTool } from "../../bench-support/debian-files";
import { summary, vsYardstick } from "../../bench-support/summary";
import { downscalePicture } from "../engine/pictures";
import { fallbackProtection } from "../portrait/protection";
import { smoothPortrait } from "../portrait/smooth";
import { runSteps } from "../types";
import { MAGICK } from "./photos";
import { runOnScratchPage } from "./scratch-page";

const SIDE = 2048;
const WORK = 1024;
const RUNS = Number(process.env.PORTRAIT_BENCH_RUNS ?? 7);
const PHOTO = resolve(import.meta.dirname, "..");

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${JSON.stringify(join(PHOTO, "engine/client.ts"))};

const SETTINGS = {
  craft: "graphghan",
  cols: 80,
  rows: 80,
  maxColors: 18,
  cleanup: 1,
  keepDetailsId: 1,
  keepSettings: {},
  portrait: { detail: 30, fallbackProtection: true, showChanged: true, compare: true },
};

window.runBench = async (runs, side) => {
  const data = new Uint8ClampedArray(await (await fetch("./picture.rgba")).arrayBuffer());
  const engine = createPhotoEngine();
  await engine.load({ width: side, height: side, data });
  engine.setProtect(1, { width: 512, height: 512, data: new Uint8Array(512 * 512) }, []);
  const preview = [];
  let changed = 0;
  for (let run = -1; run < runs; run++) {
    const start = performance.now();
    const result = await engine.run(SETTINGS).done;
    if (run >= 0) preview.push(performance.now() - start);
    if (!result?.portraitBefore || !result.portraitChanged) throw new Error("no comparison or changed stitches");
    changed = result.portraitChanged.filter((v) => v).length;
  }
  const cancels = [];
  for (let run = 0; run < runs; run++) {
    // Cancelled while it works: a while after its first progress.
    const delay = await new Promise((resolve) => {
      let cancelledAt = 0;
      let waiting = false;
      const job = engine.run(SETTINGS, {
        onProgress: () => {
          if (waiting) return;
          waiting = true;
          setTimeout(() => {
            cancelledAt = performance.now();
            engine.cancel(job.job);
          }, 40 + 20 * run);
        },
      });
      void job.done.then((result) => resolve(result === undefined && cancelledAt ? performance.now() - cancelledAt : -1));
    });
    if (delay < 0) throw new Error("the job ended before it was cancelled");
    cancels.push(delay);
  }
  const mode = engine.mode;
  engine.dispose();
  return { mode, preview, cancels, changed };
};
`;

const folder = mkdtempSync(join(tmpdir(), "marrowlace-portrait-bench-"));
try {
  const skimage = debianPackage(folder, "python3-skimage");
  const source = join(skimage, "usr/lib/python3/dist-packages/skimage/data/astronaut.png");
  const raw = join(folder, "astronaut.rgba");
  runTool(MAGICK, [source, "-resize", `${SIDE}x${SIDE}!`, "-depth", "8", `rgba:${raw}`]);
  const picture = { width: SIDE, height: SIDE, data: new Uint8Array(readFileSync(raw)) };

  // The smoothing alone, on the copy the branch works on, and ImageMagick's mean shift on the same pixels.
  const work = downscalePicture(picture, WORK);
  const protection = fallbackProtection(work).data;
  const smoothing: number[] = [];
  for (let run = 0; run <= RUNS; run++) {
    const start = performance.now();
    runSteps(smoothPortrait(work, { detail: 30, protectedMask: protection }));
    if (run > 0) smoothing.push(performance.now() - start);
  }
  const workRaw = join(folder, "work.rgba");
  writeFileSync(workRaw, work.data);
  const meanShift: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    runTool(MAGICK, [
      "-size",
      `${WORK}x${WORK}`,
      "-depth",
      "8",
      `rgba:${workRaw}`,
      "-mean-shift",
      "7x7+10%",
      `rgba:${join(folder, "shifted.rgba")}`,
    ]);
    meanShift.push(performance.now() - start);
  }

  const figures = await runOnScratchPage<{ mode: string; preview: number[]; cancels: number[]; changed: number }>(
    PAGE_SCRIPT,
    raw,
    [RUNS, SIDE],
  );
  if (figures.mode !== "worker") throw new Error(`the engine ran in ${figures.mode} mode, not in a worker`);

  console.log(`# astronaut.png at ${SIDE} x ${SIDE}, worked at ${WORK} x ${WORK}; ${figures.changed} changed stitches`);
  const ours = summary(`portrait smoothing, detail 30 (node) ${WORK}x${WORK} astronaut`, "ms", smoothing, 0);
  const yardstick = summary(`imagemagick -mean-shift 7x7+10% ${WORK}x${WORK} astronaut`, "ms", meanShift, 0);
  vsYardstick(`portrait smoothing ${WORK}x${WORK} astronaut`, ours, yardstick);
  summary(
    `portrait preview run in the photo worker (80 columns, 18 colours, compare, changed) ${SIDE}x${SIDE} astronaut`,
    "ms",
    figures.preview,
    0,
  );
  summary(`portrait run cancel to cancelled in the photo worker ${SIDE}x${SIDE} astronaut`, "ms", figures.cancels, 1);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
