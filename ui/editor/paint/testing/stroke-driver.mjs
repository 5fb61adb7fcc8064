// Drives the stroke page (stroke-page.tsx) in chromium with playwright's
// mouse: finds where cells lie on the canvas from the status the editor
// reports under the pointer, so presses land on cell middles.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const PAGE = new URL("./stroke-page.tsx", import.meta.url).pathname;

export async function openStrokePage({ size = 0, width = 1100, height = 760 } = {}) {
  const server = await serveScratchPage(`import ${JSON.stringify(PAGE)};\n`);
  const chrome = await startBrowser();
  const page = await chrome.browser.newPage({ viewport: { width, height } });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  await page.goto(server.url + "/index.html" + (size ? `?size=${size}` : ""));
  await page.waitForFunction(() => window.strokeTest?.status() !== null);
  return {
    page,
    errors,
    async close() {
      await chrome.close();
      await server.close();
    },
  };
}

export const probe = (page, name, ...args) => page.evaluate(([n, a]) => window.strokeTest[n](...a), [name, args]);

/** The displayed cell (1-based, in the chart's own numbering) under a client point, from the status after a hover there. */
async function shownAt(page, x, y) {
  await page.mouse.move(x, y);
  for (let i = 0; i < 100; i++) {
    const s = await probe(page, "status");
    if (s?.cursor) {
      await page.waitForTimeout(20);
      const again = await probe(page, "status");
      if (again.cursor.col === s.cursor.col && again.cursor.row === s.cursor.row) return s.cursor;
    }
    await page.waitForTimeout(10);
  }
  throw new Error(`no cell under ${x}, ${y}`);
}

/**
 * Where cells lie: the client middle of any cell, found from one cell edge
 * on each axis (which also tells in which direction the chart numbers its
 * rows and columns); `centre` is a cell by the canvas's middle.
 */
export async function cellLocator(page) {
  const { cols, rows } = await page.evaluate(() => window.strokeTest.grid);
  const box = await page.locator("canvas.vqe-canvas").boundingBox();
  const x0 = Math.round(box.x + box.width / 2);
  const y0 = Math.round(box.y + box.height / 2);
  const start = await shownAt(page, x0, y0);
  let x = x0;
  let across = start;
  while (across.col === start.col) across = await shownAt(page, ++x, y0);
  let y = y0;
  let down = start;
  while (down.row === start.row) down = await shownAt(page, x0, ++y);
  const col0 = across.col > start.col ? across.col - 1 : cols - across.col;
  const row0 = down.row > start.row ? down.row - 1 : rows - down.row;
  const px = (await probe(page, "status")).blockPx;
  const point = (col, row) => ({ x: x + (col - col0) * px + px / 2, y: y + (row - row0) * px + px / 2 });
  return Object.assign(point, { centre: { col: col0, row: row0 } });
}
