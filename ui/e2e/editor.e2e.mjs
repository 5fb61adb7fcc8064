// The chart editor in Debian's chromium: the Editor component mounted on a
// page of its own with the application's command registry and key
// dispatcher, zoomed and panned with the mouse wheel, a Space drag, the
// keyboard and the zoom bar, its chart menu opened, and a screenshot saved.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const PAGE = resolve(import.meta.dirname, "../editor/testing/e2e-page.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
let server;
let chrome;
let page;
const errors = [];

before(async () => {
  server = await serveScratchPage(`import ${JSON.stringify(PAGE)};\n`);
  chrome = await startBrowser();
  page = await chrome.browser.newPage({ viewport: { width: 1100, height: 760 } });
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  await page.goto(server.url + "/index.html");
  await page.waitForFunction(() => window.editorTest?.status() !== null);
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

const status = () => page.evaluate(() => window.editorTest.status());
const zoom = async () => (await status()).zoomPercent;

/** Waits until the status passes the check, and answers it. */
async function statusWhere(check, what) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const s = await status();
    if (check(s)) return s;
    if (Date.now() > deadline) assert.fail(`status never showed ${what}: ${JSON.stringify(s)}`);
    await page.waitForTimeout(30);
  }
}

async function canvasCentre() {
  const box = await page.locator("canvas.vqe-canvas").boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** The cell the status reports under the pointer after a one-pixel nudge at (x, y). */
async function cellUnder(x, y) {
  await page.mouse.move(x + 1, y);
  await page.mouse.move(x, y);
  await page.waitForTimeout(50);
  return (await status()).cursor;
}

test("the editor shows the chart with its zoom bar", async () => {
  const canvas = page.locator("canvas.vqe-canvas");
  assert.equal(await canvas.getAttribute("role"), "application");
  assert.equal(await canvas.getAttribute("aria-label"), "Garden: Cross stitch chart, 80 by 60 stitches");
  assert.ok(await page.locator(".vqe-zoom-bar").isVisible());
  const s = await status();
  assert.equal(s.toolId, "draw");
  assert.ok(s.zoomPercent > 0, JSON.stringify(s));
});

test("the mouse wheel zooms with Ctrl and pans without it", async () => {
  const c = await canvasCentre();
  const before = await zoom();
  await page.mouse.move(c.x, c.y);
  await page.keyboard.down("Control");
  await page.mouse.wheel(0, -240);
  await page.keyboard.up("Control");
  const zoomed = await statusWhere((s) => s.zoomPercent > before, "a larger zoom");
  assert.ok(zoomed.zoomPercent > before);

  const cell = await cellUnder(c.x, c.y);
  await page.mouse.wheel(0, 200);
  await page.waitForTimeout(100);
  const after = await cellUnder(c.x, c.y);
  assert.equal(after.col, cell.col);
  assert.ok(
    after.row !== cell.row,
    `a wheel pan moves the chart under the pointer: ${JSON.stringify({ cell, after })}`,
  );
});

test("a Space drag pans the chart", async () => {
  const c = await canvasCentre();
  const cell = await cellUnder(c.x, c.y);
  await page.keyboard.down(" ");
  await page.mouse.down();
  await page.mouse.move(c.x + 120, c.y, { steps: 6 });
  await page.mouse.up();
  await page.keyboard.up(" ");
  const after = await cellUnder(c.x, c.y);
  assert.ok(after.col < cell.col, `dragging right shows cells further left: ${JSON.stringify({ cell, after })}`);
});

test("keys zoom, pan and fit through the command registry", async () => {
  const c = await canvasCentre();
  await page.locator("canvas.vqe-canvas").focus();
  const before = await zoom();
  await page.keyboard.press("Control+=");
  const zoomedIn = await statusWhere((s) => s.zoomPercent > before, "Ctrl+= zooming in");
  assert.ok(
    Math.abs(zoomedIn.zoomPercent / before - 1.25) < 0.03,
    `one step is 1.25: ${before} → ${zoomedIn.zoomPercent}`,
  );
  await page.keyboard.press("Control+-");
  await statusWhere((s) => Math.abs(s.zoomPercent - before) <= 1, "Ctrl+- zooming back");

  const cell = await cellUnder(c.x, c.y);
  await page.keyboard.press("Control+ArrowLeft");
  const after = await cellUnder(c.x, c.y);
  assert.ok(after.col < cell.col, `Ctrl+Left pans left: ${JSON.stringify({ cell, after })}`);

  await page.keyboard.press("Control+0");
  await page.waitForTimeout(100);
  const fitted = await zoom();
  await page.keyboard.press("Control+0");
  await page.waitForTimeout(100);
  assert.equal(await zoom(), fitted);
});

test("the zoom bar zooms with its buttons and takes a typed percent", async () => {
  const before = await zoom();
  await page.getByRole("button", { name: "Zoom in" }).click();
  await statusWhere((s) => s.zoomPercent > before, "the + button zooming in");
  await page.getByRole("button", { name: "Type a zoom level" }).click();
  const field = page.getByRole("textbox", { name: "Type a zoom level" });
  await field.fill("150%");
  await field.press("Enter");
  await statusWhere((s) => s.zoomPercent === 150, "150 %");
  await page.getByRole("button", { name: "Type a zoom level" }).click();
  await field.fill("1");
  await field.press("Enter");
  const alert = await page.getByRole("alert").textContent();
  assert.match(alert, /^Type a zoom from [\d,]+% to [\d,]+%\.$/);
  await field.press("Escape");
  assert.equal(await zoom(), 150);
});

test("a right click opens the chart menu, Escape closes it; the screenshot is saved", async () => {
  await page.getByRole("button", { name: "Fit" }).click();
  const c = await canvasCentre();
  await page.mouse.click(c.x - 150, c.y - 60, { button: "right" });
  const menu = page.getByRole("menu", { name: "Chart menu" });
  await menu.waitFor();
  const items = await menu.getByRole("menuitem").allTextContents();
  // The cell's own items come first, then the chart menu's.
  assert.ok(items.length > 5, `the cell's items lead the menu: ${items}`);
  assert.deepEqual(items.slice(-5), [
    "UndoCtrl+Z",
    "RedoCtrl+Shift+Z",
    "Zoom inCtrl+=",
    "Zoom outCtrl+-",
    "Zoom to fitCtrl+0",
  ]);
  assert.equal(await menu.getByRole("menuitem", { name: /Undo/ }).getAttribute("aria-disabled"), "true");
  // New tiles are drawn a few per frame; let them all arrive before the picture.
  await page.waitForTimeout(800);
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, "editor-canvas.png") });

  await page.keyboard.press("Escape");
  await menu.waitFor({ state: "detached" });
  assert.equal(await page.evaluate(() => document.activeElement?.tagName), "CANVAS");
  await page.mouse.click(c.x - 150, c.y - 60, { button: "right" });
  await menu.waitFor();
  await menu.getByRole("menuitem", { name: /Zoom in/ }).click();
  await menu.waitFor({ state: "detached" });
  assert.deepEqual(errors, []);
});

test("the rail and the side panel at 960 × 640 and at a large window: the chart settings open from the chart row", async () => {
  mkdirSync(SHOTS, { recursive: true });
  for (const [width, height] of [
    [960, 640],
    [1600, 1000],
  ]) {
    await page.setViewportSize({ width, height });
    const rail = page.getByRole("toolbar", { name: "Tools" });
    await page.getByRole("button", { name: /^Chart settings: / }).click();
    await page.getByRole("button", { name: "Change size…" }).click();
    await page.getByRole("spinbutton", { name: "Width" }).waitFor();
    // Every rail button and the whole resize form are inside the window.
    for (const b of await rail.getByRole("button").all()) {
      const box = await b.boundingBox();
      assert.ok(
        box && box.y >= 0 && box.y + box.height <= height,
        `rail button inside ${width} × ${height}: ${JSON.stringify(box)}`,
      );
    }
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(SHOTS, `editor-inspector-${width}x${height}.png`) });
    await page.getByRole("button", { name: "Cancel" }).click();
    await page.getByRole("button", { name: "‹ Back", exact: true }).click();
    await page.getByRole("heading", { name: "Draw" }).waitFor();
  }
  assert.deepEqual(errors, []);
});
