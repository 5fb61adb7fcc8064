// One print test page through both drawing targets: the canvas target in
// chromium and the PDF writer, whose file qpdf checks, pdftotext reads and
// pdftoppm renders at the canvas's resolution. The two pictures must agree
// but for anti-aliasing at edges. Then every chart symbol's parsed outline
// against chromium's own reading of the same path data.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { comparePictures, readPpm } from "./support/ppm.mjs";
import { openedPrintScene } from "./support/print-scene.mjs";

const SCALE = 2;

const scene = openedPrintScene("print/testing/target-scene.ts", "printTest");

test("the test page drawn on a canvas and written as PDF shows the same page", async () => {
  const canvas = await scene.page.evaluate((scale) => globalThis.printTest.drawCanvas(scale), SCALE);
  const pdfBytes = Buffer.from(await scene.page.evaluate(() => globalThis.printTest.pdf()), "base64");
  assert.deepEqual(scene.pageErrors, []);

  const pdfPath = join(SCREENSHOTS, "print-targets-page.pdf");
  writeFileSync(pdfPath, pdfBytes);
  writeFileSync(join(SCREENSHOTS, "print-targets-canvas.png"), Buffer.from(canvas.png, "base64"));
  execFileSync("qpdf", ["--check", pdfPath], { encoding: "utf8" });

  // the page's text is real text: the furniture, the wrapped paragraph and the fallback glyph
  const text = execFileSync("pdftotext", ["-layout", pdfPath, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
  for (const words of [
    "Autumn Leaves Blanket",
    "Ann Maker",
    "Page 1 of 1",
    "© 2026 Ann Maker",
    "Licensed to Ann Reader · Order 1042",
    "Loop & Co",
    "Before you start",
    "one stitch ✓",
    "SHEET 1",
  ]) {
    assert.ok(text.includes(words), `"${words}" missing from: ${text}`);
  }
  assert.ok(text.includes("Marrowlace buyer mark: K7Q2"), "hidden token missing");

  const stem = join(scene.folder, "pdf-page");
  execFileSync("pdftoppm", ["-r", String(72 * SCALE), "-singlefile", pdfPath, stem]);
  execFileSync("pdftoppm", [
    "-r",
    String(72 * SCALE),
    "-singlefile",
    "-png",
    pdfPath,
    join(SCREENSHOTS, "print-targets-pdf"),
  ]);
  const pdf = readPpm(readFileSync(stem + ".ppm"));
  assert.deepEqual([pdf.width, pdf.height], [canvas.width, canvas.height]);

  const { pixels, inked, differing, mean } = comparePictures(Buffer.from(canvas.rgba, "base64"), pdf);
  // the page is not blank, and the two renderings agree: few pixels far apart (edges), and a small mean difference
  assert.ok(inked > pixels * 0.03, `only ${inked} inked pixels`);
  assert.ok(differing < inked * 0.02, `${differing} of ${inked} inked pixels differ by more than 96`);
  assert.ok(mean < 2, `mean difference ${mean.toFixed(2)}`);
});

test("every chart symbol prints as the browser draws its path data: the parsed outlines, arcs included, cover the same pixels", async () => {
  const symbols = await scene.page.evaluate(() => globalThis.printTest.symbolAgreement());
  assert.equal(symbols.length, 120);
  for (const { id, differing, covered } of symbols) {
    assert.ok(covered > 0, `${id} covers nothing`);
    assert.ok(differing <= 2, `${id}: ${differing} of ${covered} pixels differ`);
  }
  assert.deepEqual(scene.pageErrors, []);
});
