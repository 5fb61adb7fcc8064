// Times the drafting of the zip hoodie at 5X with the most letters each of
// its four areas takes (chest, hood front, hood back, sleeve): validation on
// a first sight of an input and on the same input again (the hoodie keeps no
// cache, so the two should agree), and the whole garment drafted as worn
// with its charts, the pattern maker's slowest garment. The yardstick is the
// block, the back, front and sleeve rows and the letter layout in C++
// (hoodie-yardstick.ts), compared with ours cell by cell first; the two run
// in turn. Targets are the registry's: validation under 5 ms, drafting under
// 150 ms. Run through bench/garments/hoodie.
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { draftGarmentAsWorn } from "../draft";
import { hoodieEngine } from "../engines";
import { largestLetters } from "../engines/zip-hood-hoodie/testing/largest";
import type { GarmentInput } from "../framework";
import { startHoodieYardstick } from "./hoodie-yardstick";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const VALIDATE_TARGET_MS = 5;
const DRAFT_TARGET_MS = 150;

const yardstick = startHoodieYardstick();
await yardstick.check();

const lettered = largestLetters("5X");
const fresh = (run: number): GarmentInput => ({
  ...lettered,
  measurements: { chest: hoodieEngine.prefill("5X").chest + (run + 1) / 1024 },
});
for (let run = 0; run < RUNS; run++) {
  const [error] = hoodieEngine.validate(fresh(run)).errors;
  if (error) throw new Error(`5X with letters fails with ${error.code}`);
}
const letters = draftGarmentAsWorn(hoodieEngine, lettered).draft.pieces.filter((piece) =>
  piece.id.startsWith("hoodie_letter_"),
);
console.log(`5X letters: ${JSON.stringify(lettered)} (${letters.length} patches)`);

const names = {
  miss: "validate zip-hood-hoodie 5X with letters, new input",
  hit: "validate zip-hood-hoodie 5X with letters, same input again",
  draft: "draftGarmentAsWorn zip-hood-hoodie 5X with letters at 14 × 16",
  yardstick: "C++ block, rows and letters zip-hood-hoodie 5X",
};
const times: Record<string, number[]> = {};
const record = (name: string, ms: number) => (times[name] ??= []).push(ms);
for (let run = 0; run < RUNS; run++) {
  const input = fresh(run);
  record(names.miss, await timeMs(() => hoodieEngine.validate(input)));
  record(names.hit, await timeMs(() => hoodieEngine.validate(input)));
  record(names.yardstick, await yardstick.time(input));
  record(names.draft, await timeMs(() => draftGarmentAsWorn(hoodieEngine, input)));
}
yardstick.close();

const median: Record<string, number> = {};
for (const [name, values] of Object.entries(times)) median[name] = summary(name, "ms", values, 3);
console.log(
  `${names.miss} vs target ${VALIDATE_TARGET_MS} ms: ${(median[names.miss] / VALIDATE_TARGET_MS).toFixed(2)}`,
);
console.log(`${names.draft} vs target ${DRAFT_TARGET_MS} ms: ${(median[names.draft] / DRAFT_TARGET_MS).toFixed(2)}`);
vsYardstick(names.miss, median[names.miss], median[names.yardstick]);
vsYardstick(names.draft, median[names.draft], median[names.yardstick]);
