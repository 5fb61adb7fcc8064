// Chart thumbnails in the serialize worker: a chart file saved with a fresh
// thumbnail carries a PNG of the chart fitted into 256 × 256, drawn by the
// worker's own copy of the picture renderer, the same as on the page's thread.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";
import { SCREENSHOTS } from "./support/program.mjs";

const UI = resolve(import.meta.dirname, "..");
let server;
let chrome;

const PAGE_SCRIPT = `
import { createPattern } from ${JSON.stringify(join(UI, "document/pattern/create.ts"))};
import { createSerializerClient } from ${JSON.stringify(join(UI, "document/serializer/client.ts"))};
import { renderChartThumbnail } from ${JSON.stringify(join(UI, "render/picture/thumbnail.ts"))};

const base64 = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(""));

window.runChecks = async () => {
  const entry = (key, name, rgb) => ({ key, name, abbrev: name[0], rgb, symbolId: "", order: key });
  const palette = [entry(1, "Red", { r: 200, g: 30, b: 40 }), entry(2, "Blue", { r: 30, g: 60, b: 190 })];
  const pattern = createPattern({ craft: "crossStitch", cols: 400, rows: 200, id: "thumb", now: new Date(0), palette });
  for (let r = 0; r < 200; r++) for (let c = 0; c < 400; c++) pattern.cells[r * 400 + c] = (Math.floor(c / 40) + Math.floor(r / 40)) % 2 ? 1 : 2;
  const request = { pattern, thumbnail: Uint8Array.of(1, 2, 3), renderThumbnail: true };
  const worker = createSerializerClient();
  const here = createSerializerClient({ createWorker: undefined, renderThumbnail: (p) => renderChartThumbnail(p) });
  const inWorker = await worker.serialize(request);
  const onThread = await here.serialize(request);
  const read = await worker.deserialize(inWorker.bytes);
  worker.dispose();
  return {
    thumbnail: base64(inWorker.thumbnail),
    stored: base64(read.thumbnail),
    sameOnThread: base64(onThread.thumbnail) === base64(inWorker.thumbnail),
  };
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

test("a 400 × 200 chart saved with a fresh thumbnail stores a 256 × 128 PNG drawn in the worker", async () => {
  const page = await chrome.browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof window.runChecks === "function");
  const result = await page.evaluate(() => window.runChecks());
  assert.deepEqual(errors, []);
  assert.equal(result.stored, result.thumbnail);
  assert.equal(result.sameOnThread, true);
  mkdirSync(SCREENSHOTS, { recursive: true });
  const file = join(SCREENSHOTS, "render-thumbnail-400x200.png");
  writeFileSync(file, Buffer.from(result.thumbnail, "base64"));
  execFileSync("pngcheck", ["-q", file]);
  const size = execFileSync("identify", ["-format", "%m %w %h", file], { encoding: "utf8" }).trim();
  assert.equal(size, "PNG 256 128");
});
