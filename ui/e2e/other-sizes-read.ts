// Prints the grid, title, id and thumbnail size of chart files written by
// Make other sizes, for its end-to-end test:
//   npx tsx e2e/other-sizes-read.ts <file> ...
import { readFileSync } from "node:fs";
import { readChartArchive } from "../document/archive/read";

console.log(
  JSON.stringify(
    process.argv.slice(2).map((file) => {
      const { pattern, thumbnail } = readChartArchive(new Uint8Array(readFileSync(file)));
      return {
        cols: pattern.grid.cols,
        rows: pattern.grid.rows,
        title: pattern.meta.title,
        id: pattern.id,
        thumbnail: thumbnail?.length ?? 0,
      };
    }),
  ),
);
