// Times the share snapshot of a 1,000 × 1,000 crochet chart of 20 colours
// (rows written, worded, checked and hashed, cells encoded) against writing
// and wording its rows alone, the yardstick; then prints the JSON body's
// size against the 450,000 bytes the service takes by default. Run through
// bench/share.
import { performance } from "node:perf_hooks";
import { createPattern, type PaletteEntry, type PaletteKey, type Pattern } from "../../document";
import { generateInstructions, rowLineHelpers } from "../../instructions";
import { summary, vsYardstick } from "../../bench-support/summary";
import { shareRowHashes } from "../snapshot/row-hash";
import { shareSnapshotFor } from "../snapshot/build";

const SIDE = 1000;
const COLORS = 20;
const DEFAULT_BODY_BYTES = 450_000;
const RUNS = Number(process.env.BENCH_RUNS ?? 7);

/** Patches of colour a few cells across with some speckle, like a converted picture. */
function benchChart(): Pattern {
  const palette: PaletteEntry[] = Array.from({ length: COLORS }, (_, i) => ({
    key: (i + 1) as PaletteKey,
    name: `Colour ${i + 1}`,
    abbrev: String.fromCharCode(65 + i),
    rgb: { r: (i * 37) % 256, g: (i * 91) % 256, b: (i * 53) % 256 },
    symbolId: "",
    order: i,
  }));
  const pattern = createPattern({ craft: "graphghan", cols: SIDE, rows: SIDE, id: "bench-chart", palette });
  let seed = 12345;
  for (let row = 0; row < SIDE; row++) {
    for (let col = 0; col < SIDE; col++) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      const patch = Math.floor(col / 12) * 7 + Math.floor(row / 8) * 13;
      pattern.cells[row * SIDE + col] = (((seed >>> 16) % 40 === 0 ? seed >>> 8 : patch) % COLORS) + 1;
    }
  }
  return pattern;
}

/** Each run times both, one after the other, so that both meet the same moments of a busy machine. */
function timedSideBySide(ours: () => void, yardstick: () => void): [number[], number[]] {
  ours();
  yardstick();
  const times: [number[], number[]] = [[], []];
  for (let run = 0; run < RUNS; run++) {
    [ours, yardstick].forEach((work, which) => {
      const start = performance.now();
      work();
      times[which].push(performance.now() - start);
    });
  }
  return times;
}

const chart = benchChart();
let body = "";
const [ourTimes, yardstickTimes] = timedSideBySide(
  () => {
    const built = shareSnapshotFor(chart, { title: "Bench" });
    shareRowHashes(built);
    body = JSON.stringify({ clientPatternId: chart.id, purpose: "test", snapshot: built });
  },
  () => {
    const result = generateInstructions(chart);
    const helpers = rowLineHelpers(result, undefined);
    for (const row of result.rows) helpers.line(row);
  },
);
const snapshot = summary("share snapshot 1000x1000", "ms", ourTimes);
const rowsAlone = summary("rows written 1000x1000", "ms", yardstickTimes);
vsYardstick("share snapshot 1000x1000", snapshot, rowsAlone);
const bytes = new TextEncoder().encode(body).length;
console.log(`share body 1000x1000: ${bytes} bytes`);
vsYardstick("share body 1000x1000", bytes, DEFAULT_BODY_BYTES);
