// Writes a women's varsity jacket's left front with bust short rows (cup C)
// and its bust companion chart, made by hand, for the garment
// constructions' end-to-end test:
//   npx tsx e2e/garment-bust-fixtures.ts <folder>
// "Bust front" is a front of 30 stitches and 40 rows, drawn legacy (first
// row at the bottom), whose row 24 holds the bust passes after a lead of 4
// stitches; "Bust passes" is its companion chart of the five passes (20,
// 16, 12, 16 and 20 stitches), pass 1 at the bottom, each drawn over its
// stitches of the row and the rest marked no stitch. Both are painted in
// the boot fixtures' four diagonal bands.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { createPattern, GARMENT_PIECE_KEY, NoStitchMask, serializeChart, writeNoStitch, type Gauge } from "../document";
import { bandKey, bandPalette } from "./support/band-palette";

const GAUGE: Gauge = { stitchesPer4in: 14, rowsPer4in: 16, cellStitches: 1, cellRows: 1 };
const WIDTH = 30;
const LEAD = 4;
const PASSES = [20, 16, 12, 16, 20];

/** The passes' stitches in the row: each turns where the one before it ended, the first left to right. */
function detour() {
  let end = LEAD;
  return PASSES.map((n, i) => {
    const forward = i % 2 === 0;
    const interval = forward ? [end, end + n] : [end - n, end];
    end = forward ? interval[1] : interval[0];
    return { interval, direction: forward ? "leftToRight" : "rightToLeft" };
  });
}

const bustShaping = {
  cup: "C",
  rowsAfter: 23,
  shortRows: PASSES.length,
  detour: detour(),
  leadStitches: LEAD,
  tailStitches: WIDTH - LEAD - PASSES[0],
  frontWidthStitches: WIDTH,
  levels: 2,
  extraStitches: 0,
};

async function chartBytes(name: string, rows: number, marked: (row: number, col: number) => boolean, bust: boolean) {
  const pattern = createPattern({
    craft: "graphghan",
    cols: WIDTH,
    rows,
    gauge: GAUGE,
    palette: bandPalette(),
    id: `e2e-${name}`,
    title: name,
    now: new Date(0),
  });
  const mask = new Uint8Array(WIDTH * rows);
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < WIDTH; col++) {
      const at = row * WIDTH + col;
      if (marked(row, col)) mask[at] = 1;
      else pattern.cells[at] = bandKey(row, col);
    }
  }
  if (mask.some(Boolean)) writeNoStitch(pattern, new NoStitchMask(WIDTH, rows, mask));
  const record = {
    version: 1,
    garmentId: "womens-varsity-jacket",
    size: "M",
    pieceId: bust ? "front_left_bust" : "front_left",
    qty: 1,
    worked: "bottomUp",
    sectionByColumn: Array(WIDTH).fill("body"),
    keyOfSection: { body: 1 },
    notches: [],
    zones: {},
    bustShaping,
    pieceName: name,
    input: { size: "M" },
    ...(bust ? { plainRows: true } : {}),
  };
  const instructions = { ...pattern.instructions, colorNaming: "names" as const, rowStitch: "sc" as const };
  const chart = { ...pattern, instructions, extensions: { ...pattern.extensions, [GARMENT_PIECE_KEY]: record } };
  return (await serializeChart({ pattern: chart })).bytes;
}

const [folder] = process.argv.slice(2);
const spans = detour().map((pass) => pass.interval);
writeFileSync(join(folder, "Bust front.marrowlace"), await chartBytes("Bust front", 40, () => false, false));
// Pass 1 is the bottom row of the companion chart.
const outside = (row: number, col: number) => {
  const [from, to] = spans[PASSES.length - 1 - row];
  return col < from || col >= to;
};
writeFileSync(join(folder, "Bust passes.marrowlace"), await chartBytes("Bust passes", PASSES.length, outside, true));
