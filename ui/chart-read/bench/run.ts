// The chart-reading benchmark, run through bench/chart-read. The printed
// 40 x 30 colour chart is rendered at 230 dpi and made into a 3,600 x 2,700
// photo-like copy; the page and grid stages are timed on one core beside
// OpenCV doing warpPerspective to 1600 px, adaptiveThreshold and
// connectedComponentsWithStats on the same pixels (their warped pages are
// compared first), with the peak memory of one read in a fresh process, and
// the cell, key and match stages and the share of cells read right; the
// same for a 100 x 120 symbol chart (cells about 14 pixels), whose stages
// are timed with its grid size and the symbol mode given; the count and the
// mode it reads by itself are printed first.
// Then 50 random photo-like warps of both printed charts at 150 dpi: how
// many read the right count and how many read a wrong one with a size
// confidence of 2/3 or more; and the slowest of three 3,000-pixel noise,
// stripe and checkerboard pictures.
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { summary } from "../../bench-support/summary";
import { ChartImportError, greyPlane, homographyFromRect, quadSize, readChartPicture, warpGrey } from "..";
import {
  cellsRight,
  PHONE_PHOTO,
  photoCopy,
  printedCharts,
  printedSymbolChart,
  readPicture,
  readRandomWarps,
  renderPage,
} from "../testing/printed-charts";

const RUNS = Number(process.env.CHART_READ_BENCH_RUNS ?? 5);
/** Random warps read for the counts; a couple in a smoke run (BENCH_SMOKE). */
const WARPS = process.env.BENCH_SMOKE ? 2 : 50;
const here = dirname(fileURLToPath(import.meta.url));
const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-chart-read-"));
// The one-read process runs the reader bundled, as the program ships it, on
// plain node: through the TypeScript loader its peak would hold the loader's
// own thread and the modules' sources too (about 70 MiB more).
const readOnce = join(folder, "read-once.mjs");
await build({
  entryPoints: [join(here, "read-once.ts")],
  bundle: true,
  platform: "node",
  format: "esm",
  outfile: readOnce,
  logLevel: "warning",
});

const charts = await printedCharts();
const blocks = charts[0];
const recipe = PHONE_PHOTO;
const copy = await photoCopy(renderPage(blocks, 230), recipe);
const picture = readPicture(copy.path);
const rawPath = join(folder, "photo.rgba");
writeFileSync(rawPath, picture.data);

const cellTimes: number[] = [];
const keyTimes: number[] = [];
const matchTimes: number[] = [];
const pageTimes: number[] = [];
const gridTimes: number[] = [];
const totals: number[] = [];
let read = readChartPicture(picture.data, picture.width, picture.height);
for (let run = 0; run < RUNS; run++) {
  const start = performance.now();
  read = readChartPicture(picture.data, picture.width, picture.height);
  totals.push(performance.now() - start);
  pageTimes.push(read.timings.page);
  gridTimes.push(read.timings.grid);
  cellTimes.push(read.timings.cells);
  keyTimes.push(read.timings.key);
  matchTimes.push(read.timings.match);
}
const label = `${picture.width}x${picture.height} photo-like`;
console.log(
  `# ${label}: read ${read.grid.cols} x ${read.grid.rows} (printed 40 x 30), size confidence ${read.grid.sizeConfidence.toFixed(2)}, ${(100 * cellsRight(read, blocks).right).toFixed(2)}% of cells right`,
);

// Our warped page beside OpenCV's, from the same page quad.
const size = quadSize(read.pageQuad);
const p = Math.min(1, 1600 / Math.max(size.width, size.height));
const m = Math.max(64, Math.round(size.width * p));
const n = Math.max(64, Math.round(size.height * p));
const warp = warpGrey(
  greyPlane(picture),
  homographyFromRect(m, n, read.pageQuad)!,
  m,
  n,
  Math.min(3, Math.max(1, Math.round(1 / p))),
);
let step = warp.next();
while (!step.done) step = warp.next();
const oursPath = join(folder, "page.f32");
writeFileSync(oursPath, new Uint8Array(step.value.data.buffer));
const quad = JSON.stringify(read.pageQuad.map((q) => [q.x, q.y]));
const opencv = JSON.parse(
  execFileSync(
    "/usr/bin/python3",
    [
      join(here, "opencv-yardstick.py"),
      rawPath,
      String(picture.width),
      String(picture.height),
      quad,
      oursPath,
      String(RUNS),
    ],
    {
      encoding: "utf8",
    },
  ),
) as { times: number[]; peakMiB: number; pageDifference: number };
console.log(
  `# warped page ${m}x${n} against OpenCV's: mean absolute difference ${opencv.pageDifference.toFixed(2)} of 255`,
);

const peaks: number[] = [];
for (let run = 0; run < Math.min(RUNS, 3); run++) {
  const out = execFileSync("node", [readOnce, rawPath, String(picture.width), String(picture.height)], {
    encoding: "utf8",
  });
  peaks.push((JSON.parse(out) as { peak: number }).peak / 1024);
}

