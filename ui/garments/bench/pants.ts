// Times the lounge pants at their largest sizes (adult 5X, children's 14):
// `validate` on a leg-block cache miss (each run gives the hip 1/1024 in
// more, an input no cache has seen) and on a hit (the same input again),
// draftGarmentAsWorn with every chart, and the leg block with its search
// beside the same work in C++ (pants-yardstick.ts, checked against ours for
// every size before anything is timed). Target: validation under 5 ms on a
// miss. Run through bench/garments/pants.
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { draftGarmentAsWorn } from "../draft";
import { buildLegBlock, loungePantsAdultEngine, loungePantsKidsEngine, pantsPrefill, pantsTargets } from "../engines";
import type { GarmentEngine } from "../framework";
import { startPantsYardstick } from "./pants-yardstick";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const VALIDATE_TARGET_MS = 5;

const yardstick = startPantsYardstick();
await yardstick.check();

const cases: [GarmentEngine, "adult" | "kids", string][] = [
  [loungePantsAdultEngine, "adult", "5X"],
  [loungePantsKidsEngine, "kids", "14"],
];
for (const [engine, range, size] of cases) {
  const hip = pantsPrefill(range, size).hip;
  const fresh = (run: number) => ({ size, measurements: { hip: hip + (run + 1) / 1024 } });
  for (let run = 0; run < RUNS; run++) {
    const [error] = engine.validate(fresh(run + RUNS)).errors;
    if (error) throw new Error(`${engine.id} ${size}: fails with ${error.code}`);
  }
  const gauge = engine.defaultGauge;
  const names = {
    miss: `validate ${engine.id} ${size}, cache miss`,
    hit: `validate ${engine.id} ${size}, cache hit`,
    draft: `draftGarmentAsWorn ${engine.id} ${size} with charts`,
    block: `leg block and search ${engine.id} ${size}`,
    theirs: `C++ leg block and search ${engine.id} ${size}`,
  };
  const times: Record<string, number[]> = {};
  const record = (name: string, ms: number) => (times[name] ??= []).push(ms);
  for (let run = 0; run < RUNS; run++) {
    const input = fresh(run);
    const t = pantsTargets(range, size, { ...pantsPrefill(range, size), hip: input.measurements.hip });
    record(names.block, await timeMs(() => buildLegBlock(range, t, gauge)));
    record(names.theirs, await yardstick.time(range, t, gauge));
    record(names.miss, await timeMs(() => engine.validate(input)));
    record(names.hit, await timeMs(() => engine.validate(input)));
    record(
      names.draft,
      await timeMs(() => draftGarmentAsWorn(engine, { size, ...(range === "adult" && { drawstring: true }) })),
    );
  }
  const median: Record<string, number> = {};
  for (const [name, values] of Object.entries(times)) median[name] = summary(name, "ms", values, 3);
  console.log(
    `${names.miss} vs target ${VALIDATE_TARGET_MS} ms: ${(median[names.miss] / VALIDATE_TARGET_MS).toFixed(2)}`,
  );
  vsYardstick(names.block, median[names.block], median[names.theirs]);
}
yardstick.close();
