// Times corner-to-corner rows of a 300 × 300 chart of 40 colours, every row
// verified against the chart, and a bare diagonal run-length encoding of the
// same cells as the yardstick. Run through bench/instructions.
import { defaultInstructions, type CellGrid } from "../../document";
import { generateC2C } from "../c2c/generate";
import { paletteOf } from "../testing/fixtures";
import { summary } from "../../bench-support/summary";

const SIDE = 300;
const COLORS = 40;
const RUNS = Number(process.env.BENCH_RUNS ?? 21);

/** Patches of colour a few cells across, with some speckle, like a converted picture. */
function benchGrid(): CellGrid {
  const cells = new Uint16Array(SIDE * SIDE);
  let seed = 12345;
  for (let row = 0; row < SIDE; row++) {
    for (let col = 0; col < SIDE; col++) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      const patch = Math.floor(col / 6) * 7 + Math.floor(row / 4) * 13;
      cells[row * SIDE + col] = ((seed >>> 16) % 10 === 0 ? seed >>> 8 : patch) % COLORS + 1;
    }
  }
  return { cols: SIDE, rows: SIDE, cells };
}

/** The yardstick: run counts of every diagonal, nothing else. */
function bareDiagonalRuns(grid: CellGrid): number {
  let runs = 0;
  for (let d = 0; d < grid.rows + grid.cols - 1; d++) {
    let previous = -1;
    for (let i = Math.max(0, d - grid.cols + 1); i <= Math.min(d, grid.rows - 1); i++) {
      const key = grid.cells[(grid.rows - 1 - i) * grid.cols + (grid.cols - 1 - (d - i))];
      if (key !== previous) runs++;
      previous = key;
    }
  }
  return runs;
}


const grid = benchGrid();
const palette = paletteOf(COLORS);
const settings = defaultInstructions("c2c");
const times: number[] = [];
const rates: number[] = [];
const yardstick: number[] = [];
let expectedRuns = 0;

// Runs before 0 warm the JIT up and are not counted.
for (let run = -3; run < RUNS; run++) {
  let t = performance.now();
  const result = generateC2C(grid, palette, settings);
  const elapsed = performance.now() - t;
  if (result.rows.length !== 2 * SIDE - 1 || !result.rows.every((row) => row.verified && row.total === row.expectedTotal)) {
    throw new Error("the writer returned an incomplete or unverified result");
  }
  const runCount = result.rows.reduce((sum, row) => sum + row.runs.length, 0);

  t = performance.now();
  const bareRuns = bareDiagonalRuns(grid);
  const bare = performance.now() - t;
  if (bareRuns !== runCount) throw new Error(`run counts differ: ${runCount} written, ${bareRuns} counted`);
  expectedRuns = runCount;
  if (run < 0) continue;
  times.push(elapsed);
  rates.push(result.rows.length / (elapsed / 1000));
  yardstick.push(bare);
}

const name = `c2c rows ${SIDE}x${SIDE}, ${COLORS} colors, verified (${2 * SIDE - 1} rows, ${expectedRuns} runs)`;
const written = summary(name, "ms", times, 2);
summary("c2c rows per second", "rows/s", rates, 0);
const bare = summary(`bare diagonal run-length encoding ${SIDE}x${SIDE}`, "ms", yardstick, 2);
console.log(`c2c rows vs bare diagonal run-length encoding: ${(written / bare).toFixed(2)}`);
