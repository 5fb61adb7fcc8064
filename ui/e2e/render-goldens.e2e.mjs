// The render package in chromium: golden images of charts in every display
// mode and craft, grid, majors and rulers; tiles against direct painting;
// symbol rasters; the probes that need a real canvas.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { openRenderPage } from "./support/render-bundle.mjs";

const GOLDENS = resolve(import.meta.dirname, "../render/goldens");
const UPDATE = process.env.UPDATE_RENDER_GOLDENS === "1";
/** A channel may differ by this much (anti-aliasing), and this share of pixels by more. */
const CHANNEL_TOLERANCE = 8;
const PIXEL_SHARE = 0.002;

let opened;
let page;

before(async () => {
  opened = await openRenderPage();
  page = opened.page;
  assert.deepEqual(opened.errors, []);
});

after(async () => {
  await opened?.close();
});

const png = (dataUrl) => Buffer.from(dataUrl.slice(dataUrl.indexOf(",") + 1), "base64");

/** Draws a scene and compares it in the page with the golden PNG (when given). */
function renderAndCompare(name, golden, tolerance) {
  return page.evaluate(
    async ({ name, golden, tolerance }) => {
      const canvas = window.renderTest.SCENES[name]();
      const actual = canvas.toDataURL("image/png");
      if (!golden) return { actual };
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + golden)).blob());
      if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
        return { actual, sizes: [canvas.width, canvas.height, bitmap.width, bitmap.height] };
      }
      const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
      reference.drawImage(bitmap, 0, 0);
      const want = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const got = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const diff = new ImageData(canvas.width, canvas.height);
      let differing = 0;
      for (let i = 0; i < got.length; i += 4) {
        let delta = 0;
        for (let k = 0; k < 4; k++) delta = Math.max(delta, Math.abs(got[i + k] - want[i + k]));
        const bad = delta > tolerance;
        if (bad) differing++;
        const grey = 255 - Math.round((255 - (want[i] + want[i + 1] + want[i + 2]) / 3) * 0.25);
        diff.data.set(bad ? [255, 0, 0, 255] : [grey, grey, grey, 255], i);
      }
      const out = document.createElement("canvas");
      out.width = canvas.width;
      out.height = canvas.height;
      out.getContext("2d").putImageData(diff, 0, 0);
      return { actual, differing, pixels: got.length / 4, diff: out.toDataURL("image/png") };
    },
    { name, golden, tolerance },
  );
}

test("charts in every display mode and craft, with majors, gutters and rulers, match their golden images", async (t) => {
  const names = await page.evaluate(() => Object.keys(window.renderTest.SCENES));
  mkdirSync(GOLDENS, { recursive: true });
  for (const name of names) {
    await t.test(name, async () => {
      const file = join(GOLDENS, `${name}.png`);
      const golden = !UPDATE && existsSync(file) ? readFileSync(file).toString("base64") : null;
      const result = await renderAndCompare(name, golden, CHANNEL_TOLERANCE);
      if (UPDATE) {
        writeFileSync(file, png(result.actual));
        return;
      }
      assert.ok(golden, `no golden image ${file}; run with UPDATE_RENDER_GOLDENS=1 and review it`);
      const failed = result.sizes || result.differing > result.pixels * PIXEL_SHARE;
      if (failed) {
        mkdirSync(SCREENSHOTS, { recursive: true });
        writeFileSync(join(SCREENSHOTS, `render-${name}-actual.png`), png(result.actual));
        if (result.diff) writeFileSync(join(SCREENSHOTS, `render-${name}-diff.png`), png(result.diff));
      }
      assert.equal(result.sizes, undefined, `size differs: ${result.sizes}`);
      assert.ok(
        result.differing <= result.pixels * PIXEL_SHARE,
        `${result.differing} of ${result.pixels} pixels differ; see build/screenshots/render-${name}-*.png`,
      );
    });
  }
});

test("tiles drawn from the cache meet without seams: they equal painting the chart directly", async () => {
  const result = await page.evaluate(() => {
    const { tiled, direct, tiles } = window.renderTest.tilesVersusDirect();
    const a = tiled.getContext("2d").getImageData(0, 0, tiled.width, tiled.height).data;
    const b = direct.getContext("2d").getImageData(0, 0, direct.width, direct.height).data;
    // Strokes moved by whole pixels may round one level differently, and paths
    // cut by the canvas edge are smoothed differently there, so the outermost
    // cells are left out; a seam would differ by far more, and inside.
    const margin = 16;
    let differing = 0;
    for (let y = margin; y < tiled.height - margin; y++) {
      for (let x = margin; x < tiled.width - margin; x++) {
        const i = (y * tiled.width + x) * 4;
        if (Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2])) > 2)
          differing++;
      }
    }
    return { tiles, differing };
  });
  assert.ok(result.tiles > 4, `only ${result.tiles} tiles`);
  assert.equal(result.differing, 0);
});

test("every symbol fills inside 12..88 of its box at its stated density, and the contact sheet is saved", async () => {
  const coverage = await page.evaluate(() => window.renderTest.symbolCoverage());
  assert.equal(coverage.length, 120);
  for (const s of coverage) {
    assert.ok(
      s.minX >= 11 && s.minY >= 11 && s.maxX <= 88 && s.maxY <= 88,
      `${s.id} reaches ${s.minX},${s.minY}..${s.maxX},${s.maxY}`,
    );
    assert.ok(Math.abs(s.coverage - s.density) <= 0.02, `${s.id} covers ${s.coverage.toFixed(3)}, stated ${s.density}`);
  }
  const sheet = await page.evaluate(() => window.renderTest.symbolContactSheet().toDataURL("image/png"));
  mkdirSync(SCREENSHOTS, { recursive: true });
  writeFileSync(join(SCREENSHOTS, "render-symbols-contact-sheet.png"), png(sheet));
});

test("the platform colour parser, the canvas factory and the one-pixel-per-cell map work on a real canvas", async () => {
  const p = await page.evaluate(() => window.renderTest.probes());
  assert.deepEqual(p.hsl, { r: 0, g: 0, b: 0, a: 1 });
  assert.deepEqual(p.named, { r: 102, g: 51, b: 153, a: 1 });
  assert.equal(p.bogus, null);
  assert.deepEqual(p.tinyCanvas, [1, 1]);
  assert.deepEqual(p.brickRow0, [
    [0, 0, 0, 255],
    [100, 0, 0, 255],
  ]);
  assert.deepEqual(p.brickRow1, [
    [0, 0, 0, 0],
    [0, 100, 0, 255],
    [100, 100, 0, 255],
  ]);
});

test("a flash of two 700 ms periods shows from 0 to 350 and 700 to 1050 ms and is gone at 1400 ms", async () => {
  const timeline = await page.evaluate(() => window.renderTest.flashTimeline());
  assert.deepEqual(
    timeline.map((f) => [f.t, f.flashOn]),
    [
      [100, true],
      [400, false],
      [800, true],
      [1100, false],
      [1400, false],
    ],
  );
});
