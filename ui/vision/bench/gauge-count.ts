// "Next: Count" in the gauge dialog, in Debian's chromium: from the click to
// the frame after the count fields are filled (target under 500 ms), on a
// straight photo-like copy of an inch ruler above a single-crochet swatch at
// 16 × 18, scaled to 3000 pixels, through the vision worker. The yardstick
// is the same two operations ("gaugeSwatch" + "gaugeCount" at the same
// scale) called straight on a vision client of their own in the same page;
// its counts are compared with the dialog's first. The distance typed
// changes between runs (4 and 4.1 in), so every click counts again. The two
// run in turn. VISION_BENCH_RUNS sets the runs.
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { RULER_AND_SWATCH, straightCopy } from "../testing/gauge-sheets";

const RUNS = Number(process.env.VISION_BENCH_RUNS ?? 5);
const UI = resolve(import.meta.dirname, "../..");
const at = (path: string) => JSON.stringify(join(UI, path));
const SIDE = 3000;

const copy = (await straightCopy(RULER_AND_SWATCH, 150)).path;
const resize = ["-resize", `${SIDE}x${SIDE}`];
const [width, height] = execFileSync("convert", [copy, ...resize, "-format", "%w %h", "info:"], { encoding: "utf8" })
  .split(" ")
  .map(Number);
const rgba = execFileSync("convert", [copy, ...resize, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 30 });

const PAGE_SCRIPT = `
import { createElement } from ${at("node_modules/react/index.js")};
import { createRoot } from ${at("node_modules/react-dom/client.js")};
import { GaugeDialog } from ${at("screens/photo-tools/gauge/GaugeDialog.tsx")};
import { PHOTO_TOOLS_TEXT_EN } from ${at("screens/photo-tools/text.en.ts")};
import { createTranslator } from ${at("shell/text/index.ts")};
import { ChartDocument, createPattern } from ${at("document/index.ts")};
import { createVisionClient } from ${at("vision/index.ts")};

const t = createTranslator(PHOTO_TOOLS_TEXT_EN);
let picture = null;
let ruler = null;
const yardstick = createVisionClient();
const button = (name) => [...document.querySelectorAll("button")].find((b) => b.textContent === name);
const fieldOf = (label) => {
  const found = [...document.querySelectorAll("label")].find((l) => l.textContent === label);
  return found ? document.getElementById(found.htmlFor) : null;
};
/** Resolves once the test holds, looked at after every change of the page. */
const until = (test) =>
  new Promise((resolve) => {
    if (test()) return resolve();
    const watch = new MutationObserver(() => {
      if (!test()) return;
      watch.disconnect();
      resolve();
    });
    watch.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  });
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const type = (input, text) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, text);
  input.dispatchEvent(new Event("input", { bubbles: true }));
};

window.keepPicture = async (width, height, base64) => {
  picture = { width, height, data: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
  const image = { ...picture, data: picture.data.slice() };
  await yardstick.call("gaugeStart", { image }, [image.data.buffer]);
  ruler = await yardstick.call("gaugeRuler", { unit: "in" });
  return ruler !== null;
};
window.openDialog = async () => {
  const { width, height, data } = picture;
  const display = document.createElement("canvas");
  [display.width, display.height] = [width, height];
  display.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(data), width, height), 0, 0);
  const photo = { name: "swatch.jpg", originalWidth: width, originalHeight: height, display, displayWidth: width, displayHeight: height, big: false };
  const photoDeps = {
    t,
    platform: "linux",
    files: {
      pickImage: async () => ({ path: "/swatch.jpg", name: "swatch.jpg" }),
      stat: async () => ({ size: 10, mtimeMs: 0 }),
      read: async () => new Uint8Array(10),
    },
    log: { info() {}, warn() {} },
    decode: async () => ({ ...photo, image: { width, height, data: data.slice() } }),
  };
  const pattern = createPattern({ craft: "graphghan", cols: 30, rows: 20, id: "bench", now: new Date(0) });
  const chart = { doc: new ChartDocument(pattern), readOnly: null, trackingLocked: false };
  const host = document.createElement("div");
  host.style.cssText = "position: fixed; inset: 0";
  document.body.append(host);
  const props = { chart, settings: undefined, photoDeps, t, showToast() {}, onClose() {} };
  createRoot(host).render(createElement(GaugeDialog, props));
  await until(() => button("Choose a photo"));
  button("Choose a photo").click();
  await until(() => button("Next: Count") && !button("Next: Count").disabled);
};
/** The distance typed, then "Next: Count" until the frame after the filled fields: the time and the counts. */
window.timeCount = async (distance) => {
  if (button("Back") && fieldOf("Stitches")) {
    button("Back").click();
    await until(() => fieldOf("This distance is"));
  }
  type(fieldOf("This distance is"), distance);
  await until(() => fieldOf("This distance is").value === distance && !button("Next: Count").disabled);
  await nextFrame();
  const start = performance.now();
  button("Next: Count").click();
  await until(() => fieldOf("Stitches")?.value && fieldOf("Rows")?.value);
  await nextFrame();
  return { ms: performance.now() - start, counts: [fieldOf("Stitches").value, fieldOf("Rows").value].map(Number) };
};
/** The same two operations at the same scale on a client of their own. */
window.timeYardstick = async (distance) => {
  const pxPerMm = Math.hypot(ruler.b.x - ruler.a.x, ruler.b.y - ruler.a.y) / (Number(distance) * 25.4);
  const start = performance.now();
  const box = await yardstick.call("gaugeSwatch", { near: [ruler.a, ruler.b] });
  const counts = await yardstick.call("gaugeCount", { box, pxPerMm, fabric: "crochet" });
  return { ms: performance.now() - start, counts: [counts.stitches?.count, counts.rows?.count] };
};
`;

type Timed = { ms: number; counts: number[] };
type Page = {
  keepPicture(width: number, height: number, base64: string): Promise<boolean>;
  openDialog(): Promise<void>;
  timeCount(distance: string): Promise<Timed>;
  timeYardstick(distance: string): Promise<Timed>;
};
const DISTANCES = ["4", "4.1"];
const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 860 } });
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as Page).timeCount === "function");
  const found = await page.evaluate(
    ([w, h, b]: [number, number, string]) => (window as unknown as Page).keepPicture(w, h, b),
    [width, height, rgba.toString("base64")] as [number, number, string],
  );
  if (!found) throw new Error("The ruler was not found on the copy.");
  await page.evaluate(() => (window as unknown as Page).openDialog());
  const dialog = (d: string) => page.evaluate((x: string) => (window as unknown as Page).timeCount(x), d);
  const direct = (d: string) => page.evaluate((x: string) => (window as unknown as Page).timeYardstick(x), d);
  for (const d of DISTANCES) {
    const [a, b] = [await dialog(d), await direct(d)];
    if (a.counts.join() !== b.counts.join())
      throw new Error(`At ${d} in the dialog counted ${a.counts.join(" × ")}, the operations ${b.counts.join(" × ")}.`);
  }
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let run = 0; run < RUNS * 2; run++) {
    const d = DISTANCES[run % 2];
    ours.push((await dialog(d)).ms);
    theirs.push((await direct(d)).ms);
  }
  console.log("# Gauge dialog: Next: Count to the filled count fields, through the vision worker in chromium");
  const name = `Next: Count to filled counts (${width} x ${height})`;
  const a = summary(name, "ms", ours, 1);
  const b = summary(`gaugeSwatch + gaugeCount on their own client (${width} x ${height})`, "ms", theirs, 1);
  vsYardstick(name, a, b);
} finally {
  await chrome.close();
  await server.close();
}
