// Times the written pattern of the pieces made in a way of their own: the
// largest beanie's and earflap hat's rounds, flap and edging in their hat
// wording, and the largest women's varsity jacket's left front (cup D) with
// its bust passes, against the plain row writer over the same grids and
// marks without the garment block (a hat is refused outside its own
// wording, so the plain writer is the yardstick; the fronts go through the
// same entry in the standard wording), each followed by its
// plain-text document. The rows' runs of the two are compared before
// anything is timed (a pass the plain writer reads the other way holds the
// same runs backwards), and the two are timed in turn, run for run. Run
// through bench/instructions.
import { isDeepStrictEqual } from "node:util";
import { GARMENT_PIECE_KEY, noStitchOf, type Pattern } from "../document";
import { beanieEngine, draftGarmentAsWorn, earflapEngine, womensJacketEngine } from "../garments";
import { generateInstructions, generateRows, instructionsText, type ColorRun } from "../instructions";
import { summary, vsYardstick } from "./summary";

const RUNS = Number(process.env.BENCH_RUNS ?? 21);
// The largest head size every hat offers, and the largest women's size.
const HAT_SIZE = "XL";
const JACKET_SIZE = "4X";

const hats: Pattern[] = [beanieEngine, earflapEngine]
  .flatMap((engine) => draftGarmentAsWorn(engine, { size: HAT_SIZE }).patterns.pieces)
  .map(({ pattern }) => pattern)
  .filter((pattern) => generateInstructions(pattern).rows.every((row) => row.crochet));
const front = draftGarmentAsWorn(womensJacketEngine, { size: JACKET_SIZE, cup: "D" }).patterns.pieces.find(
  ({ pattern }) => (pattern.extensions[GARMENT_PIECE_KEY] as { pieceId?: string }).pieceId === "front_left",
);
if (!front?.bust) throw new Error(`the women's varsity jacket ${JACKET_SIZE} has no left front with bust passes`);
const fronts = [front.pattern, front.bust.pattern];
const pieces = [...hats, ...fronts];

const ourWording = () =>
  pieces.map((pattern) => {
    const result = generateInstructions(pattern);
    return { result, text: instructionsText(result) };
  });
/** A hat through the plain row writer with its marks; a front through the same entry in the standard wording. */
const plainRows = () =>
  pieces.map((pattern, i) => {
    const mask = noStitchOf(pattern)?.mask;
    const grid = { cols: pattern.grid.cols, rows: pattern.grid.rows, cells: pattern.cells };
    const result =
      i < hats.length
        ? generateRows(grid, pattern.palette, pattern.instructions, mask ? { noStitch: { mask } } : {})
        : generateInstructions(pattern, { mode: "standard" });
    return { result, text: instructionsText(result) };
  });

const ours = ourWording();
const plain = plainRows();
const sameRuns = (a: readonly ColorRun[], b: readonly ColorRun[]) =>
  isDeepStrictEqual(a, b) || isDeepStrictEqual(a, [...b].reverse());
ours.forEach((piece, i) => {
  const theirs = plain[i].result.rows;
  if (
    piece.result.rows.length !== theirs.length ||
    !piece.result.rows.every((row, r) => sameRuns(row.runs, theirs[r].runs))
  )
    throw new Error(`piece ${i + 1}: the construction's rows do not hold the plain writer's runs`);
  if (!/Make a magic ring|marked|bust/.test(piece.text))
    throw new Error(`piece ${i + 1}: the construction's wording does not say how it is made`);
});
const rows = ours.reduce((total, piece) => total + piece.result.rows.length, 0);

const ourTimes: number[] = [];
const plainTimes: number[] = [];
// Runs before 0 warm the JIT up and are not counted.
for (let run = -3; run < RUNS; run++) {
  let t = performance.now();
  ourWording();
  const a = performance.now() - t;
  t = performance.now();
  plainRows();
  const b = performance.now() - t;
  if (run < 0) continue;
  ourTimes.push(a);
  plainTimes.push(b);
}
const what = `hats ${HAT_SIZE} and women's varsity front ${JACKET_SIZE} with bust passes (${pieces.length} pieces, ${rows} rows)`;
const name = `${what} construction wording`;
const worded = summary(name, "ms", ourTimes, 2);
const asRows = summary(`${what} plain row writer`, "ms", plainTimes, 2);
vsYardstick(`${name} (target under 2, and under 50 ms a piece)`, worded, asRows);
