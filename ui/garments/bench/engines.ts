// Times every registered garment engine at its largest size: `validate` on a
// geometry cache miss (each run gives one measurement 1/1024 in more, an
// input no cache has seen) and draftGarmentAsWorn at the engine's default gauge.
// Targets for any engine and size: validation under 5 ms, drafting under
// 150 ms; each figure is printed against its target. An engine with a
// yardstick of its own is timed beside it, in turn, doing the same work: the
// men's and women's varsity jackets, the men's pullover and the children's
// jacket and pullover beside their geometry and row profiles in C++
// (jacket-yardstick.ts, womens-jacket-yardstick.ts, pullover-yardstick.ts,
// kids-yardstick.ts), the dresses beside their outlines and rasteriser
// (dress-yardstick.ts), each checked against ours before anything is timed.
// The women's jacket and dresses are timed with their fullest choices: cup D,
// the bell skirt.
// Run through bench/garments/engines.
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { draftGarmentAsWorn } from "../draft";
import {
  GIRLS_DRESS_TABLE,
  girlsDressEngine,
  KIDS_JACKET_ID,
  KIDS_PULLOVER_ID,
  MENS_JACKET_ID,
  MENS_PULLOVER_ID,
  WOMENS_DRESS_TABLE,
  womensDressEngine,
  WOMENS_JACKET_ID,
} from "../engines";
import type { GarmentInput } from "../framework";
import { garmentEngines } from "../registry";
import { startDressYardstick } from "./dress-yardstick";
import { startJacketYardstick } from "./jacket-yardstick";
import { startKidsYardstick } from "./kids-yardstick";
import { startPulloverYardstick } from "./pullover-yardstick";
import { startWomensJacketYardstick } from "./womens-jacket-yardstick";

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
const kidsJacket = startKidsYardstick("jacket");
await kidsJacket.check();
const kidsPullover = startKidsYardstick("pullover");
await kidsPullover.check();
const womensJacket = startWomensJacketYardstick();
await womensJacket.check();
const womensDress = startDressYardstick(WOMENS_DRESS_TABLE, womensDressEngine);
await womensDress.check();
const girlsDress = startDressYardstick(GIRLS_DRESS_TABLE, girlsDressEngine);
await girlsDress.check();
const YARDSTICKS: Readonly<Record<string, Yardstick>> = {
  [MENS_JACKET_ID]: { name: "C++ geometry and profiles", time: jacket.time },
  [MENS_PULLOVER_ID]: { name: "C++ geometry and profiles", time: pullover.time },
  [KIDS_JACKET_ID]: { name: "C++ geometry and profiles", time: kidsJacket.time },
  [KIDS_PULLOVER_ID]: { name: "C++ geometry and profiles", time: kidsPullover.time },
  [WOMENS_JACKET_ID]: { name: "C++ geometry and profiles", time: womensJacket.time },
  [WOMENS_DRESS_TABLE.id]: { name: "C++ outline and rasteriser", time: womensDress.time },
  [GIRLS_DRESS_TABLE.id]: { name: "C++ outline and rasteriser", time: girlsDress.time },
};

/** Choices the largest size is timed with: the fullest draft each engine makes. */
const FULLEST: Readonly<Record<string, Omit<GarmentInput, "size">>> = {
  [WOMENS_JACKET_ID]: { cup: "D" },
  [WOMENS_DRESS_TABLE.id]: { cup: "D", dressRevision: 2 },
  [GIRLS_DRESS_TABLE.id]: { dressRevision: 2 },
};

for (const engine of garmentEngines) {
  const size = engine.sizes[engine.sizes.length - 1];
  const { stitchesPer4in, rowsPer4in } = engine.defaultGauge;
  const fullest = FULLEST[engine.id] ?? {};
  const largest = { size, ...fullest };
  const [refusal] = engine.validate(largest).errors;
  if (refusal) {
    console.log(`${engine.id} ${size}: not timed, refused with ${refusal.code}`);
    continue;
  }
  // The first measurement whose nudges validate (a nudge may cross an edge the engine refuses), probed
  // halfway between the timed values so that no timed input is in a cache before it is timed.
  const nudged =
    ([field, value]: [string, number], offset: number) =>
    (run: number): GarmentInput => ({ ...largest, measurements: { [field]: value + (run + offset) / 1024 } });
  const measurements = Object.entries(engine.prefill(size));
  const validates = (entry: [string, number]) =>
    Array.from({ length: RUNS }, (_, run) => nudged(entry, 0.5)(run)).every(
      (input) => engine.validate(input).errors.length === 0,
    );
  const [field, value] = measurements.find(validates) ?? measurements[0];
  const fresh = nudged([field, value], 1);
  const choices = Object.entries(fullest).map(([key, choice]) => `, ${key} ${String(choice)}`);
  const at = `${size}${choices.join("")} at ${stitchesPer4in} × ${rowsPer4in}`;
  const names = {
    validate: `validate ${engine.id} ${size}${choices.join("")}, cache miss`,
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
kidsJacket.close();
kidsPullover.close();
womensJacket.close();
womensDress.close();
girlsDress.close();
