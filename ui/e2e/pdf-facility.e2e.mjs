// The PDF document facility and chart reading of PDF pages in Debian's
// chromium, bundled as the interface bundles them (pdf.js's worker and data
// from the page's own files, the chart-read worker): refusals with their
// reasons (a file over the size limit before pdf.js loads, a qpdf-encrypted
// file, a header followed by text, 5,001 pages), thumbnails of 401 pages,
// page kinds of our printed pattern and of a page holding only a JPEG, and
// a 40 x 70 chart printed over two pages read back in the chart-read worker
// and joined into the chart.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const UI = resolve(import.meta.dirname, "..");

const PAGE_SCRIPT = `
import * as pdf from ${JSON.stringify(join(UI, "pdf/index.ts"))};
import { createChartReadClient, joinChartReads } from ${JSON.stringify(join(UI, "chart-read/index.ts"))};

const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
const refusal = async (run) => {
  try {
    await run();
    return "opened";
  } catch (error) {
    const chart = pdf.chartPdfErrorOf(error);
    return { name: error.name, reason: error.reason, message: error.message, chart: chart.reason, chartMessage: chart.message };
  }
};
const pdfResources = () => performance.getEntriesByType("resource").map((e) => e.name).filter((n) => /pdf/i.test(n));

window.runChecks = async (files) => {
  const out = {};
  // Over the size limit: refused before pdf.js is loaded at all.
  out.huge = await refusal(() => pdf.openPdfDocument(new Uint8Array(268_435_457)));
  out.pdfLoadedBeforeHuge = pdfResources();
  out.locked = await refusal(() => pdf.openPdfDocument(bytesOf(files.locked)));
  out.damaged = await refusal(() => pdf.openPdfDocument(bytesOf(files.damaged)));
  out.pages5001 = await refusal(() => pdf.openPdfDocument(bytesOf(files.pages5001)));

  const many = await pdf.openPdfDocument(bytesOf(files.pages401));
  const progress = [];
  const thumbs = await pdf.pdfPageThumbnails(many, (page, pages) => progress.push([page, pages]));
  out.pages401 = {
    count: thumbs.length,
    first: { kind: thumbs[0].kind, width: thumbs[0].thumb.width, height: thumbs[0].thumb.height },
    last: { index: thumbs[400].index, kind: thumbs[400].kind, thumb: { width: thumbs[400].thumb.width, height: thumbs[400].thumb.height, data: [...thumbs[400].thumb.data] } },
    progress: [progress.length, progress.at(-1)],
  };
  const stop = new AbortController();
  stop.abort();
  out.aborted = await pdf.pdfPageThumbnails(many, () => {}, stop.signal).catch((e) => ({ name: e.name, message: e.message }));
  await pdf.closePdfDocument(many);

  const giant = await pdf.openPdfDocument(bytesOf(files.giant));
  out.giant = await refusal(async () => pdf.renderPdfPageForReading(await giant.page(1), "drawn"));
  await pdf.closePdfDocument(giant);

  const scan = await pdf.openPdfDocument(bytesOf(files.scanned));
  out.scannedKind = await pdf.pdfPageKind(await scan.page(1));
  await pdf.closePdfDocument(scan);

  const pattern = await pdf.openPdfDocument(bytesOf(files.pattern));
  out.patternKinds = [];
  const pictures = [];
  for (let n = 1; n <= pattern.pages; n++) {
    const page = await pattern.page(n);
    const kind = await pdf.pdfPageKind(page);
    out.patternKinds.push(kind);
    pictures.push(await pdf.renderPdfPageForReading(page, kind));
  }
  out.patternSize = [pictures[0].width, pictures[0].height];
  await pdf.closePdfDocument(pattern);

  const client = createChartReadClient();
  out.clientMode = client.mode;
  const reads = [];
  for (const p of pictures)
    reads.push(await client.read(p.data, p.width, p.height, { source: "flat", mode: "color" }).done);
  client.terminate();
  out.readSizes = reads.map((r) => [r.grid.cols, r.grid.rows]);
  const joined = joinChartReads(reads);
  out.join = {
    report: joined.report,
    cols: joined.cols,
    rows: joined.rows,
    key: joined.key.map((e) => ({ color: e.color, count: e.count })),
    cells: [...joined.cells],
  };
  return out;
};
`;

