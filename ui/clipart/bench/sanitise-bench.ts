// Sanitising and rasterising a user's 2 MiB drawing of 10,000 elements in
// Debian's chromium, as Import your own… does it: the text rebuilt by the
// sanitiser in the clip-art worker, then drawn at 512 pixels through an img
// and a canvas; timed to the picture, with the interface thread's longest
// task meanwhile (targets 150 ms and 50 ms). The yardstick is DOMPurify's
// SVG profile cleaning the same text on the interface thread, then the same
// rasterising. The drawing is made of the built-in clip art's own paths,
// each moved to a place of its own, until it holds 9,999 of them.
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
const timed = async (clean) => {
  const stop = watchThread();
  const started = performance.now();
  const picture = await rasteriseSvg(await clean(), 512);
  return { ms: performance.now() - started, longest: stop(), side: Math.max(picture.width, picture.height) };
};
window.ours = (svg) => timed(() => converter.sanitise(svg));
window.sanitiseOnly = async (svg) => {
  const started = performance.now();
  await converter.sanitise(svg);
  return performance.now() - started;
};
window.theirs = (svg) => timed(() => DOMPurify.sanitize(svg, { USE_PROFILES: { svg: true } }));
`;

const name = `sanitise and rasterise a ${(drawing.length / 1024 / 1024).toFixed(1)} MiB drawing of ${ELEMENTS + 1} elements`;
await withBenchPage(PAGE_SCRIPT, "theirs", async (call) => {
  type Answer = { ms: number; longest: number; side: number };
  await call<Answer>("ours", drawing); // the worker started and warmed up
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
});
