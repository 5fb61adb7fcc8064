// A garment prepared in several sizes crosses the preparation worker whole:
// the decorated varsity jacket in S, M and L, prepared in Debian's chromium
// in a real module worker and on the page's own thread, written through the
// "pages" job with the same date, gives the same file; it passes qpdf,
// embeds only font subsets, reads back with its sizes and renders alike.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const PAGE = resolve(import.meta.dirname, "support/prepared-jacket-page.ts");
const SCREENSHOTS = resolve(import.meta.dirname, "../../build/screenshots");
const folder = mkdtempSync(join(tmpdir(), "vq-prepared-"));
after(() => rmSync(folder, { recursive: true, force: true }));

const page = scratchPageChecks(`import ${JSON.stringify(PAGE)};\n`);
const run = (tool, args) => execFileSync(tool, args, { encoding: "utf8", maxBuffer: 64 << 20 });

test("the jacket in S, M and L prepared in the worker and on the thread writes the same file", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /prepare/.test(url)),
    workers.join("\n"),
  );
  assert.deepEqual(result.sizes, [
    ["S", "M", "L"],
    ["S", "M", "L"],
  ]);
  assert.equal(result.ledes[0], result.ledes[1]);
  const files = {};
  for (const side of ["worker", "thread"]) {
    files[side] = join(folder, `${side}.pdf`);
    writeFileSync(files[side], Buffer.from(result[side], "base64"));
  }
  assert.ok(readFileSync(files.worker).equals(readFileSync(files.thread)), "the two files differ");
  mkdirSync(SCREENSHOTS, { recursive: true });
  const texts = [];
  const renders = [];
  for (const side of ["worker", "thread"]) {
    run("qpdf", ["--check", files[side]]);
    const fonts = run("pdffonts", [files[side]]).split("\n").slice(2).filter(Boolean);
    assert.ok(fonts.length > 0);
    for (const line of fonts) assert.match(line, /^[A-Z]{6}\+\S+ .* yes yes yes/);
    texts.push(run("pdftotext", [files[side], "-"]));
    const prefix = join(SCREENSHOTS, `print-prepared-${side}`);
    run("pdftoppm", ["-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", files[side], `${prefix}-cover`]);
    run("pdftoppm", ["-png", "-r", "50", "-f", "3", "-l", "3", "-singlefile", files[side], `${prefix}-page3`]);
    renders.push(Buffer.concat([readFileSync(`${prefix}-cover.png`), readFileSync(`${prefix}-page3.png`)]));
  }
  assert.equal(texts[0], texts[1]);
  const flat = texts[0].replace(/\s+/g, " ");
  assert.ok(flat.includes("Sizing (in)"));
  for (const size of ["S", "M", "L"]) assert.ok(texts[0].split(/\s+/).includes(size), size);
  assert.ok(renders[0].equals(renders[1]), "the pages render differently");
});