/** A hand-written PDF made whole by qpdf (exit 3: warnings only). */
function qpdfFixed(folder, name, parts) {
  const raw = join(folder, `${name}-raw.pdf`);
  writeFileSync(raw, Buffer.concat(parts.map((p) => (typeof p === "string" ? Buffer.from(p, "latin1") : p))));
  const out = join(folder, `${name}.pdf`);
  const fixed = spawnSync("qpdf", [raw, out]);
  assert.ok(fixed.status === 0 || fixed.status === 3, `qpdf wrote ${name}: ${fixed.stderr}`);
  return out;
}

/** One page of a line of text, `box` points square or A5. */
function textPage(folder, name, box = "0 0 420 595") {
  const content = "BT /F1 24 Tf 72 480 Td (Page) Tj ET";
  return qpdfFixed(folder, name, [
    "%PDF-1.4\n",
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n",
    "2 0 obj << /Type /Pages /Kids [4 0 R] /Count 1 >> endobj\n",
    "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n",
    `4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [${box}] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >> endobj\n`,
    `5 0 obj << /Length ${content.length} >> stream\n${content}\nendstream endobj\n`,
    "trailer << /Size 6 /Root 1 0 R >>\n%%EOF\n",
  ]);
}

/** A page that only paints a JPEG, as a scanner writes it. */
function scannedPage(folder) {
  const jpegPath = join(folder, "scan.jpg");
  execFileSync("convert", ["-size", "210x297", "plasma:fractal", "-seed", "3", "-quality", "80", jpegPath]);
  const jpeg = readFileSync(jpegPath);
  const content = "q 420 0 0 595 0 0 cm /Im0 Do Q";
  return qpdfFixed(folder, "scanned", [
    "%PDF-1.4\n",
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n",
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n",
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >> endobj\n",
    `4 0 obj << /Type /XObject /Subtype /Image /Width 210 /Height 297 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ${jpeg.length} >> stream\n`,
    jpeg,
    "\nendstream endobj\n",
    `5 0 obj << /Length ${content.length} >> stream\n${content}\nendstream endobj\n`,
    "trailer << /Size 6 /Root 1 0 R >>\n%%EOF\n",
  ]);
}

/** The page repeated `count` times, by qpdf. */
function repeated(folder, page, count) {
  const out = join(folder, `pages-${count}.pdf`);
  execFileSync("qpdf", ["--empty", "--pages", page, Array(count).fill("1").join(","), "--", out]);
  return out;
}

let server;
let chrome;
let result;
let chart;

