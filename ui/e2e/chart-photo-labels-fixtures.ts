// Photographs our own print for the key-label test:
//   npx tsx e2e/chart-photo-labels-fixtures.ts <folder>
// writes <folder>/Blocks.jpg, a photo-like copy of the 40 x 30 colour chart
// printed on one page with its key (rendered at 150 dpi; the page on a dark
// table, its corners pulled in, a slight bow, light falling off to one side,
// a blur and JPEG compression), and <folder>/labels.json, the names printed
// beside the key squares in the key's order.
import { copyFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { photoCopy, printedCharts, renderPage } from "../chart-read/testing/printed-charts";

const [folder] = process.argv.slice(2);
const [blocks] = await printedCharts();
const copy = await photoCopy(renderPage(blocks, 150), {
  border: 0.06,
  corners: [
    [0.03, 0.02],
    [0.05, 0.04],
    [0.02, 0.03],
    [0.04, 0.01],
  ],
  barrel: 0.01,
  blur: 1,
  shade: 0.25,
});
copyFileSync(copy.path, join(folder, "Blocks.jpg"));
writeFileSync(join(folder, "labels.json"), JSON.stringify(blocks.pattern.palette.map((entry) => entry.name)));
