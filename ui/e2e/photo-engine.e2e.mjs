// The photo engine in Debian's chromium: a page built here from the
// engine's own modules, so the import worker is bundled and loaded the way
// the interface loads it. The worker and the same-thread engine must give
// byte-identical charts (portraits too, with their changed stitches and
// comparison), and a run cancelled mid-way must leave the next
// run's result intact. A worker script that never loads leaves the engine
// working on the interface thread.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const PHOTO = resolve(import.meta.dirname, "../photo");

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${JSON.stringify(join(PHOTO, "engine/client.ts"))};

// A picture with smooth gradients, a hard-edged block and fine stripes, so
// every stage of the pipeline has work; 1.6 megapixels, so the first run
// starts the worker's band workers and the runs after their warm-up share
// out the pixel passes over them.
function picture() {
  const width = 1600, height = 1000, data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const p = (y * width + x) * 4;
      const block = x > 300 && x < 700 && y > 200 && y < 500;
      const stripe = (x >> 2) % 7 === 0;
      data[p] = block ? 30 : (x * 255) / width;
      data[p + 1] = block ? 40 : stripe ? 10 : (y * 255) / height;
      data[p + 2] = block ? 200 : ((x + 2 * y) * 0.19) % 256;
      data[p + 3] = 255;
    }
  }
  return { width, height, data };
}

const hex = (bytes) => Array.from(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength), (b) => b.toString(16).padStart(2, "0")).join("");
const chart = (result) => ({
  cells: hex(result.cells) + (result.portraitChanged ? hex(result.portraitChanged) : "") + (result.portraitBefore ? hex(result.portraitBefore.cells) : ""),
  colors: JSON.stringify(result.colors),
  stats: JSON.stringify(result.stats),
});
const CASES = [
  { craft: "crossStitch", cols: 120, rows: 90, maxColors: 20 },
  { craft: "crossStitch", cols: 120, rows: 90, maxColors: 20, dither: true },
  { craft: "c2c", cols: 60, rows: 45, maxColors: 8, rotation: 1, preEnlarge: true },
  // A portrait with its changed stitches and the direct conversion beside it.
  { craft: "graphghan", cols: 80, rows: 60, maxColors: 18, cleanup: 2, portrait: { detail: 30, showChanged: true, compare: true } },
];

window.runChecks = async () => {
  const worker = createPhotoEngine();
  const local = createPhotoEngine({ forceLocal: true });
  await worker.load(picture());
  await local.load(picture());
  const same = [];
  const locals = [];
  let portrait;
  for (const settings of CASES) {
    const answer = await worker.run(settings).done;
    if (settings.portrait) portrait = { changed: answer.portraitChanged.some((v) => v), before: answer.portraitBefore?.cells.length, ran: answer.ran.portrait };
    const a = chart(answer);
    const b = chart(await local.run(settings).done);
    locals.push(b);
    same.push(a.cells === b.cells && a.colors === b.colors && a.stats === b.stats);
  }

  // Cancel mid-way: after the first progress report, then run again.
  let progressed;
  const started = new Promise((resolve) => (progressed = resolve));
  const fractions = [];
  const doomed = worker.run(CASES[1], { onProgress: (f) => { fractions.push(f); progressed(); } });
  await started;
  worker.cancel(doomed.job);
  const cancelled = await doomed.done;
  const next = chart(await worker.run(CASES[1]).done);
  const reference = locals[1];

  // Two quick runs: the first answers nothing, the second a result.
  const first = worker.run(CASES[0]);
  const second = worker.run(CASES[0]);
  const quick = [await first.done, await second.done];

  // A worker script that never loads: the waiting load fails, then the engine goes on on this thread.
  const missing = createPhotoEngine({ createWorker: () => new Worker("/no-such-worker.js", { type: "module" }) });
  const lost = await missing.load(picture()).then(() => "loaded", (e) => e.message);
  await missing.load(picture());
  const fallback = { lost, mode: missing.mode, same: chart(await missing.run(CASES[0]).done).cells === locals[0].cells };
  missing.dispose();

  const modes = [worker.mode, local.mode];
  worker.dispose();
  local.dispose();
  return {
    modes,
    same,
    portrait,
    fallback,
    cancelledGaveNothing: cancelled === undefined,
    cancelledEarly: fractions.every((f) => f < 1),
    nextIntact: next.cells === reference.cells && next.colors === reference.colors,
    quick: [quick[0] === undefined, quick[1] !== undefined && chart(quick[1]).cells === locals[0].cells],
  };
};
`;

const page = scratchPageChecks(PAGE_SCRIPT);

test("the import worker and the same-thread engine give byte-identical charts; a cancelled run leaves the next intact; a worker that never loads falls back", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /import\.worker/.test(url)),
    `an import worker ran: ${workers.join(", ")}`,
  );
  assert.deepEqual(result.modes, ["worker", "local"]);
  assert.deepEqual(result.same, [true, true, true, true]);
  assert.deepEqual(result.portrait, { changed: true, before: 80 * 60, ran: { detail: 30, background: "keep" } });
  assert.equal(result.cancelledGaveNothing, true);
  assert.equal(result.cancelledEarly, true);
  assert.equal(result.nextIntact, true);
  assert.deepEqual(result.quick, [true, true]);
  assert.deepEqual(result.fallback, { lost: "The picture worker stopped.", mode: "local", same: true });
});
