// Times every registered garment engine at its largest size: `validate` on a
// geometry cache miss (each run measures a chest 1/1024 in wider, an input
// no cache has seen) and draftGarmentAsWorn at the engine's default gauge.
// Targets for any engine and size: validation under 5 ms, drafting under
// 150 ms; each figure is printed against its target. An engine with a
// yardstick of its own is timed beside it, in turn, doing the same work: the
// men's varsity jacket and the men's pullover beside their geometry and row
// profiles in C++ (jacket-yardstick.ts, pullover-yardstick.ts, each checked
// against ours before anything is timed).
// Run through bench/garments/engines.
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { draftGarmentAsWorn } from "../draft";
import { MENS_JACKET_ID, MENS_PULLOVER_ID } from "../engines";
import type { GarmentInput } from "../framework";
import { garmentEngines } from "../registry";
import { startJacketYardstick } from "./jacket-yardstick";
import { startPulloverYardstick } from "./pullover-yardstick";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const VALIDATE_TARGET_MS = 5;
const DRAFT_TARGET_MS = 150;

interface Yardstick {
  readonly name: string;
  time(input: GarmentInput): Promise<number>;
}

const jacket = startJacketYardstick();
await jacket.check();
const pullover = startPulloverYardstick();
await pullover.check();
const YARDSTICKS: Readonly<Record<string, Yardstick>> = {
  [MENS_JACKET_ID]: { name: "C++ geometry and profiles", time: jacket.time },
  [MENS_PULLOVER_ID]: { name: "C++ geometry and profiles", time: pullover.time },
};

for (const engine of garmentEngines) {
  const size = engine.sizes[engine.sizes.length - 1];
  const { stitchesPer4in, rowsPer4in } = engine.defaultGauge;
  const largest = { size };
  const [refusal] = engine.validate(largest).errors;
  if (refusal) {
    console.log(`${engine.id} ${size}: not timed, refused with ${refusal.code}`);
    continue;
  }
  const [field, value] = Object.entries(engine.prefill(size))[0];
  const fresh = (run: number): GarmentInput => ({ size, measurements: { [field]: value + (run + 1) / 1024 } });
  const at = `${size} at ${stitchesPer4in} × ${rowsPer4in}`;
  const names = {
    validate: `validate ${engine.id} ${size}, cache miss`,
    draft: `draftGarmentAsWorn ${engine.id} ${at}`,
  };
  const yardstick = YARDSTICKS[engine.id];
  const theirs = yardstick && {
    validate: `${yardstick.name} ${engine.id} ${size}, new ${field}`,
    draft: `${yardstick.name} ${engine.id} ${at}`,
  };
  const times: Record<string, number[]> = {};
  const record = (name: string, ms: number) => (times[name] ??= []).push(ms);
  for (let run = 0; run < RUNS; run++) {
    record(names.validate, await timeMs(() => engine.validate(fresh(run))));
    if (theirs) record(theirs.validate, await yardstick.time(fresh(run)));
    record(names.draft, await timeMs(() => draftGarmentAsWorn(engine, largest)));
    if (theirs) record(theirs.draft, await yardstick.time(largest));
  }
  // A timed validation that failed early would be timing the wrong work.
  for (let run = 0; run < RUNS; run++) {
    const [error] = engine.validate(fresh(run)).errors;
    if (error) throw new Error(`${engine.id}: ${field} ${fresh(run).measurements?.[field]} fails with ${error.code}`);
  }
  const median: Record<string, number> = {};
  for (const [name, values] of Object.entries(times)) median[name] = summary(name, "ms", values, 3);
  console.log(
    `${names.validate} vs target ${VALIDATE_TARGET_MS} ms: ${(median[names.validate] / VALIDATE_TARGET_MS).toFixed(2)}`,
  );
  console.log(`${names.draft} vs target ${DRAFT_TARGET_MS} ms: ${(median[names.draft] / DRAFT_TARGET_MS).toFixed(2)}`);
  if (theirs) {
    vsYardstick(names.validate, median[names.validate], median[theirs.validate]);
    vsYardstick(names.draft, median[names.draft], median[theirs.draft]);
  }
}
jacket.close();
pullover.close();
