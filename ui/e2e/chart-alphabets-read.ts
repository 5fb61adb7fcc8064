// Prints the stitch alphabets a chart file carries (id, name and the
// characters drawn), for the end-to-end test of the font maker:
//   npx tsx e2e/chart-alphabets-read.ts <file>
import { readFileSync } from "node:fs";
import { readChartArchive } from "../document/archive/read";
import { readStitchAlphabets } from "../fonts/records/chart-records";

const { pattern } = readChartArchive(new Uint8Array(readFileSync(process.argv[2])));
console.log(
  JSON.stringify(
    readStitchAlphabets(pattern).map(({ id, name, glyphs }) => ({ id, name, chars: Object.keys(glyphs) })),
  ),
);
