// Times the written pattern of every piece of the men's varsity jacket in
// size 5X in its garment wording against the same pieces written as runs,
// both through the one entry the program calls (rows generated, then the
// plain-text document). The two give the same verified rows; that is
// checked before anything is timed, and the two are timed in turn, run for
// run. Run through bench/instructions, after the writers' bench.
import { isDeepStrictEqual } from "node:util";
import { draftGarmentAsWorn, mensJacketEngine } from "../garments";
import { generateInstructions, instructionsText } from "../instructions";
import { summary, vsYardstick } from "./summary";

const RUNS = Number(process.env.BENCH_RUNS ?? 21);
const SIZE = "5X";

const pieces = draftGarmentAsWorn(mensJacketEngine, { size: SIZE }).patterns.pieces.map(({ pattern }) => pattern);

/** Every piece's rows and document in one wording mode. */
const written = (mode: "garment" | "standard") =>
  pieces.map((pattern) => {
    const result = generateInstructions(pattern, { mode });
    return { result, text: instructionsText(result) };
  });

const garment = written("garment");
const standard = written("standard");
garment.forEach((piece, i) => {
  const runs = standard[i];
  if (!piece.result.header.garment || runs.result.header.garment)
    throw new Error(`piece ${i + 1}: the two modes do not word the piece as asked`);
  if (!isDeepStrictEqual(piece.result.rows, runs.result.rows))
    throw new Error(`piece ${i + 1}: the garment wording is not written from the same rows as the runs`);
  if (!piece.text.includes("Row 1 (RS): Sc in 2nd ch from hook and in each ch across"))
    throw new Error(`piece ${i + 1}: the garment wording does not start on its foundation chain`);
});
const rows = garment.reduce((total, piece) => total + piece.result.rows.length, 0);

const garmentTimes: number[] = [];
const standardTimes: number[] = [];
// Runs before 0 warm the JIT up and are not counted.
for (let run = -3; run < RUNS; run++) {
  let t = performance.now();
  written("garment");
  const a = performance.now() - t;
  t = performance.now();
  written("standard");
  const b = performance.now() - t;
  if (run < 0) continue;
  garmentTimes.push(a);
  standardTimes.push(b);
}
const name = `varsity jacket ${SIZE} garment wording (${pieces.length} pieces, ${rows} rows)`;
const worded = summary(name, "ms", garmentTimes, 2);
const asRuns = summary(
  `varsity jacket ${SIZE} standard wording (${pieces.length} pieces, ${rows} rows)`,
  "ms",
  standardTimes,
  2,
);
vsYardstick(`${name} (target at most 1.5, and under 200 ms)`, worded, asRuns);
