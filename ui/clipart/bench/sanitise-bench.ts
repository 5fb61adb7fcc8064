// Sanitising and rasterising a user's 2 MiB drawing of 10,000 elements in
// Debian's chromium, as Import your own… does it: the text rebuilt by the
// sanitiser in the clip-art worker and, being plain, drawn there at 512
// pixels; timed to the picture, with the interface thread's longest task
// meanwhile (targets 150 ms and 50 ms). The yardstick is DOMPurify's SVG
// profile cleaning the same text on the interface thread, then drawn
// through an img and a canvas. The worker's picture is compared with the
// sanitised text rasterised as an image, pixel by pixel. The drawing is
// made of the built-in clip art's own paths, each moved to a place of its
// own, until it holds 9,999 of them.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { withBenchPage } from "../../bench-support/bench-page";
import { summary, vsYardstick } from "../../bench-support/summary";
import { clipArtPath, CLIPART_REGISTRY } from "../registry";

const UI = join(import.meta.dirname, "../..");
const RUNS = Number(process.env.SANITISE_BENCH_RUNS ?? 9);
const ELEMENTS = 9_999;
const TARGET_BYTES = 2 * 1024 * 1024;

const paths = CLIPART_REGISTRY.items
  .map((item) => readFileSync(join(import.meta.dirname, "..", clipArtPath(item)!), "utf8"))
  .flatMap((svg) => [...svg.matchAll(/<path fill="(#[0-9A-Fa-f]{3,6})" d="([^"]+)"/g)])
  .map(([, fill, d]) => ({ d: d!, fill: fill! }));
// Paths of about the length that brings 9,999 of them to 2 MiB.
const wanted = TARGET_BYTES / ELEMENTS - 60;
const fitting = paths.filter((p) => Math.abs(p.d.length - wanted) < wanted / 2);
const body: string[] = [];
for (let i = 0; i < ELEMENTS; i++) {
  const { d, fill } = fitting[i % fitting.length]!;
  body.push(`<path transform="translate(${(i % 100) * 32} ${Math.floor(i / 100) * 32})" fill="${fill}" d="${d}"/>`);
}
const drawing = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3200 3200">${body.join("")}</svg>`;

const PAGE_SCRIPT = `
import DOMPurify from ${JSON.stringify(join(UI, "node_modules/dompurify/dist/purify.es.mjs"))};
import { ClipArtConverter } from ${JSON.stringify(join(UI, "clipart/convert/converter.ts"))};
import { rasteriseSvg } from ${JSON.stringify(join(UI, "editor/clipart/rasterise.ts"))};
import { watchThread } from ${JSON.stringify(join(UI, "bench-support/thread-probe.ts"))};
const converter = new ClipArtConverter({ requireWorker: true });
const timed = async (picture) => {
  const stop = watchThread();
  const started = performance.now();
  const drawn = await picture();
  return { ms: performance.now() - started, longest: stop(), side: Math.max(drawn.width, drawn.height), drawnInWorker: drawn.drawnInWorker };
};
const ours = async (svg) => {
  const prepared = await converter.picture(svg, 512);
  return typeof prepared === "string" ? rasteriseSvg(prepared, 512) : { ...prepared, drawnInWorker: true };
};
window.ours = (svg) => timed(() => ours(svg));
window.sanitiseOnly = async (svg) => {
  const started = performance.now();
  await converter.sanitise(svg);
  return performance.now() - started;
};
window.theirs = (svg) => timed(async () => rasteriseSvg(DOMPurify.sanitize(svg, { USE_PROFILES: { svg: true } }), 512));
// The share of pixels where the worker's picture and the image's differ by more than 16 in a channel.
window.differing = async (svg) => {
  const [a, b] = [await ours(svg), await rasteriseSvg(await converter.sanitise(svg), 512)];
  if (a.width !== b.width || a.height !== b.height) return 1;
  let off = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if ([0, 1, 2, 3].some((c) => Math.abs(a.data[i + c] - b.data[i + c]) > 16)) off++;
  return off / (a.data.length / 4);
};
`;

const name = `sanitise and rasterise a ${(drawing.length / 1024 / 1024).toFixed(1)} MiB drawing of ${ELEMENTS + 1} elements`;
await withBenchPage(PAGE_SCRIPT, "theirs", async (call) => {
  type Answer = { ms: number; longest: number; side: number; drawnInWorker?: boolean };
  const first = await call<Answer>("ours", drawing); // the worker started and warmed up
  if (!first.drawnInWorker) throw new Error("the worker did not draw the drawing");
  await call<Answer>("theirs", drawing);
  const [ours, longest, theirs, theirLongest, alone] = [[], [], [], [], []] as number[][];
  for (let i = 0; i < RUNS; i++) {
    const a = await call<Answer>("ours", drawing);
    const b = await call<Answer>("theirs", drawing);
    if (a.side !== 512 || b.side !== 512) throw new Error("a drawing was not rasterised at 512 pixels");
    alone.push(await call<number>("sanitiseOnly", drawing));
    ours.push(a.ms);
    longest.push(a.longest);
    theirs.push(b.ms);
    theirLongest.push(b.longest);
  }
  const mine = summary(`${name} (target 150)`, "ms", ours);
  summary(`${name}: the interface's longest task (target 50)`, "ms", longest);
  summary(`${name}: sanitising alone, in the worker`, "ms", alone);
  const yardstick = summary(`DOMPurify, then the same rasterising`, "ms", theirs);
  summary(`DOMPurify: the interface's longest task`, "ms", theirLongest);
  vsYardstick(name, mine, yardstick);
  const differing = await call<number>("differing", drawing);
  console.log(`pixels differing from the sanitised text rasterised as an image: ${(differing * 100).toFixed(2)} %`);
});
