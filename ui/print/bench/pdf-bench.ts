import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { performance } from "node:perf_hooks";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf, type PdfPage } from "../pdf/write-pdf";
import type { PathCommand } from "../core/target";
import { loadTestPrintFonts, printFontPath } from "../testing/print-font-files";
import { chartGridSpec, drawChartPage } from "./chart-pages";
import { drawLetterPage, letterGridSpec } from "./letter-pages";

/**
 * Writes two documents with the print PDF writer and the same pages through
 * cairo's PDF surface: dense chart grid pages (cell colours, symbols,
 * numbers) and plain letter-size grid pages (a letter or symbol per cell,
 * grid lines, numbers). Before timing, the first and last page of both files
 * are rendered by pdftoppm and must show the same ink. Then the runs alternate
 * between the two writers, and the figures are pages per second and bytes
 * per page for both, with ours over cairo's.
 */
const PAGES = Number(process.env.PDF_BENCH_PAGES ?? 200);
const RUNS = Number(process.env.PDF_BENCH_RUNS ?? 3);
/** Rendered and blurred, the two files' pages may differ by at most this many of 255 grey levels anywhere. */
const MAX_RENDER_DIFFERENCE = 80;

const folder = mkdtempSync(join(tmpdir(), "marrowlace-pdf-bench-"));
const fonts = loadTestPrintFonts();

interface PageSet {
  readonly name: string;
  readonly kind: "chart" | "letters";
  readonly spec: { readonly symbols: readonly (readonly PathCommand[])[] };
  readonly pages: readonly PdfPage[];
}

function chartSet(): PageSet {
  const spec = chartGridSpec(PAGES);
  const pages = spec.pages.map((_, i) => ({
    width: spec.pageWidth,
    height: spec.pageHeight,
    draw: (t: Parameters<PdfPage["draw"]>[0]) => drawChartPage(spec, i, t),
  }));
  return { name: "chart pages", kind: "chart", spec, pages };
}

function letterSet(): PageSet {
  const spec = letterGridSpec(PAGES);
  const pages = spec.pages.map((_, i) => ({
    width: spec.pageWidth,
    height: spec.pageHeight,
    draw: (t: Parameters<PdfPage["draw"]>[0]) => drawLetterPage(spec, fonts, i, t),
  }));
  return { name: "letter pages", kind: "letters", spec, pages };
}

function writeOurs(set: PageSet): Promise<Uint8Array> {
  return writePdf(set.pages, fonts, {
    symbolPath: (i) => set.spec.symbols[i] ?? [],
    deflate: defaultDeflater,
    info: { title: "Benchmark", creationDate: new Date(0) },
  });
}

/** cairo finds the print fonts through a fontconfig file that lists their folders. */
function fontConfig(): string {
  const dirs = (["sans", "sansBold", "mono", "monoBold"] as const).map(
    (k) => `<dir>${join(printFontPath(k), "..")}</dir>`,
  );
  const config = join(folder, "fonts.conf");
  writeFileSync(
    config,
    `<?xml version="1.0"?>\n<fontconfig>${dirs.join("")}<cachedir>${folder}/fc-cache</cachedir></fontconfig>\n`,
  );
  return config;
}

/** The yardstick in a process of its own: it writes the file once on start, then once more for each run asked. */
class CairoWriter {
  private readonly process;
  private readonly answers;

  constructor(set: PageSet, config: string, output: string) {
    const specPath = join(folder, `${set.kind}.json`);
    writeFileSync(specPath, JSON.stringify(set.spec));
    const script = fileURLToPath(new URL("./cairo_pages.py", import.meta.url));
    this.process = spawn("/usr/bin/python3", [script, set.kind, specPath, output], {
      env: { ...process.env, FONTCONFIG_FILE: config },
      stdio: ["pipe", "pipe", "inherit"],
    });
    this.answers = createInterface({ input: this.process.stdout })[Symbol.asyncIterator]();
  }

  async answer(): Promise<{ seconds: number; bytes: number }> {
    const next = await this.answers.next();
    if (next.done) throw new Error("The cairo writer stopped before answering.");
    return JSON.parse(next.value);
  }

  run(): Promise<{ seconds: number; bytes: number }> {
    this.process.stdin.write("run\n");
    return this.answer();
  }

  close(): void {
    this.process.stdin.end();
  }
}

interface Grey {
  readonly width: number;
  readonly height: number;
  readonly pixels: Uint8Array;
}

/** The first and last page of a file as 8-bit grey pixels at 300 dpi. */
function rendered(path: string, prefix: string): Grey[] {
  const out = join(folder, prefix);
  for (const page of [1, PAGES]) {
    execFileSync("pdftoppm", ["-gray", "-r", "300", "-f", String(page), "-l", String(page), path, out]);
  }
  return readdirSync(folder)
    .filter((f) => f.startsWith(`${prefix}-`))
    .sort()
    .map((f) => pgm(readFileSync(join(folder, f))));
}

