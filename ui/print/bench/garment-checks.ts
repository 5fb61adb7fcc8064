// The saved garment checks on the men's varsity jacket in 5X, saved as its
// piece charts: checkOtherSizes and checkSavedGarment each drafting the
// garment again and walking every cell, beside draftGarment of the same
// input alone, which is the floor of their work (our own floor, not an
// outside yardstick: both checks draft once and compare). The three run in
// turn, A B C A B C. Then each check again on the same pieces through the
// print dialog's cache. Targets: under 150 ms a check, under 1 ms cached.
// Run through bench/print-garment.
import { summary, timeMs } from "../../bench-support/summary";
import { draftGarment, findGarmentEngine } from "../../garments";
import { garmentChecks } from "../garment/cache";
import { checkOtherSizes } from "../garment/other-sizes";
import { recordOf } from "../garment/pieces";
import { checkSavedGarment } from "../garment/saved-check";
import { stableJson } from "../garment/stable-form";
import { savedGarment } from "../testing/saved-garment";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const CHECK_TARGET_MS = 150;
const CACHED_TARGET_MS = 1;

const engine = findGarmentEngine("varsity-jacket-mens")!;
const pieces = savedGarment(engine.id, { size: "5X" });
const input = structuredClone(recordOf(pieces[0])!.input) as { size: string };
const floor = () => draftGarment(engine, structuredClone(input), {}, { exportMetadata: true });

// The same work first: both checks pass and redraft what the floor drafts.
const saved = checkSavedGarment(pieces);
const other = checkOtherSizes(pieces);
if (!saved || !other.available) throw new Error("The saved jacket does not pass the checks.");
const counts = (set: ReturnType<typeof floor>) => stableJson(set.draft.pieces.map((piece) => piece.rowCounts));
if (counts(saved.made) !== counts(floor()) || counts(other.source) !== counts(floor()))
  throw new Error("The checks' redraft differs from draftGarment's.");

const times = { other: [] as number[], saved: [] as number[], floor: [] as number[] };
for (let run = 0; run < RUNS; run++) {
  times.other.push(await timeMs(() => checkOtherSizes(pieces)));
  times.saved.push(await timeMs(() => checkSavedGarment(pieces)));
  times.floor.push(await timeMs(floor));
}
const checks = garmentChecks();
const revisions = pieces.map((chart) => ({ chart, revision: 1 }));
checks.otherSizes(revisions);
checks.savedGarment(revisions);
const cached = { other: [] as number[], saved: [] as number[] };
for (let run = 0; run < RUNS; run++) {
  cached.other.push(await timeMs(() => checks.otherSizes(revisions)));
  cached.saved.push(await timeMs(() => checks.savedGarment(revisions)));
}

const floorMs = summary("draftGarment 5X (the checks' floor)", "ms", times.floor);
for (const [name, values, cachedValues] of [
  ["checkOtherSizes 5X", times.other, cached.other],
  ["checkSavedGarment 5X", times.saved, cached.saved],
] as const) {
  const median = summary(name, "ms", values);
  console.log(`${name} vs yardstick: ${(median / floorMs).toFixed(2)} (our own floor: draftGarment alone)`);
  console.log(`${name} target: under ${CHECK_TARGET_MS} ms, ${median < CHECK_TARGET_MS ? "met" : "missed"}`);
  const repeat = summary(`${name} cached`, "ms", cachedValues, 4);
  console.log(`${name} cached target: under ${CACHED_TARGET_MS} ms, ${repeat < CACHED_TARGET_MS ? "met" : "missed"}`);
}