before(async () => {
  const folder = mkdtempSync(join(tmpdir(), "marrowlace-pdf-facility-"));
  execFileSync("npx", ["tsx", join(UI, "e2e/pdf-facility-fixtures.ts"), folder], { cwd: UI, stdio: "inherit" });
  chart = JSON.parse(readFileSync(join(folder, "pattern.json"), "utf8"));
  const patternPath = join(folder, "pattern.pdf");
  const lockedPath = join(folder, "locked.pdf");
  execFileSync("qpdf", ["--encrypt", "secret", "secret", "256", "--", patternPath, lockedPath]);
  const one = textPage(folder, "one");
  const files = {
    pattern: patternPath,
    locked: lockedPath,
    damaged: null,
    pages5001: repeated(folder, one, 5001),
    pages401: repeated(folder, one, 401),
    giant: textPage(folder, "giant", "0 0 14400 14400"),
    scanned: scannedPage(folder),
  };
  const base64 = Object.fromEntries(
    Object.entries(files).map(([name, path]) => [
      name,
      path
        ? readFileSync(path).toString("base64")
        : Buffer.from("%PDF-1.7\nA list of yarns for the scarf.\n").toString("base64"),
    ]),
  );
  server = await serveScratchPage(PAGE_SCRIPT);
  chrome = await startBrowser();
  const page = await chrome.browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof window.runChecks === "function");
  result = await page.evaluate((f) => window.runChecks(f), base64);
  assert.deepEqual(errors, []);
  if (process.env.PDF_FACILITY_DUMP) writeFileSync(process.env.PDF_FACILITY_DUMP, JSON.stringify(result));
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

const refused = (reason, chartReason) => ({
  name: "PdfOpenError",
  reason,
  message: `PDF could not be opened: ${reason}`,
  chart: chartReason,
  chartMessage: `PDF could not be brought in: ${chartReason}`,
});

test("refusals carry their reasons; the size limit holds before pdf.js loads", () => {
  assert.deepEqual(result.huge, refused("tooLarge", "tooLarge"));
  assert.deepEqual(result.pdfLoadedBeforeHuge, []);
  assert.deepEqual(result.locked, refused("password", "locked"));
  assert.deepEqual(result.damaged, refused("damaged", "damaged"));
  assert.deepEqual(result.pages5001, refused("tooLarge", "tooLarge"));
  assert.deepEqual(result.giant, {
    name: "ChartPdfError",
    reason: "tooLarge",
    message: "PDF could not be brought in: tooLarge",
    chart: "tooLarge",
    chartMessage: "PDF could not be brought in: tooLarge",
  });
});

test("thumbnails of 401 pages: the 401st is drawn with a blank 1 x 1 thumbnail; an aborted signal stops them", () => {
  const { count, first, last, progress } = result.pages401;
  assert.equal(count, 401);
  assert.equal(first.kind, "drawn");
  // An A5 page at 0.35 pixels per point.
  assert.deepEqual([first.width, first.height], [147, 208]);
  assert.deepEqual(last, { index: 400, kind: "drawn", thumb: { width: 1, height: 1, data: [255, 255, 255, 255] } });
  assert.deepEqual(progress, [401, [401, 401]]);
  assert.deepEqual(result.aborted, { name: "AbortError", message: "The PDF import was cancelled." });
});

test("our printed pattern's pages are drawn and render at 4 pixels per point; a page of only a JPEG is scanned", () => {
  assert.deepEqual(result.patternKinds, ["drawn", "drawn"]);
  assert.deepEqual(result.patternSize, [2381, 3368]);
  assert.equal(result.scannedKind, "scanned");
});

test("a 40 x 70 chart printed over two pages with 3 rows repeated is read in the worker and joined into the chart", () => {
  const { join: joined } = result;
  assert.equal(result.clientMode, "worker");
  assert.deepEqual(result.readSizes, [
    [40, 58],
    [40, 15],
  ]);
  // Printed rows are numbered from the bottom: the chart's top rows are on the second page.
  assert.deepEqual(joined.report.order, [1, 0]);
  assert.equal(joined.report.direction, "rows");
  assert.deepEqual(
    joined.report.links.map((l) => [l.direction, l.overlap]),
    [["rows", 3]],
  );
  assert.deepEqual(joined.report.unplaced, []);
  assert.deepEqual([joined.cols, joined.rows], [chart.cols, chart.rows]);
  const palette = chart.counts.map((c) => c.rgb);
  const distance = (p, q) => Math.hypot(p.r - q.r, p.g - q.g, p.b - q.b);
  const nearest = (rgb) =>
    palette.reduce((best, p, i) => (distance(p, rgb) < distance(palette[best], rgb) ? i : best), 0);
  const colourOf = joined.key.map((e) => (e.color ? nearest(e.color) : -1));
  const want = chart.cells.map(nearest);
  const got = joined.cells.map((i) => (i >= 0 ? colourOf[i] : -1));
  assert.equal(got.filter((c, i) => c !== want[i]).length, 0, "stitched cells that differ from the chart");
  // Each of the chart's colours is one merged entry whose count is the chart's; the shades of the repeated rows count nothing.
  const counted = joined.key.map((e, i) => [colourOf[i], e.count]).filter(([, count]) => count > 0);
  assert.deepEqual(
    counted.sort((x, y) => x[0] - y[0]),
    chart.counts.map((c, i) => [i, c.count]),
  );
});
