// Times a full-chart fill of a 2000 × 2000 chart through the chart document
// and its undo, and the memory the document holds for it. Run through
// bench/document (node with --expose-gc, so memory is measured after a full
// collection).
import { floodFillCells } from "../cells/flood-fill";
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { createPattern } from "../pattern/create";
import type { PaletteKey } from "../pattern/types";
import { summary } from "../../bench-support/summary";

const SIDE = 2000;
const RUNS = Number(process.env.BENCH_RUNS ?? 7);
const MiB = 1024 * 1024;

const gc = (globalThis as { gc?: () => void }).gc;
if (!gc) throw new Error("Run with node --expose-gc (bench/document does).");

function heldBytes(): number {
  gc!();
  gc!();
  const usage = process.memoryUsage();
  return usage.heapUsed + usage.arrayBuffers;
}

const fills: number[] = [];
const undos: number[] = [];
const held: number[] = [];
const yardstick: number[] = [];

// Run -1 warms the JIT up and is not counted.
for (let run = -1; run < RUNS; run++) {
  const keep = <T>(list: T[], value: T) => run >= 0 && list.push(value);
  const pattern = createPattern({ craft: "c2c", cols: SIDE, rows: SIDE, id: "bench", now: new Date(0) });
  const doc = new ChartDocument(pattern);
  const before = heldBytes();

  let t = performance.now();
  const region = floodFillCells(pattern.cells, SIDE, SIDE, 0, 0);
  doc.execute(setCells(region, 1 as PaletteKey));
  keep(fills, performance.now() - t);
  if (pattern.cells[SIDE * SIDE - 1] !== 1) throw new Error("the fill did not reach the last cell");

  keep(held, (heldBytes() - before) / MiB);

  t = performance.now();
  doc.undo();
  keep(undos, performance.now() - t);
  if (pattern.cells[0] !== 0) throw new Error("undo did not clear the chart");

  // The yardstick: the same flood fill written straight into a bare array.
  const plain = new Uint16Array(SIDE * SIDE);
  t = performance.now();
  for (const i of floodFillCells(plain, SIDE, SIDE, 0, 0)) plain[i] = 1;
  keep(yardstick, performance.now() - t);
}

const fill = summary("document full-chart fill 2000x2000", "ms", fills);
summary("document undo of full-chart fill 2000x2000", "ms", undos);
const memory = summary("document memory held after full-chart fill 2000x2000", "MiB", held);
const bare = summary("bare-array flood fill 2000x2000", "ms", yardstick);
console.log(`document full-chart fill vs bare-array flood fill: ${(fill / bare).toFixed(2)}`);
console.log(
  `document memory held vs chart cells (${((SIDE * SIDE * 2) / MiB).toFixed(1)} MiB): ${(memory / ((SIDE * SIDE * 2) / MiB)).toFixed(2)}`,
);