summary(`chart-read page stage ${label}`, "ms", pageTimes, 0);
summary(`chart-read grid stage ${label}`, "ms", gridTimes, 0);
const ours = summary(
  `chart-read page and grid ${label}`,
  "ms",
  pageTimes.map((t, i) => t + gridTimes[i]),
  0,
);
summary(`chart-read whole call ${label}`, "ms", totals, 0);
summary(`chart-read cells stage ${label}`, "ms", cellTimes, 0);
summary(`chart-read key stage ${label}`, "ms", keyTimes, 0);
summary(`chart-read match stage ${label}`, "ms", matchTimes, 0);
summary(
  `chart-read cells, key and match ${label} (target 500 ms)`,
  "ms",
  cellTimes.map((t, i) => t + keyTimes[i] + matchTimes[i]),
  0,
);
const theirs = summary(`opencv warp, threshold and components ${label}`, "ms", opencv.times, 0);
console.log(`chart-read page and grid ${label} vs opencv: ${(ours / theirs).toFixed(2)}`);
const peak = summary(`chart-read peak memory (process) ${label}`, "MiB", peaks, 0);
console.log(`opencv peak memory (process) ${label}: ${opencv.peakMiB.toFixed(0)} MiB (1 run)`);
console.log(`chart-read peak memory ${label} vs opencv: ${(peak / opencv.peakMiB).toFixed(2)}`);

// A real-size symbol chart: 100 x 120 printed on one page, the same kind of photo-like copy.
const symbols = await printedSymbolChart(100, 120);
const symbolPicture = readPicture(await photoCopy(renderPage(symbols, 230), recipe).then((c) => c.path));
const symbolLabel = `${symbolPicture.width}x${symbolPicture.height} photo-like 100 x 120 symbols`;
const stages = { cells: [] as number[], key: [] as number[], match: [] as number[] };
const counted = readChartPicture(symbolPicture.data, symbolPicture.width, symbolPicture.height);
const auto = readChartPicture(symbolPicture.data, symbolPicture.width, symbolPicture.height, {
  grid: { cols: 100, rows: 120 },
});
const fixed = { grid: { cols: 100, rows: 120 }, mode: "symbol" } as const;
let symbolRead = readChartPicture(symbolPicture.data, symbolPicture.width, symbolPicture.height, fixed);
for (let run = 0; run < RUNS; run++) {
  symbolRead = readChartPicture(symbolPicture.data, symbolPicture.width, symbolPicture.height, fixed);
  for (const stage of ["cells", "key", "match"] as const) stages[stage].push(symbolRead.timings[stage]);
}
console.log(
  `# ${symbolLabel}: counts ${counted.grid.cols} x ${counted.grid.rows} by itself; with 100 x 120 given it reads mode ${auto.mode}; timed with both given`,
);
console.log(
  `# ${symbolLabel}: ${symbolRead.key.filter((e) => e.fromKey).length} key entries from the key, ${(100 * cellsRight(symbolRead, symbols).right).toFixed(2)}% of cells right`,
);
for (const stage of ["cells", "key", "match"] as const)
  summary(`chart-read ${stage} stage ${symbolLabel}`, "ms", stages[stage], 0);
summary(
  `chart-read cells, key and match ${symbolLabel} (target 2000 ms)`,
  "ms",
  stages.cells.map((t, i) => t + stages.key[i] + stages.match[i]),
  0,
);
const symbolRaw = join(folder, "symbols.rgba");
writeFileSync(symbolRaw, symbolPicture.data);
const symbolPeaks: number[] = [];
for (let run = 0; run < Math.min(RUNS, 3); run++) {
  const out = execFileSync(
    "node",
    [readOnce, symbolRaw, String(symbolPicture.width), String(symbolPicture.height), "100", "120", "symbol"],
    { encoding: "utf8" },
  );
  symbolPeaks.push((JSON.parse(out) as { peak: number }).peak / 1024);
}
summary(`chart-read peak memory (process) ${symbolLabel} (target 300 MB)`, "MiB", symbolPeaks, 0);

const outcomes = await readRandomWarps(WARPS, 8950);
const right = outcomes.filter((o) => o.right).length;
const confidentWrong = outcomes.filter((o) => !o.right && o.confidence >= 0.67).length;
console.log(`chart-read random warps right counts: ${right} of ${WARPS}`);
console.log(`chart-read random warps wrong counts with size confidence 2/3 or more: ${confidentWrong} of ${WARPS}`);

const fuzzTimes: number[] = [];
for (const kind of ["noise", "stripes", "checkers"]) {
  const side = 3000;
  const data = new Uint8ClampedArray(side * side * 4);
  let s = 89;
  for (let i = 0; i < side * side; i++) {
    const x = i % side;
    const y = (i - x) / side;
    s = (s * 1103515245 + 12345) >>> 0;
    const v =
      kind === "noise"
        ? s >>> 24
        : kind === "stripes"
          ? (x >> 4) % 2
            ? 230
            : 25
          : ((x >> 5) + (y >> 5)) % 2
            ? 230
            : 25;
    data.set([v, v, v, 255], i * 4);
  }
  const start = performance.now();
  try {
    readChartPicture(data, side, side);
  } catch (e) {
    if (!(e instanceof ChartImportError)) throw e;
  }
  fuzzTimes.push(performance.now() - start);
}
summary("chart-read 3000x3000 noise, stripes and checkers", "ms", fuzzTimes, 0);
