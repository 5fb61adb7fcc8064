import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { performance } from "node:perf_hooks";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf, type PdfPage } from "../pdf/write-pdf";
import { loadTestPrintFonts, printFontPath } from "../testing/print-font-files";
import { chartGridSpec, drawChartPage } from "./chart-pages";

/**
 * Writes a document of dense chart grid pages with the print PDF writer and
 * the same pages through cairo's PDF surface, and prints pages per second
 * and bytes per page for both, with our figure over cairo's.
 */
const PAGES = Number(process.env.PDF_BENCH_PAGES ?? 200);
const RUNS = Number(process.env.PDF_BENCH_RUNS ?? 3);

const folder = mkdtempSync(join(tmpdir(), "marrowlace-pdf-bench-"));
const spec = chartGridSpec(PAGES);
const fonts = loadTestPrintFonts();
const pages: PdfPage[] = spec.pages.map((_, i) => ({
  width: spec.pageWidth,
  height: spec.pageHeight,
  draw: (t) => drawChartPage(spec, i, t),
}));

async function ours(): Promise<{ seconds: number[]; bytes: number }> {
  const write = () =>
    writePdf(pages, fonts, {
      symbolPath: (i) => spec.symbols[i] ?? [],
      deflate: defaultDeflater,
      info: { title: "Benchmark", creationDate: new Date(0) },
    });
  let file = await write(); // warm-up
  const seconds: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    file = await write();
    seconds.push((performance.now() - start) / 1000);
  }
  const path = join(folder, "ours.pdf");
  writeFileSync(path, file);
  execFileSync("qpdf", ["--check", path], { stdio: "ignore" });
  return { seconds, bytes: file.length };
}

/** cairo finds the print fonts through a fontconfig file that lists their folders. */
function cairo(): { seconds: number[]; bytes: number } {
  const dirs = (["sans", "sansBold", "mono", "monoBold"] as const).map(
    (k) => `<dir>${join(printFontPath(k), "..")}</dir>`,
  );
  const config = join(folder, "fonts.conf");
  writeFileSync(
    config,
    `<?xml version="1.0"?>\n<fontconfig>${dirs.join("")}<cachedir>${folder}/fc-cache</cachedir></fontconfig>\n`,
  );
  const specPath = join(folder, "pages.json");
  writeFileSync(specPath, JSON.stringify(spec));
  const script = fileURLToPath(new URL("./cairo_pages.py", import.meta.url));
  const answer = execFileSync("/usr/bin/python3", [script, specPath, String(RUNS), join(folder, "cairo.pdf")], {
    encoding: "utf8",
    env: { ...process.env, FONTCONFIG_FILE: config },
    maxBuffer: 1 << 20,
  });
  return JSON.parse(answer);
}

function figure(name: string, values: number[], unit: string, digits: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  const f = (v: number) => v.toFixed(digits);
  console.log(`${name}: ${f(median)} ${unit} (${f(sorted[0])}–${f(sorted[sorted.length - 1])}, ${values.length} runs)`);
  return median;
}

const mine = await ours();
const yardstick = cairo();
const rate = (s: number[]) => s.map((v) => PAGES / v);
const speed = figure(`pdf write ${PAGES} chart pages`, rate(mine.seconds), "pages/s", 1);
const cairoSpeed = figure(`cairo pdf write ${PAGES} chart pages`, rate(yardstick.seconds), "pages/s", 1);
console.log(`pdf write ${PAGES} chart pages vs cairo: ${(speed / cairoSpeed).toFixed(2)}`);
const size = figure(
  "pdf size per chart page",
  mine.seconds.map(() => mine.bytes / PAGES),
  "bytes/page",
  0,
);
const cairoSize = figure(
  "cairo pdf size per chart page",
  yardstick.seconds.map(() => yardstick.bytes / PAGES),
  "bytes/page",
  0,
);
console.log(`pdf size per chart page vs cairo: ${(size / cairoSize).toFixed(2)}`);
