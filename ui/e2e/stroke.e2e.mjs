// Painting with the mouse in Debian's chromium: the editor on a page of its
// own (the real program shows charts view-only until the editor is mounted
// in its chart tabs), a stroke drawn, an area filled, Undo and Redo, with
// the stroke in the document by the end of the frame after each move, and
// screenshots saved.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { cellLocator, openStrokePage, probe } from "../editor/paint/testing/stroke-driver.mjs";

const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
const NIGHT = 5;
let session;
let page;
let cellPoint;

before(async () => {
  session = await openStrokePage();
  page = session.page;
  cellPoint = await cellLocator(page);
  mkdirSync(SHOTS, { recursive: true });
});

after(async () => {
  await session?.close();
});

async function drag(from, to, steps) {
  const a = cellPoint(from.col, from.row);
  const b = cellPoint(to.col, to.row);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps });
  await page.mouse.up();
}

test("a stroke over 30 cells, 10 of them already night, is one history entry for 20 stitches", async () => {
  await page.locator("canvas.vqe-canvas").focus();
  await page.keyboard.press("5");
  await drag({ col: 40, row: 40 }, { col: 49, row: 40 }, 9);
  const before = (await probe(page, "history")).position;
  await probe(page, "clearLatencies");
  await drag({ col: 40, row: 40 }, { col: 69, row: 40 }, 29);
  for (let col = 40; col < 70; col++) assert.equal(await probe(page, "cell", col, 40), NIGHT, `cell ${col}`);
  const history = await probe(page, "history");
  assert.equal(history.position, before + 1);
  assert.equal(history.labels[history.position - 1], "Drew 20 stitches in Night");
  assert.equal(await probe(page, "inTransaction"), false);
  const latencies = await probe(page, "latencies");
  assert.ok(latencies.length >= 15, `most moves reached a new cell: ${latencies.length}`);
  const shown = await probe(page, "shown");
  assert.equal(
    shown.painted,
    shown.checked,
    `every move's new cell is on the canvas by the end of its frame: ${JSON.stringify(shown)}`,
  );
  await page.screenshot({ path: join(SHOTS, "stroke-drawn.png") });
});

test("fill, undo and redo with the mouse and keys", async () => {
  const inside = await probe(page, "count", NIGHT);
  await page.keyboard.press("f");
  await page.waitForFunction(() => window.strokeTest.status().toolId === "fill");
  const p = cellPoint(20, 20);
  await page.mouse.click(p.x, p.y);
  assert.equal(await probe(page, "count", NIGHT), inside + 19 * 19);
  const history = await probe(page, "history");
  assert.equal(history.labels[history.position - 1], "Filled 361 stitches with Night");
  await page.screenshot({ path: join(SHOTS, "stroke-filled.png") });

  await page.keyboard.press("Control+z");
  assert.equal(await probe(page, "count", NIGHT), inside);
  await page.keyboard.press("Control+z");
  assert.equal(await probe(page, "cell", 60, 40), 1);
  await page.screenshot({ path: join(SHOTS, "stroke-undone.png") });
  await page.keyboard.press("Control+Shift+z");
  await page.keyboard.press("Control+Shift+z");
  assert.equal(await probe(page, "count", NIGHT), inside + 19 * 19);
  assert.deepEqual(session.errors, []);
});
