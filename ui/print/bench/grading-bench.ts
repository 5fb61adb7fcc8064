// Grading the men's varsity jacket, saved in M with a heart on the Back and
// the user's own note line on every piece, onto all nine sizes as the
// preparation grades them: one budget for the garment, then one size after
// the other, each drafted, carried over and verified row by row. Beside it,
// draftGarment of the same nine inputs alone, the floor of that work (our
// own floor, not an outside yardstick). Before timing, every size must be
// kept and draft the rows the floor drafts. Runs alternate, grading then
// the floor. Targets: under 4 s on one core, under 400 MB. Run through
// bench/print-sizes; BENCH_RUNS changes the number of timed runs (default 7).
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { draftGarment, findGarmentEngine, type GarmentChartSet, type GarmentInput } from "../../garments";
import { checkOtherSizes } from "../garment/other-sizes";
import { stableJson } from "../garment/stable-form";
import { gradeGarmentSizes, gradingBudgetFor, sizeInput, type GradedSize } from "../sizes/grading";
import { decoratedJacket } from "../testing/graded-garment";

const RUNS = Number(process.env.BENCH_RUNS ?? 7);
const TARGET_S = 4;
const MEMORY_TARGET_MB = 400;

const source = checkOtherSizes(decoratedJacket());
if (!source.available) throw new Error(`The decorated jacket cannot be graded: ${source.reason.message}`);
const engine = findGarmentEngine(source.garmentId)!;

function gradeAll(): GradedSize[] {
  const charge = gradingBudgetFor(source);
  const kept: GradedSize[] = [];
  for (const size of source.sizes) {
    const result = gradeGarmentSizes(source, [size], charge);
    if (result.excluded.length > 0) throw new Error(`${size} is excluded: ${result.excluded[0].message}`);
    kept.push(...result.sizes);
  }
  return kept;
}

const floor = (): GarmentChartSet[] =>
  source.sizes.map((size) =>
    draftGarment(engine, sizeInput(engine, source, size) as unknown as GarmentInput, source.colors, {
      exportMetadata: true,
    }),
  );

// The same work first: every size kept, each drafting the rows of the floor's draft.
const counts = (sets: readonly GarmentChartSet[]) =>
  stableJson(sets.map((set) => set.draft.pieces.map((piece) => [piece.id, piece.rowCounts])));
const graded = gradeAll();
if (graded.length !== 9 || counts(graded) !== counts(floor())) throw new Error("Grading and the floor differ.");

const times = { grading: [] as number[], floor: [] as number[] };
for (let run = 0; run < RUNS; run++) {
  times.grading.push((await timeMs(gradeAll)) / 1000);
  times.floor.push((await timeMs(floor)) / 1000);
}
const median = summary("gradeGarmentSizes nine sizes of the decorated jacket", "s", times.grading, 2);
console.log(`gradeGarmentSizes nine sizes worst: ${Math.max(...times.grading).toFixed(2)} s`);
const floorS = summary("draftGarment of the same nine inputs (the floor)", "s", times.floor, 2);
vsYardstick("gradeGarmentSizes nine sizes (our own floor: draftGarment alone)", median, floorS);
console.log(`gradeGarmentSizes nine sizes target: under ${TARGET_S} s, ${median < TARGET_S ? "met" : "missed"}`);
const peakMb = process.resourceUsage().maxRSS / 1024;
console.log(`peak memory of the bench process: ${peakMb.toFixed(0)} MB`);
console.log(`peak memory target: under ${MEMORY_TARGET_MB} MB, ${peakMb < MEMORY_TARGET_MB ? "met" : "missed"}`);
