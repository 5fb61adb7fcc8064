// Writes a cross-stitch chart file of another program for the import's
// end-to-end test:   npx tsx e2e/chart-import-fixtures.ts <path>
// 24 × 16: the left half red, the right half blue, so the imported chart is
// easy to tell from the blank one that Undo leaves.
import { writeFileSync } from "node:fs";
import { fixedPatBytes } from "../document/chart-files/testing";

const [path] = process.argv.slice(2);
const COLS = 24;
const ROWS = 16;
writeFileSync(
  path,
  fixedPatBytes({
    cols: COLS,
    rows: ROWS,
    notes: "Work with two strands.",
    threads: [
      { rgb: { r: 200, g: 30, b: 35 }, code: "321", name: "Red" },
      { rgb: { r: 40, g: 90, b: 200 }, code: "820", name: "Royal Blue" },
    ],
    runs: [
      [(COLS / 2) * ROWS, 1, 1],
      [(COLS / 2) * ROWS, 2, 1],
    ],
  }),
);
