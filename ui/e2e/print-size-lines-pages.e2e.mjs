// A combined size chart through both drawing targets: the varsity jacket's
// Back in S, M, L and XL with its size lines over two chart sheets, each
// page painted on a canvas in chromium and all written as one PDF file that
// qpdf checks and pdftoppm renders at the canvas's resolution. The
// renderings must agree but for edges; both are kept as screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { assertPagesMatchPdf, openedPrintScene } from "./support/print-scene.mjs";

const scene = openedPrintScene("print/testing/size-lines-scene.ts", "printSizeLines");

test("the size lines' chart pages look the same on canvas and in the PDF", async () => {
  const count = await scene.page.evaluate(() => globalThis.printSizeLines.pageCount());
  assert.equal(count, 2);
  const pdfPath = join(SCREENSHOTS, "print-size-lines.pdf");
  writeFileSync(pdfPath, Buffer.from(await scene.page.evaluate(() => globalThis.printSizeLines.pdf()), "base64"));
  execFileSync("qpdf", ["--check", pdfPath], { encoding: "utf8" });
  const text = execFileSync("pdftotext", [pdfPath, "-"], { encoding: "utf8" });
  assert.equal(text.split("Size lines").length - 1, count);
  await assertPagesMatchPdf(scene, "printSizeLines", pdfPath, count, "print-size-lines-page");
  assert.deepEqual(scene.pageErrors, []);
});
