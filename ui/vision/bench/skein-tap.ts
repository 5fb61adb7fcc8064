// A yarn tap's round trip in the skein dialog, in Debian's chromium: from
// the tap's release on the photo to the frame after the dialog has drawn
// the new reading's outlines (target under 150 ms), on the lamp-light
// photo-like skein decoded to 1600 pixels, through the vision worker. The
// yardstick is NumPy growing the same region (yardstick.py with a "tap"
// job: the blocks' L*a*b*, CIEDE2000 with kL 3 from the tapped block, the
// 4-connected non-paper blocks within 25); its region is compared with the
// reader's first. The two run in turn. VISION_BENCH_RUNS sets the runs.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { photoCopyPath, renderSkein } from "../testing/skein-photos";

const RUNS = Number(process.env.VISION_BENCH_RUNS ?? 5);
const UI = resolve(import.meta.dirname, "../..");
const at = (path: string) => JSON.stringify(join(UI, path));
const scratch = mkdtempSync(join(tmpdir(), "marrowlace-skein-tap-"));
/** Two places on the skein, tapped in turn so that every tap grows the yarn again. */
const TAPS = [
  [0.5, 0.5],
  [0.46, 0.56],
] as const;

const copy = photoCopyPath(
  renderSkein({ width: 3000, height: 2000, yarn: [{ r: 60, g: 120, b: 170 }], light: "A", table: "coffee" }),
);
const [width, height] = execFileSync("convert", [copy, "-resize", "1600x1600", "-format", "%w %h", "info:"], {
  encoding: "utf8",
})
  .split(" ")
  .map(Number);
const rgba = execFileSync("convert", [copy, "-resize", "1600x1600", "-depth", "8", "rgba:-"], { maxBuffer: 1 << 30 });
const raw = join(scratch, "skein.rgba");
writeFileSync(raw, rgba);

const PAGE_SCRIPT = `
import { createElement } from ${at("node_modules/react/index.js")};
import { createRoot } from ${at("node_modules/react-dom/client.js")};
import { SkeinDialog } from ${at("screens/photo-tools/skein/SkeinDialog.tsx")};
import { PHOTO_TOOLS_TEXT_EN } from ${at("screens/photo-tools/text.en.ts")};
import { createTranslator } from ${at("shell/text/index.ts")};
import { analysePicture, tappedBlock } from ${at("vision/skein/analysis.ts")};
import { findPaper, tapYarn } from ${at("vision/skein/regions.ts")};

const t = createTranslator(PHOTO_TOOLS_TEXT_EN);
let picture = null;
const button = (name) => [...document.querySelectorAll("button")].find((b) => b.textContent === name);
/** Resolves once the button's disabled state is as asked. */
const becomes = (target, disabled) =>
  new Promise((resolve) => {
    if (target.disabled === disabled) return resolve();
    const watch = new MutationObserver(() => {
      if (target.disabled !== disabled) return;
      watch.disconnect();
      resolve();
    });
    watch.observe(target, { attributes: true, attributeFilter: ["disabled"] });
  });
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

window.keepPicture = (width, height, base64) => {
  picture = { width, height, data: Uint8ClampedArray.from(atob(base64), (c) => c.charCodeAt(0)) };
};
// The reader's own region for a tap, with what the yardstick needs to grow it.
window.readerRegion = (x, y) => {
  const analysis = analysePicture(picture);
  const paper = findPaper(analysis);
  const block = tappedBlock(analysis, x, y);
  const paperBlocks = [...paper.blocks.keys()].filter((k) => paper.blocks[k]);
  return { cols: analysis.grid.cols, block, paper: paperBlocks, mask: [...tapYarn(analysis, paper, block).blocks] };
};
window.openDialog = async () => {
  const { width, height, data } = picture;
  const display = document.createElement("canvas");
  [display.width, display.height] = [width, height];
  display.getContext("2d").putImageData(new ImageData(data.slice(), width, height), 0, 0);
  const photo = { name: "skein.jpg", originalWidth: width, originalHeight: height, display, displayWidth: width, displayHeight: height, big: false };
  const photoDeps = {
    t,
    platform: "linux",
    files: {
      pickImage: async () => ({ path: "/skein.jpg", name: "skein.jpg" }),
      stat: async () => ({ size: 10, mtimeMs: 0 }),
      read: async () => new Uint8Array(10),
    },
    log: { info() {}, warn() {} },
    decode: async () => ({ ...photo, image: { width, height, data: data.slice() } }),
  };
  const host = document.createElement("div");
  host.style.cssText = "position: fixed; inset: 0";
  document.body.append(host);
  const props = { paletteKey: null, chart: undefined, settings: undefined, photoDeps, t, runCommand() {}, showToast() {}, onClose() {} };
  createRoot(host).render(createElement(SkeinDialog, props));
  await new Promise((resolve) => setTimeout(resolve, 100));
  button("Choose a photo").click();
  for (let i = 0; i < 600 && !document.querySelector(".vq-photo-stage__photo"); i++) await new Promise((r) => setTimeout(r, 50));
  await becomes(button("Find the closest shade"), false);
  return document.querySelectorAll(".vq-photo-stage__overlay path").length;
};
// A yarn tap's release on the photo, until the frame after the dialog drew its answer.
window.timeTap = async (x, y) => {
  const photo = document.querySelector(".vq-photo-stage__photo");
  const find = button("Find the closest shade");
  const rect = photo.getBoundingClientRect();
  const start = performance.now();
  photo.dispatchEvent(
    new PointerEvent("pointerup", { bubbles: true, button: 0, isPrimary: true, clientX: rect.left + x * rect.width, clientY: rect.top + y * rect.height }),
  );
  // The tap's render disables the button until the answer's render enables it again.
  await becomes(find, true);
  await becomes(find, false);
  await nextFrame();
  return performance.now() - start;
};
`;

