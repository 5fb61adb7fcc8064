import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { performance } from "node:perf_hooks";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf, type PdfPage } from "../pdf/write-pdf";
import type { PathCommand } from "../core/target";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { summary } from "../../bench-support/summary";
import { CairoWriter, fontConfig, renderDifference } from "./cairo-yardstick";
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
const PAGES = Number(process.env.PDF_BENCH_PAGES ?? (process.env.BENCH_SMOKE ? 2 : 200));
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

async function bench(set: PageSet, config: string): Promise<void> {
  const oursPath = join(folder, `ours-${set.kind}.pdf`);
  const cairoPath = join(folder, `cairo-${set.kind}.pdf`);
  writeFileSync(oursPath, await writeOurs(set)); // also the warm-up
  execFileSync("qpdf", ["--check", oursPath], { stdio: "ignore" });
  const cairo = new CairoWriter(folder, set.kind, set.spec, config, cairoPath);
  try {
    await cairo.answer();
    const difference = renderDifference(folder, set.kind, oursPath, cairoPath, [1, PAGES]);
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
    const speed = summary(name, "pages/s", rate(mine), 1);
    const cairoSpeed = summary(`cairo ${name}`, "pages/s", rate(theirs), 1);
    console.log(`${name} vs cairo: ${(speed / cairoSpeed).toFixed(2)}`);
    const sizeName = `pdf size per ${set.name.replace(/s$/, "")}`;
    const size = summary(
      sizeName,
      "bytes/page",
      mine.map(() => bytes / PAGES),
      0,
    );
    const cairoSize = summary(
      `cairo ${sizeName}`,
      "bytes/page",
      theirs.map(() => cairoBytes / PAGES),
      0,
    );
    console.log(`${sizeName} vs cairo: ${(size / cairoSize).toFixed(2)}`);
  } finally {
    cairo.close();
  }
}

const config = fontConfig(folder);
for (const set of [chartSet(), letterSet()]) await bench(set, config);
