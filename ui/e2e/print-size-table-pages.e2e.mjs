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
import { assertPagesMatchPdf, openedPrintScene } from "./support/print-scene.mjs";

const scene = openedPrintScene("print/testing/size-table-scene.ts", "printSizeTable");

test("the sizing sheet and the yarn table's pages look the same on canvas and in the PDF", async () => {
  const count = await scene.page.evaluate(() => globalThis.printSizeTable.pageCount());
  assert.equal(count, 3);
  const pdfPath = join(SCREENSHOTS, "print-size-table.pdf");
  writeFileSync(pdfPath, Buffer.from(await scene.page.evaluate(() => globalThis.printSizeTable.pdf()), "base64"));
  execFileSync("qpdf", ["--check", pdfPath], { encoding: "utf8" });
  await assertPagesMatchPdf(scene, "printSizeTable", pdfPath, count, "print-size-table-page");
  assert.deepEqual(scene.pageErrors, []);
});
