// The page side of bench/photo-paint, run in chromium.
// The keep-details hook with its protect overlay (a 512 × 384 protection
// mask) and the subject hook with its touch-up surface (a 1,024 × 768
// subject mask), each over an engine that takes the masks and a finder that
// answers at once; the bench paints strokes with real mouse input.
import { createElement } from "react";
import { createRoot } from "react-dom/client";
import { useKeepDetails } from "../keep/keep-details";
import { keepDetailsConfig } from "../keep/keep-config";
import { useSubjectMask } from "../background/subject-mask";
import { ProtectOverlay } from "../keep/ProtectOverlay";
import { BrushSurface } from "../kit/BrushSurface";
import { watchThread } from "../../../bench-support/thread-probe";

const W = 1024,
  H = 768;
const subjectMask = new Uint8Array(W * H);
for (let y = 0; y < H; y++)
  for (let x = 0; x < W; x++) if (Math.hypot(x - W / 2, y - H / 2) < 250) subjectMask[y * W + x] = 255;

const engine = {
  faceInput: async () => {
    throw new Error("no faces on the bench");
  },
  setProtect() {},
  subjectInput: async () => ({ width: W, height: H, data: new Uint8ClampedArray(W * H * 4).fill(200) }),
  setSubjectMask() {},
};
const finder = {
  find: () => ({
    job: 1,
    done: Promise.resolve({ mask: { width: W, height: H, data: subjectMask }, rawMin: 0, rawMax: 0.9 }),
  }),
  cancel: async () => {},
  release: async () => {},
};
const config = keepDetailsConfig(undefined);
const box = (top) => ({ position: "absolute", left: "0px", top: `${top}px`, width: "512px", height: "384px" });

function App() {
  const keep = useKeepDetails({
    engine,
    finder: null,
    config,
    wanted: true,
    sourceReady: true,
    rotation: 0,
    sourceKey: "bench",
    pictureWidth: W,
    pictureHeight: H,
    defaultOn: true,
    onEvent: () => {},
  });
  const subject = useSubjectMask({ engine, finder, wanted: true, rotation: 0, sourceKey: "bench", onEvent: () => {} });
  window.subjectReady = subject.drawMask !== null;
  return createElement(
    "div",
    null,
    createElement(
      "div",
      { style: box(0) },
      createElement(ProtectOverlay, {
        drawMask: keep.drawMask,
        version: keep.liveVersion,
        faces: keep.faces,
        painting: true,
        mode: "protect",
        brush: 0.035,
        showTint: true,
        showOutlines: false,
        onPaint: keep.paint,
        onStrokeEnd: keep.endStroke,
        label: "protect",
      }),
    ),
    subject.drawMask &&
      createElement(
        "div",
        { style: box(400) },
        createElement(BrushSurface, {
          drawMask: subject.drawMask,
          size: subject.drawMask,
          version: subject.liveVersion,
          painting: true,
          filling: false,
          brush: 0.028,
          onPaint: (points, radius) => subject.paint(points, radius, "keep"),
          onStrokeEnd: subject.endStroke,
          label: "touch up",
          look: "subject",
          mode: "keep",
        }),
      ),
  );
}
document.body.style.margin = "0";
const host = document.createElement("div");
document.body.append(host);
createRoot(host).render(createElement(App));

window.ready = () => window.subjectReady === true;
let stop = null;
window.watch = () => (stop = watchThread());
window.longest = () => stop();
