// "As blocks" for the first 36 cards of the clip-art dialog (flat colour,
// all clip art): each drawing's 96-pixel picture converted at the default
// width and colour limit of a cross-stitch chart by the dialog's converter
// (its cache emptied before each run) over the clip-art worker's handler on
// a worker thread, all 36 asked at once as the dialog asks them;
// timed to the last answer, with the calling thread's longest task
// meanwhile (target 50 ms). The pictures are rasterised before timing by
// rsvg-convert (the page rasterises them through an img and a canvas, not
// measured here); the yardstick is rsvg-convert rasterising the same 36
// files at 96 px, one run of the program per file.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { Worker } from "node:worker_threads";
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { watchThread } from "../../bench-support/thread-probe";
import { artDefaults, type RgbaPicture } from "../../photo";
import { ClipArtConverter, type ClipArtWorker } from "../convert/converter";
import { clipArtPath, CLIPART_REGISTRY } from "../registry";
import { filterClipArt } from "../search";

const RUNS = Number(process.env.CLIPART_BENCH_RUNS ?? 9);
const CARDS = 36;
const files = filterClipArt(CLIPART_REGISTRY.items, {
  style: "flat",
  shelf: "all",
  search: "",
  favourites: [],
  recent: [],
})
  .slice(0, CARDS)
  .map((item) => join(import.meta.dirname, "..", clipArtPath(item)!));

const rasterise = (file: string): Buffer => execFileSync("rsvg-convert", ["-w", "96", "-h", "96", "-a", file]);
function picture(file: string): RgbaPicture {
  const png = rasterise(file);
  const size = execFileSync("identify", ["-format", "%w %h", "png:-"], { input: png })
    .toString()
    .split(" ")
    .map(Number);
  const data = execFileSync("convert", ["png:-", "-depth", "8", "rgba:-"], { input: png, maxBuffer: 1 << 24 });
  return { width: size[0], height: size[1], data: new Uint8Array(data) };
}
const pictures = files.map(picture);
const defaults = artDefaults("crossStitch");
const target = { craft: "crossStitch" as const, cellAspect: defaults.cellAspect, palette: [] };
const options = { width: defaults.widthCells, maxColors: defaults.maxColors };

const thread = new Worker(new URL("./blocks-worker.mjs", import.meta.url));
/** The worker thread as the converter sees a worker. */
const worker: ClipArtWorker = {
  onmessage: null,
  onerror: null,
  postMessage: (message, transfer) => thread.postMessage(message, transfer as never),
  terminate: () => void thread.terminate(),
};
thread.on("message", (data) => worker.onmessage?.({ data } as MessageEvent));
thread.on("error", () => worker.onerror?.(new Event("error")));
const converter = new ClipArtConverter({ createWorker: () => worker, requireWorker: true });

async function allCards(): Promise<void> {
  converter.clearCache();
  await Promise.all(
    pictures.map((image, i) => converter.convert(image, target, options, { item: files[i], style: "flat" })),
  );
}

await allCards(); // the worker's modules loaded and warmed up
const last: number[] = [];
const longest: number[] = [];
const yardstick: number[] = [];
for (let i = 0; i < RUNS; i++) {
  const stop = watchThread();
  last.push(await timeMs(allCards));
  longest.push(stop());
  yardstick.push(await timeMs(() => files.forEach(rasterise)));
}
const name = `As blocks, first ${CARDS} cards at 96 px`;
const ours = summary(`${name}, time to the last`, "ms", last);
summary(`${name}, calling thread's longest task meanwhile (target 50)`, "ms", longest);
const theirs = summary(`rsvg-convert, the same ${CARDS} files at 96 px`, "ms", yardstick);
vsYardstick(`${name}, time to the last`, ours, theirs);
await thread.terminate();