/** A binary PGM file: magic, width, height and maximum as text, one blank, then the bytes. */
function pgm(file: Uint8Array): Grey {
  const fields: string[] = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(file[at]))) at++;
    const start = at;
    while (!/\s/.test(String.fromCharCode(file[at]))) at++;
    fields.push(new TextDecoder().decode(file.subarray(start, at)));
  }
  return { width: Number(fields[1]), height: Number(fields[2]), pixels: file.subarray(at + 1) };
}

/** Each pixel as the mean of the square of 2 * radius + 1 pixels around it (edges repeated), through a summed-area table. */
function boxBlur({ width, height, pixels }: Grey, radius: number): Float64Array {
  const w = width + 1;
  const sums = new Float64Array(w * (height + 1));
  for (let y = 0; y < height; y++) {
    let row = 0;
    for (let x = 0; x < width; x++) {
      row += pixels[y * width + x];
      sums[(y + 1) * w + x + 1] = sums[y * w + x + 1] + row;
    }
  }
  const clampX = (x: number) => Math.min(width, Math.max(0, x));
  const clampY = (y: number) => Math.min(height, Math.max(0, y));
  const out = new Float64Array(width * height);
  for (let y = 0; y < height; y++) {
    const top = clampY(y - radius);
    const bottom = clampY(y + radius + 1);
    for (let x = 0; x < width; x++) {
      const left = clampX(x - radius);
      const right = clampX(x + radius + 1);
      const area = (bottom - top) * (right - left);
      out[y * width + x] =
        (sums[bottom * w + right] - sums[top * w + right] - sums[bottom * w + left] + sums[top * w + left]) / area;
    }
  }
  return out;
}

/**
 * The largest grey difference between the two files' first and last pages
 * once both are blurred over 0.6 mm: the renderer places glyphs of Type3
 * fonts on whole pixels and hints text edges, which moves edges by a pixel;
 * a missing, added or changed letter, symbol or line moves far more ink.
 */
function renderDifference(kind: string, ours: string, cairo: string): number {
  const a = rendered(ours, `ours-${kind}`);
  const b = rendered(cairo, `cairo-${kind}`);
  let largest = 0;
  a.forEach((page, i) => {
    if (page.width !== b[i].width || page.height !== b[i].height)
      throw new Error(`Page ${i + 1} renders at another size than cairo's.`);
    const x = boxBlur(page, 3);
    const y = boxBlur(b[i], 3);
    for (let p = 0; p < x.length; p++) largest = Math.max(largest, Math.abs(x[p] - y[p]));
  });
  return largest;
}

function figure(name: string, values: number[], unit: string, digits: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  const f = (v: number) => v.toFixed(digits);
  console.log(`${name}: ${f(median)} ${unit} (${f(sorted[0])}–${f(sorted[sorted.length - 1])}, ${values.length} runs)`);
  return median;
}

async function bench(set: PageSet, config: string): Promise<void> {
  const oursPath = join(folder, `ours-${set.kind}.pdf`);
  const cairoPath = join(folder, `cairo-${set.kind}.pdf`);
  writeFileSync(oursPath, await writeOurs(set)); // also the warm-up
  execFileSync("qpdf", ["--check", oursPath], { stdio: "ignore" });
  const cairo = new CairoWriter(set, config, cairoPath);
  try {
    await cairo.answer();
    const difference = renderDifference(set.kind, oursPath, cairoPath);
    console.log(`${set.name} rendered beside cairo's: largest difference ${difference.toFixed(0)} of 255 grey levels`);
    if (difference > MAX_RENDER_DIFFERENCE) throw new Error(`The ${set.name} do not render as cairo's do.`);
    const mine: number[] = [];
    const theirs: number[] = [];
    let bytes = 0;
    let cairoBytes = 0;
    for (let run = 0; run < RUNS; run++) {
      const start = performance.now();
      bytes = (await writeOurs(set)).length;
      mine.push((performance.now() - start) / 1000);
      const answer = await cairo.run();
      theirs.push(answer.seconds);
      cairoBytes = answer.bytes;
    }
    const rate = (s: number[]) => s.map((v) => PAGES / v);
    const name = `pdf write ${PAGES} ${set.name}`;
    const speed = figure(name, rate(mine), "pages/s", 1);
    const cairoSpeed = figure(`cairo ${name}`, rate(theirs), "pages/s", 1);
    console.log(`${name} vs cairo: ${(speed / cairoSpeed).toFixed(2)}`);
    const sizeName = `pdf size per ${set.name.replace(/s$/, "")}`;
    const size = figure(
      sizeName,
      mine.map(() => bytes / PAGES),
      "bytes/page",
      0,
    );
    const cairoSize = figure(
      `cairo ${sizeName}`,
      theirs.map(() => cairoBytes / PAGES),
      "bytes/page",
      0,
    );
    console.log(`${sizeName} vs cairo: ${(size / cairoSize).toFixed(2)}`);
  } finally {
    cairo.close();
  }
}

const config = fontConfig();
for (const set of [chartSet(), letterSet()]) await bench(set, config);
