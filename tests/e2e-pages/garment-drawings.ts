// The pattern maker's garment drawings in the web view (launch link
// "marrowlace:e2e-garment-drawings"): the sheet of ui/e2e/support drawn over
// the page; the check answers what was drawn (no number that is not one in
// a path, the textures, the strokes that do not scale, the dashes, any
// drawing outside the window) and the view's own picture of it.
import "./support/node-env";
import { asBytes } from "../../ui/base/services/transport";
import { drawSheet } from "../../ui/e2e/support/garment-drawings-sheet";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { runWhenAsked } from "./support/report";

const framed = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

const base64 = (bytes: Uint8Array) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};

void runWhenAsked("garment-drawings", async () => ({
  drawn: async () => {
    drawSheet();
    await framed();
    const svgs = [...document.querySelectorAll("[data-tile] svg")];
    const paths = [...document.querySelectorAll("svg path")];
    const outside = svgs.filter((svg) => {
      const box = svg.getBoundingClientRect();
      return box.width < 50 || box.right > window.innerWidth || box.bottom > window.innerHeight;
    }).length;
    const png = asBytes(await createIpcTransport().invoke("webview/snapshot", { maxWidth: 2048 }), "webview/snapshot");
    return {
      drawings: svgs.length,
      notFinite: paths.filter((p) => /NaN|Infinity/.test(p.getAttribute("d") ?? "")).length,
      textures: document.querySelectorAll("pattern").length,
      roundedStitches: document.querySelectorAll("pattern ellipse").length,
      nonScaling: paths.filter((p) => p.getAttribute("vector-effect") === "non-scaling-stroke").length,
      dashed: paths.filter((p) => p.getAttribute("stroke-dasharray")).length,
      outside,
      png: base64(png),
    };
  },
}));
