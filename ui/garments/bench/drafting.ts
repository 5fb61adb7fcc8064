// Times the drafting of the men's varsity jacket: its validation on a cache
// miss and on a hit (sizes M and 5X), the whole garment of 5X drafted as
// worn at 14 × 16 and at 24 × 30, and verifyPieceInstructions over all the
// pieces of 5X at 14 × 16 (every piece found without a mismatch first). The
// yardstick is the same geometry and row profiles in C++
// (jacket-yardstick.ts): its half bicep and every row interval are compared
// with ours for every size at three gauges before anything is timed, then the
// two run in turn. Run through bench/garments/drafting.
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { verifyPieceInstructions } from "../assembly";
import { draftGarmentAsWorn } from "../draft";
import type { GarmentInput } from "../framework";
import { mensJacketEngine } from "../engines";
import { startJacketYardstick } from "./jacket-yardstick";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);

// Both drafts first: every size at three gauges.
const yardstick = startJacketYardstick();
await yardstick.check();

/** Sixteen inputs of other lengths, drafted to push an input out of the geometry cache. */
const others = Array.from({ length: 16 }, (_, i): GarmentInput => ({ size: "L", lengthAdjust: -6 + i / 8 }));
const evict = () => others.forEach((other) => mensJacketEngine.validate(other));

const m = { size: "M" };
const xl5 = { size: "5X" };
const wide = { size: "5X", gauge: { stitchesPer4in: 24, rowsPer4in: 30 } };
const charts = draftGarmentAsWorn(mensJacketEngine, xl5).patterns.pieces;
const verifyAll = () => charts.map((chart) => verifyPieceInstructions(chart));
const mismatched = verifyAll().flatMap((verified) => verified.mismatches);
if (mismatched.length > 0) throw new Error(`the written rows do not match the drafted counts: ${mismatched[0]}`);

const times: Record<string, number[]> = {};
const record = (name: string, ms: number) => (times[name] ??= []).push(ms);
for (let run = 0; run < RUNS; run++) {
  for (const [name, input] of [
    ["M", m],
    ["5X", xl5],
  ] as const) {
    evict();
    record(`validate ${name}, cache miss`, await timeMs(() => mensJacketEngine.validate(input)));
    record(`validate ${name}, cache hit`, await timeMs(() => mensJacketEngine.validate(input)));
    record(`C++ geometry and profiles ${name}`, await yardstick.time(input));
  }
  record("draftGarmentAsWorn 5X at 14 × 16", await timeMs(() => draftGarmentAsWorn(mensJacketEngine, xl5)));
  record("draftGarmentAsWorn 5X at 24 × 30", await timeMs(() => draftGarmentAsWorn(mensJacketEngine, wide)));
  record("C++ geometry and profiles 5X at 24 × 30", await yardstick.time(wide));
  record("verifyPieceInstructions, all 10 pieces of 5X at 14 × 16", await timeMs(verifyAll));
}
yardstick.close();

const median: Record<string, number> = {};
for (const [name, values] of Object.entries(times)) median[name] = summary(name, "ms", values, 3);
vsYardstick("validate M, cache miss", median["validate M, cache miss"], median["C++ geometry and profiles M"]);
vsYardstick("validate 5X, cache miss", median["validate 5X, cache miss"], median["C++ geometry and profiles 5X"]);
vsYardstick(
  "draftGarmentAsWorn 5X at 24 × 30",
  median["draftGarmentAsWorn 5X at 24 × 30"],
  median["C++ geometry and profiles 5X at 24 × 30"],
);
