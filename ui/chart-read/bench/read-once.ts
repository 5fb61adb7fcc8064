// One read in a fresh process, for its peak memory: loads the raw RGBA
// picture, reads it (with the grid's columns and rows and the mode given
// when passed) and prints the process's peak resident memory.
import { readFileSync } from "node:fs";
import { readChartPicture } from "..";

const [path, width, height, cols, rows, mode] = process.argv.slice(2);
const data = new Uint8Array(readFileSync(path));
const read = readChartPicture(data, Number(width), Number(height), {
  ...(cols ? { grid: { cols: Number(cols), rows: Number(rows) } } : {}),
  ...(mode === "symbol" || mode === "color" ? { mode } : {}),
});
console.log(JSON.stringify({ cols: read.grid.cols, rows: read.grid.rows, peak: process.resourceUsage().maxRSS }));
