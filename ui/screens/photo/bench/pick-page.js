// The page side of bench/photo-pick, run in chromium.
// The picker hook, client and surface over a command channel that answers
// masks after the decoder's run; the bench drives it with real mouse input.
import { createElement } from "react";
import { createRoot } from "react-dom/client";
import { createAiService } from "../../../shell/services/desktop/ai";
import { useSmartSelect } from "../pick/smart-select";
import { PickSurface } from "../pick/PickSurface";
import { maskOverlay, parseColor } from "../kit/pick-draw";
import { watchThread } from "../../../bench-support/thread-probe";
import { aiAnswer } from "./answers";

const W = 1024,
  H = 768;
const DECODER_MS = Number(new URLSearchParams(location.search).get("decoder") ?? 30);
let requests = 0;
function maskAnswer(x, y) {
  const mask = new Uint8Array(W * H);
  for (let py = 0; py < H; py++)
    for (let px = 0; px < W; px++) if (Math.hypot(px - x, py - y) < 200) mask[py * W + px] = 255;
  return aiAnswer(W, H, 1, mask, 0.9);
}
// Made once: the native side's answer costs the page nothing but its arrival.
const ANSWER = maskAnswer(W / 2, H / 2);
const transport = {
  async invoke(name) {
    if (name !== "ai_select_mask") return null;
    requests++;
    await new Promise((r) => setTimeout(r, DECODER_MS));
    return ANSWER;
  },
  async invokeRaw() {
    return null;
  },
  async listen() {
    return () => {};
  },
};
const ai = createAiService(transport);
const engine = {
  picture: async () => ({ width: W, height: H, data: new Uint8ClampedArray(W * H * 4) }),
  setSubjectMask() {},
};

const drawn = [];
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  put.apply(this, args);
  if (this.canvas.classList.contains("vq-pick__mask")) requestAnimationFrame(() => drawn.push(performance.now()));
};
let released = 0;
document.addEventListener("pointerup", () => (released = performance.now()), true);

function App() {
  const pick = useSmartSelect({
    ai,
    engine,
    wanted: true,
    sourceReady: true,
    rotation: 0,
    sourceKey: "bench",
    toWorker: true,
  });
  window.pick = pick;
  if (!pick.size) return null;
  return createElement(
    "div",
    { style: { position: "relative", width: W / 2 + "px", height: H / 2 + "px" } },
    createElement(PickSurface, {
      size: pick.size,
      mask: pick.mask,
      hover: pick.hover,
      points: pick.prompt.points,
      interactive: pick.status === "ready",
      adding: true,
      onClick: pick.click,
      onBox: pick.box,
      onHover: pick.hoverAt,
      onHoverOff: pick.hoverOff,
      chip: () => "Click to pick",
      label: "Picture to pick from",
      markerLabels: { add: "Added here", takeAway: "Taken away here" },
    }),
  );
}
document.body.style.margin = "0";
const host = document.createElement("div");
document.body.append(host);
createRoot(host).render(createElement(App));

window.ready = () => window.pick?.status === "ready" && document.querySelector(".vq-pick__surface") !== null;
window.clickShown = async () => {
  const before = drawn.length;
  while (drawn.length === before) await new Promise((r) => setTimeout(r, 5));
  return drawn[drawn.length - 1] - released;
};
window.yardstick = async () => {
  const canvas = document.createElement("canvas");
  document.body.append(canvas);
  const colors = { dim: parseColor("rgba(0,0,0,0.45)"), line: parseColor("#ffffff"), ink: parseColor("#000000") };
  const start = performance.now();
  const mask = { width: W, height: H, data: ANSWER.subarray(20) };
  canvas.width = W;
  canvas.height = H;
  put.call(canvas.getContext("2d"), new ImageData(maskOverlay(mask, "pick", true, colors), W, H), 0, 0);
  const end = await new Promise((r) => requestAnimationFrame(() => r(performance.now())));
  canvas.remove();
  return end - start;
};
// 100 mouse moves over the picture, one every 10 ms.
window.hover = async () => {
  const surface = document.querySelector(".vq-pick__surface");
  const box = surface.getBoundingClientRect();
  requests = 0;
  const stop = watchThread();
  for (let move = 0; move < 100; move++) {
    const init = {
      bubbles: true,
      pointerType: "mouse",
      pointerId: 1,
      clientX: box.left + ((move * 7) % box.width),
      clientY: box.top + box.height / 2,
    };
    surface.dispatchEvent(new PointerEvent("pointermove", init));
    await new Promise((r) => setTimeout(r, 10));
  }
  await new Promise((r) => setTimeout(r, 200));
  const longest = stop();
  surface.dispatchEvent(new PointerEvent("pointerleave", { bubbles: false, pointerType: "mouse", pointerId: 1 }));
  return { requests, longest };
};
