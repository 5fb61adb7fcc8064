// Times the buyer copies batch on the PDF benchmark's pattern (a 200 × 200
// chart of 40 colours, complete pattern pages): each copy built with its
// mark, written into a real folder and entered in the log, beside the same
// pattern exported once with a mark (the yardstick: the same build and PDF
// writer without the batch), and once without a mark for reference. The
// batch prepares the pages once; a few of its copies are first compared
// byte for byte with the single export of the same mark. The heap after each copy shows whether the batch holds on to
// copies. Run through bench/buyer-copies.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { performance } from "node:perf_hooks";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { buildPrintDocument, prepareBuyerCopyPdfs, printDocumentsPdf, type BuyerMark } from "../../../print";
import { patternSettings, ringChart } from "../../../print/testing/pattern-document";
import { loadTestPrintFonts } from "../../../print/testing/print-font-files";
import { makeBuyerCopies } from "../batch";

const COPIES = Number(process.env.BUYER_BENCH_COPIES ?? 200);
const SINGLE_RUNS = Number(process.env.BUYER_BENCH_RUNS ?? 5);
const fonts = loadTestPrintFonts();
const pattern = ringChart(200, 200, 40);
const settings = patternSettings(3.6, { mode: "blocksSymbols", bwSheet: true });
const gc = (globalThis as { gc?: () => void }).gc;

const created = new Date(0);
const pdf = async (buyerMark: BuyerMark | null) =>
  printDocumentsPdf(
    [buildPrintDocument({ pattern, settings, fonts, buyerMark, info: { title: "Benchmark" } })],
    fonts,
    {
      creationDate: created,
      lang: "en",
    },
  );

const folder = mkdtempSync(join(tmpdir(), "buyer-copies-bench-"));
const store = mkdtempSync(join(tmpdir(), "buyer-copies-log-"));
const files = {
  pickExportFolder: () => Promise.resolve(folder),
  existingInExportFolder: (_: string, names: readonly string[]) => {
    const there = new Set(readdirSync(folder));
    return Promise.resolve(names.filter((n) => there.has(n)));
  },
  writeExportInFolder: (dir: string, name: string, bytes: Uint8Array) =>
    Promise.resolve(writeFileSync(join(dir, name), bytes, { flag: "wx" })),
  releaseExportFolder: () => Promise.resolve(),
};
const storage = {
  readText: (_: string, name: string) => {
    try {
      return Promise.resolve(readFileSync(join(store, name), "utf8"));
    } catch {
      return Promise.resolve(null);
    }
  },
  writeText: (_: string, name: string, text: string) => Promise.resolve(writeFileSync(join(store, name), text)),
  remove: () => Promise.resolve(),
  keepAside: () => Promise.resolve(null),
};

const plain = await pdf(null);
const sample: BuyerMark = {
  name: "Ann Reader",
  order: "1042",
  copyId: "f773d32b",
  madeOn: "2026-03-01",
  title: "Benchmark",
  placement: "bottom",
};
const marked = await pdf(sample);
const pages = (bytes: Uint8Array, name: string) => {
  const path = join(store, name);
  writeFileSync(path, bytes);
  return /Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [path], { encoding: "utf8" }))?.[1];
};
const timed = async (mark: BuyerMark | null) => {
  const times: number[] = [];
  for (let i = 0; i < SINGLE_RUNS; i++) {
    const start = performance.now();
    await pdf(mark);
    times.push(performance.now() - start);
  }
  return times;
};
const single = await timed(sample);
const unmarked = await timed(null);

// The batch lays the document out and paints it once, for its first copy;
// every copy after that paints and writes only what its mark changes.
const buyers = Array.from({ length: COPIES }, (_, i) => ({ name: `Buyer ${i + 1}`, order: String(5000 + i) }));
let batchCopies: ReturnType<typeof prepareBuyerCopyPdfs> | undefined;
const copyPdf = async (mark: BuyerMark) => {
  batchCopies ??= prepareBuyerCopyPdfs(
    buildPrintDocument({ pattern, settings, fonts, buyerMark: mark, info: { title: mark.title } }),
    fonts,
    { lang: "en" },
  );
  return (await batchCopies).pdf(mark, created);
};
// Side by side first: a few copies of the batch's way against the single export of the same mark.
for (const mark of [
  { ...sample, name: "Buyer 1", order: "5000" },
  sample,
  { ...sample, name: "Łucja Żółć-Quixby", order: "", copyId: "0a1b2c3d" },
]) {
  if (!Buffer.from(await copyPdf(mark)).equals(Buffer.from(await pdf(mark))))
    throw new Error(`The copy for ${mark.name} differs from its single export.`);
}
batchCopies = undefined;

const perCopy: number[] = [];
const heap: number[] = [];
let last = performance.now();
const started = performance.now();
const result = await makeBuyerCopies({
  buyers,
  placement: "bottom",
  patternKey: "bench",
  title: "Benchmark",
  fallbackTitle: "Pattern",
  madeOn: "2026-03-01",
  makePdf: copyPdf,
  files,
  storage,
  folderTitle: "Bench",
  onProgress: () => {
    perCopy.push(performance.now() - last);
    gc?.();
    heap.push(process.memoryUsage().heapUsed / 2 ** 20);
    // The collection forced for the heap figure is not the copy's time.
    last = performance.now();
  },
});
const total = (performance.now() - started) / 1000;
if (result?.made !== COPIES || readdirSync(folder).length !== COPIES)
  throw new Error("The batch did not make every copy.");
// Side by side: a copy of the batch has the yardstick's pages and its own mark.
const copy = readFileSync(join(folder, result.files[0]));
if (pages(copy, "copy.pdf") !== pages(marked, "marked.pdf"))
  throw new Error("A copy and the yardstick differ in pages.");
if (
  !execFileSync("pdftotext", [join(store, "copy.pdf"), "-"], { encoding: "utf8" }).includes(
    "Licensed to Buyer 1 · Order 5000",
  )
)
  throw new Error("A copy lacks its visible line.");

summary(`single export 200x200 without a mark (${pages(plain, "plain.pdf")} pages)`, "ms", unmarked, 0);
const singleMedian = summary(
  `single export 200x200 with a mark (${pages(marked, "marked.pdf")} pages)`,
  "ms",
  single,
  0,
);
const copyMedian = summary("buyer copy, made, written and logged", "ms", perCopy, 0);
vsYardstick("buyer copy", copyMedian, singleMedian);
console.log(
  `batch of ${COPIES} copies: ${total.toFixed(1)} s; 2,000 copies at this rate: ${(((total / COPIES) * 2000) / 60).toFixed(1)} min`,
);
const tenth = Math.max(1, Math.floor(COPIES / 10));
summary("heap after the first tenth of the copies", "MiB", heap.slice(0, tenth), 1);
summary("heap after the last tenth of the copies", "MiB", heap.slice(-tenth), 1);
