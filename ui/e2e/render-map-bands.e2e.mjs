// One-pixel-per-cell maps in chromium: a map taller than one band, filled a
// few rows at a time and also partly refilled, shows every cell in its place
// when drawn unsmoothed at two device pixels a cell, for a plain grid and for
// columns shifted by half a cell.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const UI = resolve(import.meta.dirname, "..");
let server;
let chrome;

const PAGE_SCRIPT = `
import { CellColorMap, MAP_BAND_PIXELS } from ${JSON.stringify(join(UI, "render/tiles/cell-color-map.ts"))};
import { defaultCanvasFactory } from ${JSON.stringify(join(UI, "render/tiles/canvas.ts"))};
import { cellLeft, cellTop, deviceGeometry, visibleCells } from ${JSON.stringify(join(UI, "render/viewport/geometry.ts"))};
import { createViewport } from ${JSON.stringify(join(UI, "render/viewport/viewport.ts"))};

window.runChecks = (offset) => {
  const cols = 700;
  const rows = 900;
  const key = (c, r) => 1 + ((c * 7 + r * 13) % 5);
  const cells = new Uint16Array(cols * rows).map((_, i) => key(i % cols, Math.floor(i / cols)));
  // palette words as the platform reads them: bytes r, g, b, a
  const rgb = [null, [200, 0, 0], [0, 180, 0], [0, 0, 220], [240, 200, 0], [120, 0, 160]];
  const words = new Uint32Array(rgb.map((c) => (c ? new Uint32Array(Uint8Array.of(c[0], c[1], c[2], 255).buffer)[0] : 0)));
  const map = new CellColorMap(defaultCanvasFactory, 0, 0, cols, rows, offset);
  for (let row = 0; row < rows; row += 37) map.fillFromCells(cells, cols, words, 0, { col: 0, row, cols, rows: Math.min(37, rows - row) });
  // a second fill across a band edge, as an edit refreshes the overview
  map.fillFromCells(cells, cols, words, 0, { col: 100, row: map.bandRows - 3, cols: 50, rows: 6 });
  const canvas = document.createElement("canvas");
  canvas.width = 2 * cols + 2;
  canvas.height = 2 * rows + 2;
  const ctx = canvas.getContext("2d", { alpha: false });
  const g = deviceGeometry(createViewport(canvas.width, canvas.height, 1, 2), { cols, rows, cellAspect: 1, offset });
  map.draw(ctx, g, visibleCells(g), false);
  const image = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  let wrong = 0;
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const x = cellLeft(g, c) + 1;
      const y = cellTop(g, r, c) + 1;
      const at = 4 * (y * canvas.width + x);
      const want = rgb[key(c, r)];
      if (image[at] !== want[0] || image[at + 1] !== want[1] || image[at + 2] !== want[2]) wrong++;
    }
  }
  return { bands: map.bandsMade, bandLimitKept: map.bandRows * map.pixelWidth <= MAP_BAND_PIXELS, wrong };
};
`;

before(async () => {
  server = await serveScratchPage(PAGE_SCRIPT);
  chrome = await startBrowser();
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

for (const offset of ["none", "columns"]) {
  test(`a 700 × 900 map in bands (offset ${offset}) shows every cell in its place`, async () => {
    const page = await chrome.browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(server.url + "/");
    await page.waitForFunction(() => typeof window.runChecks === "function");
    const result = await page.evaluate((o) => window.runChecks(o), offset);
    assert.deepEqual(errors, []);
    assert.ok(result.bands >= 3, `bands: ${result.bands}`);
    assert.deepEqual([result.bandLimitKept, result.wrong], [true, 0]);
    await page.close();
  });
}
