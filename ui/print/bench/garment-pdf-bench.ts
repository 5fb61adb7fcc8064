import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { performance } from "node:perf_hooks";
import type { Pattern } from "../../document";
import { printDocumentsPdf } from "../export/pdf";
import { buildGarmentDocuments, type GarmentDocumentRequest } from "../garment/documents";
import { recordOf } from "../garment/pieces";
import type { PrintDocument } from "../pages/document";
import { pdfPagesOf } from "../painter/pdf-pages";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { recordingTarget } from "../testing/recording-target";
import { savedGarment } from "../testing/saved-garment";
import { summary, vsYardstick } from "../../bench-support/summary";
import { CairoWriter, fontConfig, renderDifference } from "./cairo-yardstick";

/**
 * The men's varsity jacket in 5X, every piece, printed as one file with
 * making essentials: from the garment's request to PDF bytes (the documents
 * laid out, then their pages written). The yardstick is cairo's PDF surface
 * drawing the very same pages, recorded as the print target's calls. Before
 * timing, pdftoppm renders the cover, the first materials page and each
 * piece's first chart page of both files, which must show the same ink (the
 * pages of written rows are left out: cairo's own text advances move the
 * ends of their long lines further than the comparison's blur covers). The
 * runs alternate between the two.
 */
const RUNS = Number(process.env.PDF_BENCH_RUNS ?? 3);
/** Rendered and blurred, the two files' pages may differ by at most this many of 255 grey levels anywhere. */
const MAX_RENDER_DIFFERENCE = 80;

const folder = mkdtempSync(join(tmpdir(), "marrowlace-garment-pdf-bench-"));
const fonts = loadTestPrintFonts();
const pieces: Pattern[] = savedGarment("varsity-jacket-mens", { size: "5X" });
const settings = patternSettings(4);
const request: GarmentDocumentRequest = {
  pieces,
  pieceNames: pieces.map((chart) => String(recordOf(chart)!.pieceName)),
  title: "Varsity jacket (5X)",
  settings,
  uniqueKeyLetters: true,
  inputFor: (chart) => ({ pattern: chart, settings, fonts, includeMakingEssentials: true }),
};
const creationDate = new Date(0);

async function ours(): Promise<{ bytes: Uint8Array; docs: PrintDocument[]; layout: number; total: number }> {
  const start = performance.now();
  const docs = buildGarmentDocuments(request);
  const laidOut = performance.now();
  const bytes = await printDocumentsPdf(docs, fonts, { creationDate, lang: "en-US" });
  const end = performance.now();
  return { bytes, docs, layout: (laidOut - start) / 1000, total: (end - start) / 1000 };
}

/** Every page as the calls it makes on the print target; pixel bytes and the symbols it uses kept apart. */
function recordedPages(docs: readonly PrintDocument[]) {
  const blobs: string[] = [];
  const symbols: Record<string, unknown> = {};
  const pages = docs.flatMap((doc) =>
    pdfPagesOf(doc).map((page) => {
      const target = recordingTarget();
      page.draw(target);
      const ops = target.ops.map(({ op, args }) => {
        if (op === "symbol") symbols[String(args[0])] ??= chartSymbolPath(args[0] as number);
        return [
          op,
          ...args.map((arg) => {
            if (!(arg instanceof Uint8Array)) return arg ?? null;
            blobs.push(Buffer.from(arg.buffer, arg.byteOffset, arg.byteLength).toString("base64"));
            return blobs.length - 1;
          }),
        ];
      });
      return { width: page.width, height: page.height, ops };
    }),
  );
  return { pages, symbols, blobs };
}

const first = await ours(); // also the warm-up
const oursPath = join(folder, "ours-garment.pdf");
const cairoPath = join(folder, "cairo-garment.pdf");
writeFileSync(oursPath, first.bytes);
execFileSync("qpdf", ["--check", oursPath], { stdio: "ignore" });
const pageCount = first.docs.reduce((sum, doc) => sum + doc.pages.length, 0);
const compared = new Set([1]);
first.docs.forEach((doc) => {
  const at = doc.pages.findIndex((page) => page.kind === "materials" || page.kind === "chart");
  if (at >= 0) compared.add((doc.pageOffset ?? 0) + at + 1);
});

const cairo = new CairoWriter(folder, "ops", recordedPages(first.docs), fontConfig(folder), cairoPath);
try {
  await cairo.answer();
  const difference = renderDifference(
    folder,
    "garment",
    oursPath,
    cairoPath,
    [...compared].sort((a, b) => a - b),
  );
  console.log(
    `garment pages rendered beside cairo's (${compared.size} pages): largest difference ${difference.toFixed(0)} of 255 grey levels`,
  );
  if (difference > MAX_RENDER_DIFFERENCE) throw new Error("The garment's pages do not render as cairo's do.");
  const layout: number[] = [];
  const total: number[] = [];
  const theirs: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const mine = await ours();
    layout.push(mine.layout);
    total.push(mine.total);
    theirs.push((await cairo.run()).seconds);
  }
  const name = `garment pdf varsity jacket 5X every piece (${pageCount} pages)`;
  summary(`garment documents varsity jacket 5X (${pageCount} pages)`, "s", layout, 3);
  const median = summary(name, "s", total, 3);
  const cairoMedian = summary(`cairo ${name}`, "s", theirs, 3);
  vsYardstick(name, median, cairoMedian);
} finally {
  cairo.close();
}
