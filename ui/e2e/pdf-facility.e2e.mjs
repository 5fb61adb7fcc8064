// The PDF document facility and chart reading of PDF pages in the real web
// view: the tests-only program's page (tests/e2e-pages/pdf-facility.ts)
// opens PDFs the harness put in the charts folder, with pdf.js's worker and
// data and the chart-read worker from the program's own files: refusals
// with their reasons (a file over the size limit before pdf.js loads, a
// qpdf-encrypted file, a header followed by text, 5,001 pages), thumbnails
// of 401 pages, page kinds of our printed pattern and of a page holding only
// a JPEG, and a 40 x 70 chart printed over two pages read flat in the
// chart-read worker and joined into the chart.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const UI = resolve(import.meta.dirname, "..");
const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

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

/** The page repeated `count` times into `out`, by qpdf. */
function repeated(page, count, out) {
  execFileSync("qpdf", ["--empty", "--pages", page, Array(count).fill("1").join(","), "--", out]);
}

let scratch;
let session;
let program;
let value;
let chart;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "marrowlace-pdf-facility-"));
  execFileSync("npx", ["tsx", join(UI, "e2e/pdf-facility-fixtures.ts"), scratch], { cwd: UI, stdio: "inherit" });
  chart = JSON.parse(readFileSync(join(scratch, "pattern.json"), "utf8"));
  session = await startSession();
  // The page reads the files from the charts folder, where the program may read.
  const folder = join(session.home, "Documents/Marrowlace/pdf-facility");
  mkdirSync(folder, { recursive: true });
  const pattern = join(scratch, "pattern.pdf");
  execFileSync("qpdf", ["--encrypt", "secret", "secret", "256", "--", pattern, join(folder, "locked.pdf")]);
  copyFileSync(pattern, join(folder, "pattern.pdf"));
  const one = textPage(scratch, "one");
  repeated(one, 5001, join(folder, "pages-5001.pdf"));
  repeated(one, 401, join(folder, "pages-401.pdf"));
  copyFileSync(textPage(scratch, "giant", "0 0 14400 14400"), join(folder, "giant.pdf"));
  copyFileSync(scannedPage(scratch), join(folder, "scanned.pdf"));
  program = session.launch(["marrowlace:e2e-pdf-facility"], { program: PROGRAM });
  // Two pages read at 4 pixels per point and 401 thumbnails take a while on a loaded machine.
  ({ value } = await pageChecks(program, "pdf-facility", 300_000));
});

after(async () => {
  await program?.stop();
  session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

const refused = (reason, chartReason) => ({
  name: "PdfOpenError",
  reason,
  message: `PDF could not be opened: ${reason}`,
  chart: chartReason,
  chartMessage: `PDF could not be brought in: ${chartReason}`,
});

test("refusals carry their reasons; the size limit holds before pdf.js loads", () => {
  assert.deepEqual(value("huge"), { refusal: refused("tooLarge", "tooLarge"), pdfjsLoaded: false });
  assert.deepEqual(value("locked"), { refusal: refused("password", "locked"), pdfjsLoaded: true });
  assert.deepEqual(value("damaged"), refused("damaged", "damaged"));
  assert.deepEqual(value("pages5001"), refused("tooLarge", "tooLarge"));
  assert.deepEqual(value("giant"), {
    name: "ChartPdfError",
    reason: "tooLarge",
    message: "PDF could not be brought in: tooLarge",
    chart: "tooLarge",
    chartMessage: "PDF could not be brought in: tooLarge",
  });
});

test("thumbnails of 401 pages: the 401st is drawn with a blank 1 x 1 thumbnail; an aborted signal stops them", () => {
  const { count, first, last, progress, aborted } = value("pages401");
  assert.equal(count, 401);
  assert.equal(first.kind, "drawn");
  // An A5 page at 0.35 pixels per point.
  assert.deepEqual([first.width, first.height], [147, 208]);
  assert.deepEqual(last, { index: 400, kind: "drawn", thumb: { width: 1, height: 1, data: [255, 255, 255, 255] } });
  assert.deepEqual(progress, [401, [401, 401]]);
  assert.deepEqual(aborted, { name: "AbortError", message: "The PDF import was cancelled." });
});

test("our printed pattern's pages are drawn and render at 4 pixels per point; a page of only a JPEG is scanned", () => {
  const { kinds, size } = value("pattern");
  assert.deepEqual(kinds, ["drawn", "drawn"]);
  assert.deepEqual(size, [2381, 3368]);
  assert.equal(value("scannedKind"), "scanned");
});

test("a 40 x 70 chart printed over two pages with 3 rows repeated is read flat in the worker and joined into the chart", () => {
  const { join: joined, clientMode, readSizes } = value("pattern");
  assert.equal(clientMode, "worker");
  assert.deepEqual(readSizes, [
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
