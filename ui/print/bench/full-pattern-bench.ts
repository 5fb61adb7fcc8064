import { performance } from "node:perf_hooks";
import { buildPrintDocument } from "../builder/build-document";
import { pdfPagesOf } from "../painter/pdf-pages";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";

/**
 * A 200 x 200 chart of 40 colours made into a complete pattern PDF (cover,
 * key, colour and black-and-white sheets, the chart's own written rows,
 * terms): the time from chart to file bytes (the rows written and verified
 * on the way), and the file's size.
 */
const RUNS = Number(process.env.PDF_BENCH_RUNS ?? 3);
const fonts = loadTestPrintFonts();
const pattern = ringChart(200, 200, 40);
const settings = patternSettings(3.6, { mode: "blocksSymbols", bwSheet: true });

async function once(): Promise<{ seconds: number; bytes: number; pages: number }> {
  const start = performance.now();
  const doc = buildPrintDocument({ pattern, settings, fonts, info: { copyright: "© 2026 Bench" } });
  const file = await writePdf(pdfPagesOf(doc), fonts, {
    symbolPath: chartSymbolPath,
    deflate: defaultDeflater,
    info: { title: "Benchmark", creationDate: new Date(0) },
  });
  return { seconds: (performance.now() - start) / 1000, bytes: file.length, pages: doc.pages.length };
}

function figure(name: string, values: number[], unit: string, digits: number): void {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  const f = (v: number) => v.toFixed(digits);
  console.log(`${name}: ${f(median)} ${unit} (${f(sorted[0])}–${f(sorted[sorted.length - 1])}, ${values.length} runs)`);
}

await once(); // warm-up
const runs: { seconds: number; bytes: number; pages: number }[] = [];
for (let i = 0; i < RUNS; i++) runs.push(await once());
figure(
  `full pattern pdf 200x200 chart 40 colours (${runs[0].pages} pages)`,
  runs.map((r) => r.seconds),
  "s",
  2,
);
figure(
  "full pattern pdf size",
  runs.map((r) => r.bytes / 1024),
  "KiB",
  0,
);
