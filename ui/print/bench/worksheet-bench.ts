// A design of two pieces sized through a worksheet, run through
// bench/print-sizes: buildWorksheetSizes of every size of the women's body
// table for a 150 x 200 tapestry chart whose two layers are its pieces
// (target: under 3 s), beside generateInstructions of the made charts
// alone, the floor of that work (our own floor, not an outside yardstick).
// Before timing, every size must be kept and the floor's rows must be the
// rows each piece keeps. Runs alternate, building then the floor.
// BENCH_RUNS sets the runs (default 11).
import { addLayer, ChartDocument, setCells } from "../../document";
import { chart, key } from "../../document/testing/fixtures";
import { generateInstructions } from "../../instructions";
import { sameStable } from "../garment/stable-form";
import { timeAgainstFloor } from "./floor-timing";
import { buildWorksheetSizes, splitLayerPieces, worksheetTables } from "../sizes/worksheet";

const RUNS = Number(process.env.BENCH_RUNS ?? 11);
const TARGET_MS = 3000;
const [COLS, ROWS] = [150, 200];

const doc = new ChartDocument({
  ...chart({ cols: COLS, rows: ROWS, colors: 3, craft: "tapestry" }),
  gauge: { stitchesPer4in: 16, rowsPer4in: 20, cellStitches: 1, cellRows: 1 },
});
const block = (col: number, row: number, width: number, height: number) =>
  Array.from({ length: width * height }, (_, i) => (row + Math.floor(i / width)) * COLS + col + (i % width));
doc.execute(setCells(block(0, 0, 75, ROWS), key(1)));
doc.execute(setCells(block(25, 60, 25, 30), key(2)));
doc.execute(addLayer());
doc.execute(setCells(block(80, 0, 70, ROWS), key(3)));
doc.execute(setCells(block(100, 150, 30, 20), key(1)));
const pieces = splitLayerPieces(doc.pattern, true);
if (pieces.length !== 2) throw new Error(`${pieces.length} pieces instead of two`);

const women = worksheetTables(pieces[0], []).find((table) => table.id === "women");
if (!women) throw new Error("No women's table for the design");
const worksheet = { version: 1, table: women, currentSize: women.sizes[0].id, backgrounds: { "0": 1, "1": 3 } };
const ids = women.sizes.map((size) => size.id);
const build = () => buildWorksheetSizes(pieces, worksheet, ids);
const made = build();
if (made.sizes.length !== ids.length) throw new Error(`Sizes left out: ${made.excluded.map((i) => i.code).join(", ")}`);
const charts = made.sizes.flatMap((size) => size.pieces);
const floor = () => charts.map((piece) => generateInstructions(piece.pattern));
floor().forEach((result, i) => {
  if (!sameStable(result.rows, charts[i].instructions.rows))
    throw new Error(`${charts[i].label}: the rows written alone differ`);
});

const cells = charts.reduce((sum, piece) => sum + piece.pattern.cells.length, 0);
const label = `buildWorksheetSizes, 150 x 200 design of two pieces in ${ids.length} women's sizes (${cells} cells)`;
timeAgainstFloor({
  label,
  floorLabel: `generateInstructions of the ${charts.length} made charts (the floor)`,
  work: build,
  floor,
  runs: RUNS,
  targetMs: TARGET_MS,
});
