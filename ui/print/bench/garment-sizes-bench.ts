// The garment size document, run through bench/print-sizes: the decorated
// men's varsity jacket graded onto all nine sizes and composed into one
// pattern of several sizes with composeGarmentSizes (target: under 8 s on
// one core), then written as one PDF file whose size and page count are
// printed; beside the same pieces printed size by size, the nine
// single-size garment documents built one after another with
// buildGarmentDocuments (our own floor, not an outside yardstick). Before
// timing, every size must be kept and each piece heading must be in the
// combined written rows. Runs alternate. BENCH_RUNS sets the runs
// (default 3).
import { summary, vsYardstick } from "../../bench-support/summary";
import type { Pattern } from "../../document";
import { printDocumentsPdf } from "../export/pdf";
import { buildGarmentDocuments } from "../garment/documents";
import type { InstructionsPage } from "../pages/written/pages";
import { checkOtherSizes } from "../garment/other-sizes";
import { pieceNameOf, sizePieces } from "../sizes/blocks";
import { composeGarmentSizes } from "../sizes/garment-sizes";
import { gradeGarmentSizes, gradingBudgetFor } from "../sizes/grading";
import { decoratedJacket } from "../testing/graded-garment";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { translatePrintEnglish } from "../wording/default-wording";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const TARGET_S = 8;

const fonts = loadTestPrintFonts();
const saved = decoratedJacket();
const source = checkOtherSizes(saved);
if (!source.available) throw new Error(`The decorated jacket cannot be graded: ${source.reason.message}`);
const result = gradeGarmentSizes(source, source.sizes, gradingBudgetFor(source));
if (result.sizes.length !== 9) throw new Error("Not every size of the jacket was graded.");
const settings = patternSettings(4);
const inputFor = (chart: Pattern) => ({ pattern: chart, settings, fonts, includeMakingEssentials: true });

let kept = 0;
const compose = () =>
  composeGarmentSizes({
    saved,
    result,
    inputFor,
    settings,
    title: "Varsity jacket",
    t: translatePrintEnglish,
    locale: "en-US",
    onResolved: ({ sizes }) => (kept = sizes.length),
  });
const sizeBySize = () =>
  result.sizes.map((size) =>
    buildGarmentDocuments({ pieces: sizePieces(size), title: `Varsity jacket (${size.size})`, settings, inputFor }),
  );

const docs = compose();
if (kept !== 9) throw new Error(`Only ${kept} of nine sizes were kept.`);
const written = docs
  .flatMap((doc) => doc.pages)
  .flatMap((page) =>
    page.kind === "instructions"
      ? (page as InstructionsPage).blocks.flatMap((block) => block.lines.map((l) => l.text))
      : [],
  );
for (const name of new Set(result.sizes.flatMap((size) => sizePieces(size).map(pieceNameOf))))
  if (!written.some((line) => line === name || line.startsWith(`${name} (make `)))
    throw new Error(`${name} has no heading in the combined written rows`);
const bytes = await printDocumentsPdf(docs, fonts, { creationDate: new Date(0), lang: "en-US" });
const pages = docs.reduce((sum, doc) => sum + doc.pages.length, 0);

const ours: number[] = [];
const theirs: number[] = [];
// The run before 0 warms the JIT up and is not counted.
for (let run = -1; run < RUNS; run++) {
  let start = performance.now();
  compose();
  const a = (performance.now() - start) / 1000;
  start = performance.now();
  sizeBySize();
  const b = (performance.now() - start) / 1000;
  if (run < 0) continue;
  ours.push(a);
  theirs.push(b);
}
const label = "composeGarmentSizes, varsity jacket in nine sizes";
const median = summary(`${label} (target under ${TARGET_S} s)`, "s", ours, 2);
const floor = summary("buildGarmentDocuments of the nine sizes one after another (the floor)", "s", theirs, 2);
vsYardstick(`${label} (our own floor: the sizes printed one by one)`, median, floor);
console.log(`${label}: file ${(bytes.length / 1024 / 1024).toFixed(2)} MB, ${pages} pages`);
console.log(`${label} target: under ${TARGET_S} s, ${median < TARGET_S ? "met" : "missed"}`);
