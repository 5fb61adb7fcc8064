// Photographs the one-page chart of the chart-reading tests:
//   npx tsx e2e/chart-photo-paste-fixtures.ts <folder>
// writes <folder>/page.jpg, a photo-like copy (table border, tilted page,
// a bow, uneven light, blur, JPEG quality 75) of the 40 x 30 colour-block
// chart printed on one page with its key, rendered at 150 dpi.
import { copyFileSync } from "node:fs";
import { join } from "node:path";
import { photoCopy, printedCharts, renderPage, SKEWED_PHOTO } from "../chart-read/testing/printed-charts";

const [folder] = process.argv.slice(2);
const chart = (await printedCharts()).find((c) => c.name === "blocks-40x30")!;
const copy = await photoCopy(renderPage(chart, 150), SKEWED_PHOTO);
copyFileSync(copy.path, join(folder, "page.jpg"));
