// Prints the chart of the PDF facility's page test:
//   npx tsx e2e/pdf-facility-fixtures.ts <folder>
// writes <folder>/pattern.pdf (40 x 70 in colour blocks over two A4 pages,
// 3 rows on both, the key on each) and <folder>/pattern.json (its pages,
// columns, rows, cells as palette colours and each colour's count).
import { copyFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { printedTwoPageChart } from "../chart-read/testing/printed-charts";

const [folder] = process.argv.slice(2);
const chart = await printedTwoPageChart();
copyFileSync(chart.pdfPath, join(folder, "pattern.pdf"));
const { pattern } = chart;
const rgb = (key: number) => pattern.palette.find((e) => e.key === key)!.rgb;
const counts = new Map<number, number>();
for (const c of pattern.cells) counts.set(c, (counts.get(c) ?? 0) + 1);
writeFileSync(
  join(folder, "pattern.json"),
  JSON.stringify({
    pages: chart.pages,
    cols: pattern.grid.cols,
    rows: pattern.grid.rows,
    cells: [...pattern.cells].map((c) => rgb(c)),
    counts: [...counts].map(([key, count]) => ({ rgb: rgb(key), count })),
  }),
);
