// The page side of bench/photo-lines, run in chromium.
// useOutlineEdges over the photo engine's worker holding a 3,000 × 2,000
// photo, its ai_outline answered by a command channel after the outlining
// model's run with the stand-in's edge map (the colour gradient of the
// picture sent), then the line drawing's preview run as the photo screen
// runs it; the bench chooses Line drawing and waits for the drawn preview.
import { createElement, useEffect, useState } from "react";
import { createRoot } from "react-dom/client";
import { createAiService } from "../../../shell/services/desktop/ai";
import { createPhotoEngine } from "../../../photo";
import { useOutlineEdges } from "../lines/outline-edges";
import { initialSettings, planFor, withChartKind } from "../settings/state";
import { runSettings } from "../settings/run";
import { watchThread } from "../../../bench-support/thread-probe";
import { aiAnswer, paintedPhoto } from "./answers";

const W = 3000,
  H = 2000;
const MODEL_MS = Number(new URLSearchParams(location.search).get("model") ?? 300);

const photo = () =>
  paintedPhoto(W, H, (x, y) => {
    const disc = Math.hypot(x - W * 0.65, y - H / 2) < 500;
    const block = x > 300 && x < 1100 && y > 600 && y < 1400;
    return disc ? [30, 40, 110] : block ? [250, 220, 90] : [255, 255, 255];
  });

/** The stand-in's edge map: the summed colour gradient of the picture, 0..255. */
function gradient(body, width, height) {
  const edges = new Uint8Array(width * height);
  for (let y = 1; y < height - 1; y++)
    for (let x = 1; x < width - 1; x++) {
      let sum = 0;
      for (let c = 0; c < 3; c++) {
        const at = (y * width + x) * 4 + c;
        sum += Math.abs(body[at + 4] - body[at - 4]) + Math.abs(body[at + width * 4] - body[at - width * 4]);
      }
      edges[y * width + x] = Math.min(255, sum);
    }
  return edges;
}

// The edge map is worked out once, off the timed runs: the model runs in the host, not on this thread.
let edgeMap = null;
const transport = {
  async invoke() {
    return null;
  },
  async invokeRaw(name, body, headers) {
    if (name !== "ai_outline") return null;
    const width = Number(headers["x-vq-width"]);
    const height = Number(headers["x-vq-height"]);
    edgeMap ??= gradient(body, width, height);
    await new Promise((r) => setTimeout(r, MODEL_MS));
    return aiAnswer(width, height, 1, edgeMap);
  },
  async listen() {
    return () => {};
  },
};
const ai = createAiService(transport);
const engine = createPhotoEngine();
const loaded = engine.load(photo(), 1);
const settings = withChartKind(
  { ...initialSettings({ kindId: "c2c", weight: 4 }), size: { kind: "custom", cols: 150 } },
  "lines",
);
const plan = planFor(settings, W, H);
/** The preview's run with that edge map. */
const linesRun = (edgeMaskId) => runSettings(settings, plan, { lines: { edgeMaskId } });

let shown = null;
function App() {
  const [run, setRun] = useState(0);
  const outline = useOutlineEdges({
    ai,
    engine,
    wanted: run > 0,
    sourceReady: true,
    rotation: 0,
    sourceKey: `bench${run}`,
  });
  const [chart, setChart] = useState(null);
  window.choose = () => setRun((n) => n + 1);
  window.edgeMaskId = outline.edgeMaskId;
  useEffect(() => {
    if (outline.edgeMaskId === 0) return;
    void engine.run(linesRun(outline.edgeMaskId)).done.then((result) => result && setChart(result));
  }, [outline.edgeMaskId]);
  useEffect(() => {
    if (chart) requestAnimationFrame(() => shown?.(performance.now()));
  }, [chart]);
  return createElement("p", null, chart ? `${chart.stats.lineCells} cells of line` : "");
}
const host = document.createElement("div");
document.body.append(host);
createRoot(host).render(createElement(App));

loaded.then(() => (window.loaded = true));
/** Chooses Line drawing for a new source and times it to the frame that shows the lines. */
window.linesOnce = async () => {
  const done = new Promise((r) => (shown = r));
  const stop = watchThread();
  const start = performance.now();
  window.choose();
  const end = await done;
  return { ms: end - start, longest: stop() };
};
/** The yardstick: the same preview run over the edge map already stored. */
window.runOnce = async () => {
  const start = performance.now();
  await engine.run(linesRun(window.edgeMaskId)).done;
  return performance.now() - start;
};
