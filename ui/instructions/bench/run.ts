// Times every row writer on a 300 × 300 chart of 40 colours, every row
// verified against the chart, and a bare run-length encoding of the same
// cells as the yardstick; then the spoken form of every row of a 200 × 200
// tapestry chart, against the printed line of every row; then the rows of a
// 1,000-row band of 12 stitches drawn as worn, against the same band drawn
// legacy. Run through bench/instructions.
import { isDeepStrictEqual } from "node:util";
import type { Craft } from "../../base/vocabulary";
import { constructionForWorked, defaultInstructions, type CellGrid, type PaletteEntry } from "../../document";
import { generateC2C } from "../c2c/generate";
import { generateBeadLoom, generateBrick, generatePeyote } from "../crafts/beads";
import { generateKnit } from "../crafts/knit";
import { generateWeaving } from "../crafts/weaving";
import { generateFilet } from "../crochet/filet";
import { generateGranny } from "../crochet/granny";
import { generateRows } from "../crochet/rows";
import { generateSideToSide } from "../crochet/side-to-side";
import { generateTunisian } from "../crochet/tunisian";
import { unfoldWorkedRows } from "../garment/orientation";
import { generateInstructions } from "../generate/entry";
import { rowLineHelpers } from "../lines/row-line";
import type { InstructionResult } from "../model/types";
import { writeShapedPieces } from "../shaped/write";
import { speakRow, spokenUtterances } from "../spoken/speak";
import { garmentBand, paletteOf, type BandKey } from "../testing/fixtures";
import { enWording } from "../wording/en-wording";
import { summary, vsYardstick } from "../../bench-support/summary";

const SIDE = 300;
const SPOKEN_SIDE = 200;
const COLORS = 40;
const RUNS = Number(process.env.BENCH_RUNS ?? 21);

/** Patches of colour a few cells across, with some speckle, like a converted picture. */
function benchGrid(side = SIDE): CellGrid {
  const cells = new Uint16Array(side * side);
  let seed = 12345;
  for (let row = 0; row < side; row++) {
    for (let col = 0; col < side; col++) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      const patch = Math.floor(col / 6) * 7 + Math.floor(row / 4) * 13;
      cells[row * side + col] = (((seed >>> 16) % 10 === 0 ? seed >>> 8 : patch) % COLORS) + 1;
    }
  }
  return { cols: side, rows: side, cells };
}

/** A neckline and a buttonhole marked out of the chart, so the shaped writer has pieces, a division and a gap. */
function benchMask(): Uint8Array {
  const mask = new Uint8Array(SIDE * SIDE);
  for (let row = 0; row < 40; row++) for (let col = 120 + row; col < 180 - row; col++) mask[row * SIDE + col] = 1;
  mask[150 * SIDE + 150] = 1;
  return mask;
}

/** The yardstick: run counts of every chart row, nothing else. */
function bareRowRuns(grid: CellGrid): number {
  let runs = 0;
  for (let row = 0; row < grid.rows; row++) {
    let previous = -1;
    for (let col = 0; col < grid.cols; col++) {
      const key = grid.cells[row * grid.cols + col];
      if (key !== previous) runs++;
      previous = key;
    }
  }
  return runs;
}

const grid = benchGrid();
const palette = paletteOf(COLORS);
const settings = (craft: Craft) => defaultInstructions(craft);
const mask = benchMask();
const shapedGrid = { ...grid, cells: grid.cells.map((key, i) => (mask[i] ? 0 : key)) };

type Writer = (g: CellGrid, p: readonly PaletteEntry[]) => InstructionResult | { rows: readonly unknown[] };
const WRITERS: [string, Writer][] = [
  ["c2c", (g, p) => generateC2C(g, p, settings("c2c"))],
  ["graphghan rows", (g, p) => generateRows(g, p, settings("graphghan"))],
  ["tapestry rows", (g, p) => generateRows(g, p, settings("tapestry"), { craft: "tapestry" })],
  ["side to side", (g, p) => generateSideToSide(g, p, { ...settings("graphghan"), workDirection: "sideToSide" })],
  ["filet", (g, p) => generateFilet(g, p, settings("filet"))],
  ["tunisian", (g, p) => generateTunisian(g, p, settings("tunisian"))],
  ["granny squares", (g, p) => generateGranny(g, p, settings("grannyPixel"))],
  ["stranded knitting", (g, p) => generateKnit(g, p, settings("knitStranded"))],
  ["intarsia knitting", (g, p) => generateKnit(g, p, settings("knitIntarsia"), { craft: "knitIntarsia" })],
  ["bead loom", (g, p) => generateBeadLoom(g, p, settings("beadLoom"))],
  ["peyote", (g, p) => generatePeyote(g, p, settings("beadPeyote"))],
  ["brick stitch", (g, p) => generateBrick(g, p, settings("beadBrick"))],
  ["weaving", (g, p) => generateWeaving(g, p, settings("weaving"))],
  [
    "shaped rows (neckline, buttonhole)",
    (_g, p) => generateRows(shapedGrid, p, settings("graphghan"), { noStitch: { mask } }),
  ],
  [
    "shaped pieces alone",
    () =>
      writeShapedPieces({
        grid: shapedGrid,
        noStitch: { mask },
        fromBottom: true,
        cellStitches: 1,
        cellRows: 1,
        shape: (n) => ({ direction: n % 2 ? "rightToLeft" : "leftToRight" }),
        turningChain: 1,
        wording: enWording(),
      }),
  ],
];

