// The size-table pages through both drawing targets: a sizing sheet with its
// picture and a sixteen-size yarn table, each page painted on a canvas in
// chromium and all written as one PDF file that qpdf checks and pdftoppm
// renders at the canvas's resolution. The renderings must agree but for
// edges; both are kept as screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { comparePdfPage, openedPrintScene } from "./support/print-scene.mjs";

const SCALE = 2;

const scene = openedPrintScene("print/testing/size-table-scene.ts", "printSizeTable");

test("the sizing sheet and the yarn table's pages look the same on canvas and in the PDF", async () => {
  const count = await scene.page.evaluate(() => globalThis.printSizeTable.pageCount());
  assert.equal(count, 3);
  const pdfPath = join(SCREENSHOTS, "print-size-table.pdf");
  writeFileSync(pdfPath, Buffer.from(await scene.page.evaluate(() => globalThis.printSizeTable.pdf()), "base64"));
  execFileSync("qpdf", ["--check", pdfPath], { encoding: "utf8" });
  for (let index = 0; index < count; index++) {
    const canvas = await scene.page.evaluate(
      ([scale, i]) => globalThis.printSizeTable.drawCanvas(scale, i),
      [SCALE, index],
    );
    const name = `print-size-table-page-${index + 1}`;
    const { pixels, inked, differing, mean } = comparePdfPage(scene, pdfPath, index, canvas, SCALE, name);
    assert.ok(inked > pixels * 0.005, `page ${index + 1}: only ${inked} inked pixels`);
    assert.ok(
      differing < inked * 0.02,
      `page ${index + 1}: ${differing} of ${inked} inked pixels differ by more than 96`,
    );
    assert.ok(mean < 6, `page ${index + 1}: mean difference ${mean.toFixed(2)}`);
  }
  assert.deepEqual(scene.pageErrors, []);
});
