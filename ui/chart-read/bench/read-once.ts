// One read in a fresh process, for its peak memory: loads the raw RGBA
// picture, reads it and prints the process's peak resident memory.
import { readFileSync } from "node:fs";
import { readChartPicture } from "..";

const [path, width, height] = process.argv.slice(2);
const data = new Uint8Array(readFileSync(path));
const read = readChartPicture(data, Number(width), Number(height));
console.log(JSON.stringify({ cols: read.grid.cols, rows: read.grid.rows, peak: process.resourceUsage().maxRSS }));