const yardstick: number[] = [];
for (let run = -3; run < RUNS; run++) {
  const t = performance.now();
  bareRowRuns(grid);
  if (run >= 0) yardstick.push(performance.now() - t);
}
const bare = summary(`bare row run-length encoding ${SIDE}x${SIDE}`, "ms", yardstick, 2);

for (const [name, write] of WRITERS) {
  const times: number[] = [];
  const rates: number[] = [];
  let rowCount = 0;
  // Runs before 0 warm the JIT up and are not counted.
  for (let run = -3; run < RUNS; run++) {
    const t = performance.now();
    const result = write(grid, palette);
    const elapsed = performance.now() - t;
    rowCount = result.rows.length;
    if (rowCount === 0 || !(result.rows as readonly { verified?: boolean }[]).every((row) => row.verified)) {
      throw new Error(`${name}: the writer returned no rows or an unverified row`);
    }
    if (run < 0) continue;
    times.push(elapsed);
    rates.push(rowCount / (elapsed / 1000));
  }
  const median = summary(`${name} ${SIDE}x${SIDE}, ${COLORS} colors, verified (${rowCount} rows)`, "ms", times, 2);
  summary(`${name} rows per second`, "rows/s", rates, 0);
  console.log(`${name} vs bare row run-length encoding: ${(median / bare).toFixed(2)}`);
}

/** Milliseconds of each counted run of `work`, after three runs that warm the JIT up. */
function timed(work: () => void): number[] {
  const times: number[] = [];
  for (let run = -3; run < RUNS; run++) {
    const t = performance.now();
    work();
    if (run >= 0) times.push(performance.now() - t);
  }
  return times;
}

const tapestry = generateRows(benchGrid(SPOKEN_SIDE), palette, settings("tapestry"), { craft: "tapestry" });
let phrases = 0;
const spokenTimes = timed(() => {
  phrases = 0;
  for (const row of tapestry.rows) phrases += spokenUtterances(speakRow(tapestry, row)).length;
});
let printedLines = 0;
const printedTimes = timed(() => {
  const helpers = rowLineHelpers(tapestry, undefined);
  printedLines = tapestry.rows.map((row) => helpers.line(row)).length;
});
const spokenName = `spoken rows tapestry ${SPOKEN_SIDE}x${SPOKEN_SIDE}`;
const spoken = summary(`${spokenName} (${tapestry.rows.length} rows, ${phrases} phrases)`, "ms", spokenTimes, 2);
const printed = summary(
  `printed rows tapestry ${SPOKEN_SIDE}x${SPOKEN_SIDE} (${printedLines} lines)`,
  "ms",
  printedTimes,
  2,
);
console.log(`${spokenName} vs printed rows: ${(spoken / printed).toFixed(2)}`);

// A band worked sideways: drawn as worn it is written on a worked copy and
// mapped back; drawn legacy the same writer reads it as it is. Both give the
// same rows once the band's are unfolded; the runs alternate so that every
// row is one to four runs long. The two are timed in turn, run for run.
const BAND_ROWS = 1000;
const BAND_STITCHES = 12;
const bandKey: BandKey = (row, stitch) => 1 + (Math.floor((row + stitch) / 5) % 3);
const asWorn = garmentBand(BAND_STITCHES, BAND_ROWS, bandKey, constructionForWorked("sideways"));
const legacy = garmentBand(BAND_STITCHES, BAND_ROWS, bandKey);
const asWornRows = unfoldWorkedRows(generateInstructions(asWorn)).rows;
const legacyRows = generateInstructions(legacy).rows;
if (asWornRows.length !== BAND_ROWS || !isDeepStrictEqual(asWornRows, legacyRows)) {
  throw new Error("the band drawn as worn is not written as the band drawn legacy");
}
const asWornTimes: number[] = [];
const legacyTimes: number[] = [];
for (let run = -3; run < RUNS; run++) {
  let t = performance.now();
  generateInstructions(asWorn);
  const a = performance.now() - t;
  t = performance.now();
  generateInstructions(legacy);
  const b = performance.now() - t;
  if (run < 0) continue;
  asWornTimes.push(a);
  legacyTimes.push(b);
}
const bandName = `band drawn as worn ${BAND_STITCHES}x${BAND_ROWS} (${BAND_ROWS} rows)`;
const worn = summary(bandName, "ms", asWornTimes, 2);
const drawnLegacy = summary(
  `band drawn legacy ${BAND_STITCHES}x${BAND_ROWS} (${BAND_ROWS} rows)`,
  "ms",
  legacyTimes,
  2,
);
vsYardstick(`${bandName} (target at most 1.5)`, worn, drawnLegacy);
