// Embroidery designs through the photo engine in Debian's chromium: a HUS
// file made here goes to the import worker, comes back drawn, and converts
// into a chart in the file's colours; a damaged file comes back as a reading
// error with its kind and reason, across the worker boundary. The page shows
// the drawing, the chart and the notices the photo screen will show, and is
// saved as a screenshot (build/screenshots/photo-embroidery.png).
import { test } from "node:test";
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";
import { SCREENSHOTS } from "./support/program.mjs";

const UI = resolve(import.meta.dirname, "..");
const from = (path) => JSON.stringify(join(UI, path));

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${from("photo/engine/client.ts")};
import { FLOWER_THREADS, flowerHus as flower } from ${from("e2e/embroidery-flower.ts")};
import { EMBROIDERY_TEXT_EN, embroideryErrorText, embroideryMakerName, suggestedColorCount } from ${from("document/embroidery/index.ts")};
import { createTranslator } from ${from("shell/text/index.ts")};

const t = createTranslator(EMBROIDERY_TEXT_EN);

function canvasOf(picture, scale = 1) {
  const canvas = document.createElement("canvas");
  canvas.width = picture.width * scale;
  canvas.height = picture.height * scale;
  const small = document.createElement("canvas");
  small.width = picture.width;
  small.height = picture.height;
  small.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(picture.data), picture.width, picture.height), 0, 0);
  const g = canvas.getContext("2d");
  g.imageSmoothingEnabled = false;
  g.drawImage(small, 0, 0, canvas.width, canvas.height);
  return canvas;
}

function chartPicture(result, cols, rows) {
  const data = new Uint8ClampedArray(cols * rows * 4);
  result.cells.forEach((key, i) => {
    if (key === 0) return;
    const { r, g, b } = result.colors[key - 1].rgb;
    data.set([r, g, b, 255], i * 4);
  });
  return { width: cols, height: rows, data };
}

function paragraph(text, css = "") {
  const p = document.createElement("p");
  p.textContent = text;
  p.style.cssText = "font: 14px sans-serif; margin: 6px 0; max-width: 760px;" + css;
  document.body.append(p);
}

window.runChecks = async () => {
  document.body.style.cssText = "margin: 12px; background: #f4f1ea;";
  const engine = createPhotoEngine();
  const loaded = await engine.loadEmbroidery("flower.hus", flower());
  const { info } = loaded;
  const colors = suggestedColorCount(info, 2, 40);
  const rows = Math.round((60 * loaded.height) / loaded.width);
  const settings = { craft: "crossStitch", cols: 60, rows, maxColors: colors, cleanup: 0 };
  const result = await engine.run(settings).done;

  paragraph(t("embroidery.approx.title"), "font-weight: bold;");
  paragraph(t("embroidery.approx.body", { maker: embroideryMakerName(t, info.format), stitches: info.stitchCount, width: info.widthMm, height: info.heightMm }));
  paragraph(t("embroidery.colors.blocks", { n: info.colorBlocks }) + " " + (info.colorsFromFile ? t("embroidery.colors.fromFile") : t("embroidery.colors.standIn", { format: info.format })));
  paragraph(t("embroidery.colors.marker", { n: colors }));
  const row = document.createElement("div");
  row.style.cssText = "display: flex; gap: 16px; align-items: flex-start;";
  row.append(canvasOf(loaded.display, 0.4), canvasOf(chartPicture(result, 60, rows), 6));
  document.body.append(row);

  const damaged = flower();
  damaged.set([4, 0, 0, 0], 8);
  const error = await engine.loadEmbroidery("damaged.hus", damaged).catch((e) => e);
  paragraph(embroideryErrorText(t, error), "color: #a00;");
  const mode = engine.mode;
  engine.dispose();
  return {
    mode,
    info: { format: info.format, stitchCount: info.stitchCount, colorBlocks: info.colorBlocks, colorsFromFile: info.colorsFromFile },
    chartColors: result.colors.map((c) => c.rgb),
    threads: FLOWER_THREADS,
    error: { name: error.name, kind: error.kind, reason: error.reason },
    text: document.body.innerText,
  };
};
`;

const page = scratchPageChecks(PAGE_SCRIPT);

test("an embroidery file of our own making becomes a drawing and a chart in its colours through the import worker; a damaged one is refused with its reason", async () => {
  const { result, errors, workers } = await page.runChecks({
    viewport: { width: 900, height: 560 },
    screenshot: join(SCREENSHOTS, "photo-embroidery.png"),
  });
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /import\.worker/.test(url)),
    `an import worker ran: ${workers.join(", ")}`,
  );
  assert.equal(result.mode, "worker");
  assert.deepEqual(result.info, {
    format: "HUS",
    stitchCount: result.info.stitchCount,
    colorBlocks: 5,
    colorsFromFile: true,
  });
  assert.ok(result.info.stitchCount > 200);
  for (const rgb of result.threads) {
    // The palette is the mean of the cells each colour takes, so cells where petals overlap pull a thread colour a few steps.
    const near = (c) => Math.max(Math.abs(c.r - rgb.r), Math.abs(c.g - rgb.g), Math.abs(c.b - rgb.b)) <= 12;
    assert.ok(
      result.chartColors.some(near),
      `the chart has ${JSON.stringify(rgb)}: ${JSON.stringify(result.chartColors)}`,
    );
  }
  assert.deepEqual(result.error, {
    name: "EmbroideryReadError",
    kind: "corrupt",
    reason: "The HUS palette count does not match the decoded colour blocks.",
  });
  assert.match(
    result.text,
    new RegExp(
      `Husqvarna Viking and Pfaff \\(HUS\\) designs are sewing instructions .* \\(${result.info.stitchCount} stitches, \\d+(\\.\\d)? × \\d+(\\.\\d)? mm as sewn\\)`,
    ),
  );
  assert.match(
    result.text,
    /This design is sewn in 5 colors, so the chart starts with the same number\. The colors come from the design file\./,
  );
  assert.match(
    result.text,
    /We couldn't verify the design's stitches and colors: The HUS palette count does not match the decoded colour blocks\./,
  );
});
