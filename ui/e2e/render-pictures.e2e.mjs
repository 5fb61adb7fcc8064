// Chart pictures in chromium: PNG and JPEG bytes checked by pngcheck and by
// ImageMagick's decoder, thumbnails within 256 × 256, the canvas limits of a
// 2000 × 2000 picture with centre markers, and the watermark with real text.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { openRenderPage } from "./support/render-bundle.mjs";

let opened;
let page;

before(async () => {
  opened = await openRenderPage();
  page = opened.page;
  mkdirSync(SCREENSHOTS, { recursive: true });
});

after(async () => {
  await opened?.close();
});

/** ImageMagick's own reading of a file: format, width and height. */
const identify = (file) =>
  execFileSync("identify", ["-format", "%m %w %h", file], { encoding: "utf8" }).trim().split(" ");

test("chart pictures at every export size encode as PNG and JPEG that outside decoders read at the drawn size", async () => {
  const files = await page.evaluate(() => window.renderTest.pictureFiles());
  assert.equal(files.length, 9);
  for (const f of files) {
    const file = join(SCREENSHOTS, `render-picture-${f.name}`);
    writeFileSync(file, Buffer.from(f.base64, "base64"));
    const isPng = f.name.endsWith(".png");
    if (isPng) execFileSync("pngcheck", ["-q", file]);
    const [format, width, height] = identify(file);
    assert.deepEqual([format, Number(width), Number(height)], [isPng ? "PNG" : "JPEG", f.width, f.height], f.name);
  }
  const thumb = files.find((f) => f.name.startsWith("thumbnail"));
  assert.deepEqual([thumb.width, thumb.height], [256, 128]);
  // the sizes grow with the cell size: 30 cells at 17, 24, 42 and 56 pixels plus the margin
  const widths = files.filter((f) => f.name.endsWith(".png") && f.name.startsWith("chart-")).map((f) => f.width);
  assert.deepEqual(widths, [17 * 30 + 2 * 13, 24 * 30 + 2 * 13, 42 * 30 + 2 * 26, 56 * 30 + 2 * 26]);
});

test("a 2000 × 2000 picture with centre markers stays within 16,777,216 pixels and still encodes", async () => {
  const { size, encoded } = await page.evaluate(() => window.renderTest.bigPicture());
  assert.equal(size.downscaled, true);
  assert.ok(size.width * size.height <= 16_777_216, `${size.width} × ${size.height}`);
  assert.equal(size.margin, 13);
  assert.ok(encoded > 0);
});

test("the brand name lands inside its laid-out box at every position, inside the margin", async () => {
  const probes = await page.evaluate(() => window.renderTest.watermarkProbes());
  assert.equal(probes.length, 9);
  for (const p of probes) {
    assert.ok(p.ink, `${p.position}: nothing drawn`);
    const { box, ink } = p;
    // glyphs may overhang their advance box by a pixel or two
    assert.ok(
      ink.x0 >= box.x - 2 && ink.x1 <= box.x + box.w + 2,
      `${p.position}: ink ${JSON.stringify(ink)} outside ${JSON.stringify(box)}`,
    );
    assert.ok(
      ink.y0 >= box.y - 2 && ink.y1 <= box.y + box.h + 2,
      `${p.position}: ink ${JSON.stringify(ink)} outside ${JSON.stringify(box)}`,
    );
    if (p.file) writeFileSync(join(SCREENSHOTS, `render-watermark-${p.position}.png`), Buffer.from(p.file, "base64"));
  }
  const at = Object.fromEntries(probes.map((p) => [p.position, p.box]));
  assert.ok(at.topLeft.x < at.topCenter.x && at.topCenter.x < at.topRight.x);
  assert.ok(at.topLeft.y < at.middleLeft.y && at.middleLeft.y < at.bottomLeft.y);
});
