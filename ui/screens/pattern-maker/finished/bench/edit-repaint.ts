// Times the finished garment's dock from a stitch edit to its repainted
// picture, on the men's varsity jacket drafted at 5X open as one garment
// tab: a stitch changed in a striped rib's chart, the 120 ms quiet, the scene
// built again by `GarmentScenePreview` and painted with the finished-garment
// settings, both views, into the dock's picture (300 × 400 at a device pixel
// ratio of 2). Target under 300 ms, the wait included. Yardstick: cairo
// replaying the same picture's fills (bench-support's cairo-yardstick). Run
// through bench/garment-scene; GARMENT_SCENE_BENCH_RUNS changes the number
// of timed runs (default 15).
import { register } from "node:module";

register("../../../../garments/bench/record-hooks.mjs", import.meta.url);
const { paper, versusCairo } = await import("../../../../bench-support/cairo-yardstick");
const { ChartDocument, setCells } = await import("../../../../document");
const { draftedSet } = await import("../../../../garments/scene/testing/sets");
const { drawGarmentScene, FINISHED_GARMENT } = await import("../../../../video/garment");
const { GarmentScenePreview } = await import("../source");
type FinishedCore = import("../source").FinishedCore;

const RUNS = Number(process.env.GARMENT_SCENE_BENCH_RUNS ?? 15);
const [WIDTH, HEIGHT] = [600, 800];

const { set, charts } = draftedSet("varsity-jacket-mens", { size: "5X" });
const pieces = charts.map((pattern, k) => ({ key: `piece-${k}`, name: `piece ${k}`, doc: new ChartDocument(pattern) }));
const tab = { kind: "chart", id: "jacket", doc: pieces[0].doc, path: null, garment: { pieces } };
const snapshot = { tabs: [tab], activeId: tab.id };
const core = {
  documents: { getSnapshot: () => snapshot, subscribe: () => () => undefined },
  log: { info: () => undefined, warn: () => undefined },
} as unknown as FinishedCore;
const preview = new GarmentScenePreview(core, { set, tabId: tab.id }, false);

// The first stitch of the first piece in two colours (a striped rib), turned between them.
const striped = (() => {
  const doc = pieces.find((piece) => piece.doc.pattern.palette.length >= 2)?.doc;
  if (!doc) throw new Error("no piece of the 5X jacket has two colours");
  return doc;
})();
const [first, second] = striped.pattern.palette.map((entry) => entry.key);
let turn = 0;

async function editAndRepaint() {
  const start = performance.now();
  const was = preview.getSnapshot();
  const rebuilt = new Promise<void>((done) => {
    const stop = preview.subscribe(() => {
      if (preview.getSnapshot() === was) return;
      stop();
      done();
    });
  });
  striped.execute(setCells([0], turn++ % 2 === 0 ? second : first));
  await rebuilt;
  const scene = preview.getSnapshot().built?.scene;
  if (!scene) throw new Error("no scene of the 5X jacket");
  const picture = paper(WIDTH, HEIGHT);
  drawGarmentScene(picture, scene, "both", FINISHED_GARMENT);
  return { picture, ms: performance.now() - start };
}

await versusCairo("finished garment 5X jacket stitch edit to repainted dock", WIDTH, HEIGHT, editAndRepaint, RUNS);
preview.dispose();
