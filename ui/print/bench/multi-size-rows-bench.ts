// The written rows of several sizes, run through bench/print-sizes: the
// Back and both fronts of the decorated men's varsity jacket graded onto
// all nine sizes, each piece's nine sizes written for combining, read back
// and combined with combineSizeInstructions (target: under 600 ms a
// piece), beside writing the same nine sizes' rows alone with
// instructionsTextWithSpans, the floor of that work (our own floor, not an
// outside yardstick). The rows are written once before timing; before
// timing, every size must be kept and read back into exactly its rows.
// Runs alternate, combining then the floor. BENCH_RUNS sets the runs
// (default 11).
import { summary, vsYardstick } from "../../bench-support/summary";
import { generateInstructions, instructionsTextWithSpans } from "../../instructions";
import { checkOtherSizes } from "../garment/other-sizes";
import { sameStable } from "../garment/stable-form";
import { gradeGarmentSizes, gradingBudgetFor } from "../sizes/grading";
import { combineSizeInstructions, type SizeRowsEntry } from "../sizes/multi-size-rows";
import { decoratedJacket } from "../testing/graded-garment";
import { translatePrintEnglish } from "../wording/default-wording";

const RUNS = Number(process.env.BENCH_RUNS ?? 11);
const TARGET_MS = 600;

const source = checkOtherSizes(decoratedJacket());
if (!source.available) throw new Error(`The decorated jacket cannot be graded: ${source.reason.message}`);
const graded = gradeGarmentSizes(source, source.sizes, gradingBudgetFor(source));
if (graded.sizes.length !== 9) throw new Error("Not every size of the jacket was graded.");

function entriesOf(id: string): SizeRowsEntry[] {
  return graded.sizes.map(({ size, patterns }) => {
    const pattern = patterns.pieces.find(({ piece }) => piece.id === id)!.pattern;
    return { size, result: generateInstructions(pattern, { mode: "garment" }), input: { pattern }, sewn: true };
  });
}

const combine = (entries: readonly SizeRowsEntry[]) =>
  combineSizeInstructions(entries, translatePrintEnglish, { chartAvailable: true });

/** Each size's rows written alone, every row on a line of its own as the combining writes a colourwork piece. */
const floor = (entries: readonly SizeRowsEntry[]) =>
  entries.map(({ result, input }) =>
    instructionsTextWithSpans(result, input.pattern.instructions.format, { unfoldRows: true }),
  );

for (const [id, name] of [
  ["back", "Back"],
  ["front_left", "Left front"],
  ["front_right", "Right front"],
] as const) {
  const entries = entriesOf(id);
  const result = combine(entries);
  if (result.excluded.length > 0)
    throw new Error(`${name}: ${result.excluded[0].size} is excluded: ${result.excluded[0].reason}`);
  for (const entry of entries)
    if (!sameStable(result.expandRows(entry.size), entry.result.rows))
      throw new Error(`${name}: ${entry.size} does not read back into its rows`);
  const ours: number[] = [];
  const theirs: number[] = [];
  // Runs before 0 warm the JIT up and are not counted.
  for (let run = -2; run < RUNS; run++) {
    let start = performance.now();
    combine(entries);
    const a = performance.now() - start;
    start = performance.now();
    floor(entries);
    const b = performance.now() - start;
    if (run < 0) continue;
    ours.push(a);
    theirs.push(b);
  }
  const rows = entries.reduce((sum, entry) => sum + entry.result.rows.length, 0);
  const label = `combineSizeInstructions, varsity jacket ${name} in nine sizes (${rows} rows)`;
  const median = summary(`${label} (target under ${TARGET_MS} ms)`, "ms", ours, 1);
  const yardstick = summary(`instructionsTextWithSpans of the same nine sizes (the floor), ${name}`, "ms", theirs, 1);
  vsYardstick(`${label} (our own floor: the rows written alone)`, median, yardstick);
  console.log(`${label} target: under ${TARGET_MS} ms, ${median < TARGET_MS ? "met" : "missed"}`);
}
