import { readChartPicture } from ".";
import { readPicture } from "./testing/printed-charts";
const path = process.argv[2];
const pic = readPicture(path);
const t = performance.now();
const r = readChartPicture(pic.data, pic.width, pic.height, { source: process.argv[3] === "flat" ? "flat" : "photo" });
console.log(performance.now() - t, r.grid.cols, r.grid.rows, r.timings);
