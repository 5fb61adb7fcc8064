// The page side of bench/photo-remove, run in chromium.
// useRemoveObject over the photo engine's worker holding a 3,000 × 2,000
// photo, filling by a command channel that answers ai_remove_object after
// the model's run (the crop's own pixels, at the crop's size) or by the
// engine's inpainting; the bench paints a 200-pixel spot and lets go.
import { createElement, useEffect, useState } from "react";
import { createRoot } from "react-dom/client";
import { createAiService } from "../../../shell/services/desktop/ai";
import { createPhotoEngine } from "../../../photo";
import { useRemoveObject } from "../remove/remove-object";
import { watchThread } from "../../../bench-support/thread-probe";
import { aiAnswer, paintedPhoto } from "./answers";

const W = 3000,
  H = 2000;
const MODEL_MS = Number(new URLSearchParams(location.search).get("model") ?? 300);

const photo = () =>
  paintedPhoto(W, H, (x, y) =>
    Math.hypot(x - W / 2, y - H / 2) < 100
      ? [30, 40, 110]
      : [120 + ((x * 7 + y * 3) % 60), 160 - ((x + y * 5) % 50), 90 + ((x * 3) % 40)],
  );

const transport = {
  async invoke() {
    return null;
  },
  async invokeRaw(name, body, headers) {
    if (name !== "ai_remove_object") return null;
    const width = Number(headers["x-vq-width"]);
    const height = Number(headers["x-vq-height"]);
    await new Promise((r) => setTimeout(r, MODEL_MS));
    return aiAnswer(width, height, 4, body.subarray(0, width * height * 4));
  },
  async listen() {
    return () => {};
  },
};
const ai = createAiService(transport);
const engine = createPhotoEngine();
const loaded = engine.load(photo(), 1);

let shown = null;
function App() {
  const [useModel, setUseModel] = useState(true);
  const remove = useRemoveObject({
    ai,
    engine,
    open: true,
    useModel,
    rotation: 0,
    sourceReady: true,
    sourceKey: "bench",
    edges: "none",
    onDisplay: () => {},
  });
  window.remove = remove;
  window.setUseModel = setUseModel;
  useEffect(() => {
    if (remove.count > 0) requestAnimationFrame(() => shown?.(performance.now()));
  }, [remove.count]);
  return createElement("p", null, remove.count > 0 ? "Removed." : "");
}
const host = document.createElement("div");
document.body.append(host);
createRoot(host).render(createElement(App));

window.ready = () => window.remove?.size != null;
loaded.then(() => (window.loaded = true));
/** Paints the spot (the grid's 68 cells of its 200 pixels), lets go, and times the fill to the frame that says so. */
window.removeOnce = async (byModel) => {
  window.setUseModel(byModel);
  await new Promise((r) => setTimeout(r, 50));
  const { size } = window.remove;
  const scale = size.width / W;
  window.remove.paint([[size.width / 2, size.height / 2]], 100 * scale);
  await new Promise((r) => setTimeout(r, 50));
  const done = new Promise((r) => (shown = r));
  const stop = watchThread();
  const start = performance.now();
  window.remove.endStroke();
  const end = await done;
  const longest = stop();
  window.remove.undo();
  await new Promise((r) => setTimeout(r, 300));
  return { ms: end - start, longest };
};
