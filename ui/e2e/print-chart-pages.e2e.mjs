// A chart section of several pages through both drawing targets: each page
// painted on a canvas in chromium, and the whole section written as one PDF
// file that qpdf checks, pdftotext reads and pdftoppm renders page by page
// at the canvas's resolution. The renderings must agree but for edges; the
// PDF's pages are kept as screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { comparePdfPage, openedPrintScene } from "./support/print-scene.mjs";

const SCALE = 2;

const scene = openedPrintScene("print/testing/chart-scene.ts", "printChart");

test("a chart section of several pages is a valid PDF whose pages show what the canvas shows", async () => {
  const count = await scene.page.evaluate(() => globalThis.printChart.pageCount());
  // colour pages and black-and-white sheets of at least two tiles
  assert.ok(count >= 4 && count % 2 === 0, `${count} pages`);
  const pdfPath = join(SCREENSHOTS, "print-chart-pages.pdf");
  writeFileSync(pdfPath, Buffer.from(await scene.page.evaluate(() => globalThis.printChart.pdf()), "base64"));
  execFileSync("qpdf", ["--check", pdfPath], { encoding: "utf8" });
  const info = execFileSync("pdfinfo", [pdfPath], { encoding: "utf8" });
  assert.match(info, new RegExp(`Pages:\\s+${count}\\n`));

  const text = execFileSync("pdftotext", ["-layout", "-f", "1", "-l", "1", pdfPath, "-"], { encoding: "utf8" }).replace(
    /\s+/g,
    " ",
  );
  for (const words of ["Autumn Leaves Blanket", `Page 1 of ${count}`, "Chart", "10", "20"])
    assert.ok(text.includes(words), `"${words}" missing from: ${text}`);

  for (let index = 0; index < count; index++) {
    const canvas = await scene.page.evaluate(
      ([scale, i]) => globalThis.printChart.drawCanvas(scale, i),
      [SCALE, index],
    );
    const name = `print-chart-page-${index + 1}`;
    const { pixels, inked, differing, mean } = comparePdfPage(scene, pdfPath, index, canvas, SCALE, name);
    // the last tile holds what is left of the chart, so a page may be mostly paper
    assert.ok(inked > pixels * 0.01, `page ${index + 1}: only ${inked} inked pixels`);
    assert.ok(
      differing < inked * 0.02,
      `page ${index + 1}: ${differing} of ${inked} inked pixels differ by more than 96`,
    );
    // pdftoppm strokes a line narrower than a pixel one pixel wide at full
    // colour where the canvas blends it, so the chart's 0.25 pt minor grid
    // lifts the mean difference of a dense page above the test page's
    assert.ok(mean < 6, `page ${index + 1}: mean difference ${mean.toFixed(2)}`);
  }
  assert.deepEqual(scene.pageErrors, []);
});
