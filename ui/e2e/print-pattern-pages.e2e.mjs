// The pages of a buyer copy through both drawing targets: the materials with
// the garment pieces table, written rows of garment pieces with no-stitch
// chips, terms from the brand kit, a row continued over several pages and a
// sample sheet of size charts, each page painted on a canvas in chromium
// and all written as one PDF file that qpdf checks, pdftotext reads and
// pdftoppm renders at the canvas's resolution. The renderings must agree
// but for edges; both are kept as screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { comparePdfPage, openedPrintScene } from "./support/print-scene.mjs";

const SCALE = 2;

const scene = openedPrintScene("print/testing/pattern-pages-scene.ts", "printPatternPages");

test("materials with the pieces table, instruction pages with no-stitch chips and continued headings, brand-kit terms and a sample sheet read back and look the same on canvas and in the PDF", async () => {
  const kinds = await scene.page.evaluate(() => globalThis.printPatternPages.pageKinds());
  assert.deepEqual([...new Set(kinds)], ["materials", "instructions", "terms", "chart"]);
  const count = kinds.length;
  const pdfPath = join(SCREENSHOTS, "print-pattern-pages.pdf");
  writeFileSync(pdfPath, Buffer.from(await scene.page.evaluate(() => globalThis.printPatternPages.pdf()), "base64"));
  execFileSync("qpdf", ["--check", pdfPath], { encoding: "utf8" });
  const text = execFileSync("pdftotext", ["-layout", pdfPath, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
  for (const words of [
    "Turn, leaving the",
    "With the RS facing",
    "Please do not share or resell the pattern itself.",
    "DV-021",
    "shop.example",
    "Licensed to Ann Reader · Order 1042",
    "Size S",
    "Size M",
    "Size L",
    "Pieces",
    "A Main piece Rows 1–16 · 24 sts",
    "B Right side Rows 17–30 · 11 sts",
    "C Left side Rows 17–30 · 11 sts",
  ]) {
    assert.ok(text.includes(words), `"${words}" missing`);
  }
  // Every page of the long row after its first names the open section, the pages holding only its middle too.
  const longRowPages = await scene.page.evaluate(() => globalThis.printPatternPages.longRowPageCount());
  assert.ok(longRowPages > 2, `the long row fills only ${longRowPages} pages`);
  assert.equal(text.split("Increase · rows 1–3 (continued)").length - 1, longRowPages - 1);

  for (let index = 0; index < count; index++) {
    const canvas = await scene.page.evaluate(
      ([scale, i]) => globalThis.printPatternPages.drawCanvas(scale, i),
      [SCALE, index],
    );
    const name = `print-pattern-page-${index + 1}`;
    const { pixels, inked, differing, mean } = comparePdfPage(scene, pdfPath, index, canvas, SCALE, name);
    assert.ok(inked > pixels * 0.005, `page ${index + 1} (${kinds[index]}): only ${inked} inked pixels`);
    assert.ok(
      differing < inked * 0.02,
      `page ${index + 1} (${kinds[index]}): ${differing} of ${inked} inked pixels differ by more than 96`,
    );
    assert.ok(mean < 6, `page ${index + 1} (${kinds[index]}): mean difference ${mean.toFixed(2)}`);
  }
  assert.deepEqual(scene.pageErrors, []);
});