/** NumPy growing the tap's region: its mask and its time. */
function yardstick(job: object): { mask: number[]; ms: number } {
  const jobPath = join(scratch, "tap.json");
  const out = join(scratch, "tap.out");
  writeFileSync(jobPath, JSON.stringify(job));
  const ms = Number(
    execFileSync(
      "/usr/bin/python3",
      [join(UI, "vision/bench/yardstick.py"), raw, String(width), String(height), jobPath, out],
      { encoding: "utf8" },
    ),
  );
  const bytes = readFileSync(out);
  return { mask: [...new Float64Array(bytes.buffer, bytes.byteOffset, bytes.length / 8)], ms };
}

type Page = {
  keepPicture(width: number, height: number, base64: string): void;
  readerRegion(x: number, y: number): { cols: number; block: number; paper: number[]; mask: number[] };
  openDialog(): Promise<number>;
  timeTap(x: number, y: number): Promise<number>;
};
const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 860 } });
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as { timeTap?: unknown }).timeTap === "function");
  await page.evaluate(([w, h, b]: [number, number, string]) => (window as unknown as Page).keepPicture(w, h, b), [
    width,
    height,
    rgba.toString("base64"),
  ] as [number, number, string]);
  const jobs = [];
  for (const [x, y] of TAPS) {
    const reader = await page.evaluate(
      ([a, b]: readonly [number, number]) => (window as unknown as Page).readerRegion(a, b),
      [x, y],
    );
    // The start's work (paper medians, an identity product) comes untimed before the tap's.
    const identity = [
      [1, 0, 0],
      [0, 1, 0],
      [0, 0, 1],
    ];
    const job = {
      blocks: reader.paper,
      matrix: identity,
      tap: { cols: reader.cols, block: reader.block, paper: reader.paper },
    };
    const { mask } = yardstick(job);
    const differ = mask.filter((v, k) => v !== reader.mask[k]).length;
    if (differ > 0)
      throw new Error(`NumPy's region of the tap at ${x}, ${y} differs from the reader's in ${differ} blocks.`);
    jobs.push(job);
  }
  const outlines = await page.evaluate(() => (window as unknown as Page).openDialog());
  if (outlines !== 4) throw new Error(`The dialog drew ${outlines} outline paths, not the paper's and the yarn's.`);
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let run = 0; run < RUNS * 2; run++) {
    const [x, y] = TAPS[run % 2];
    ours.push(
      await page.evaluate(([a, b]: readonly [number, number]) => (window as unknown as Page).timeTap(a, b), [x, y]),
    );
    theirs.push(yardstick(jobs[run % 2]).ms);
  }
  console.log("# Skein dialog: a yarn tap's round trip, through the vision worker in chromium");
  const name = `yarn tap, release to redrawn outlines (${width} x ${height})`;
  const a = summary(name, "ms", ours, 1);
  const b = summary(`NumPy region growth of the tap (${width} x ${height})`, "ms", theirs, 2);
  vsYardstick(name, a, b);
} finally {
  await chrome.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
