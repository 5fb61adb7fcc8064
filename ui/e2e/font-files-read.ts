// Prints the outline font files a chart file carries (id and family), for
// the end-to-end test of installed and added fonts:
//   npx tsx e2e/font-files-read.ts <file>
import { readFileSync } from "node:fs";
import { readChartArchive } from "../document/archive/read";
import { listEmbeddedFonts } from "../fonts/records/chart-records";

const { pattern } = readChartArchive(new Uint8Array(readFileSync(process.argv[2])));
console.log(JSON.stringify(listEmbeddedFonts(pattern).map(({ id, family }) => ({ id, family }))));
