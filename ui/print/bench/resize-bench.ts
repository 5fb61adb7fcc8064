// The resize benchmark, run through bench/resize: a 400 × 400 chart of 40
// colours made from a photograph of a Debian package (python3-skimage's
// chelsea.png, fetched with apt-get download at run time and never kept),
// resized to 1000 × 1000 and to 200 × 200 (targets: under 250 ms and under
// 120 ms, one timer turn of the other-sizes dialog), beside ImageMagick's
// -sample (nearest neighbour, taking each new cell's middle as ours does) of
// the same chart written as an indexed PNG, to the same sizes. Before timing, both results are compared cell by cell:
// growing, where both take one old cell per new cell, they must agree on at
// least 95 % of the cells; shrinking, ours votes by area and keeps thin
// lines, so their agreement is only printed. Runs alternate, ours then
// ImageMagick's. RESIZE_BENCH_RUNS sets the number of timed runs (default 11).
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { runTool } from "../../bench-support/debian-files";
import { MAGICK, photoChart, rgbKey } from "../../bench-support/photo-chart";
import { summary, vsYardstick } from "../../bench-support/summary";
import { resizeChart } from "../sizes/resize";

const RUNS = Number(process.env.RESIZE_BENCH_RUNS ?? 11);
const SIDE = 400;
const COLOURS = 40;
const TARGETS = [
  { name: "400x400 to 1000x1000", cols: 1000, rows: 1000, agree: 0.95 },
  { name: "400x400 to 200x200", cols: 200, rows: 200, agree: 0 },
] as const;

/**
 * ImageMagick's -sample takes the old cell under a point a hair short of each
 * new cell's middle (0.5 − ε), so where the middle falls exactly on a cell
 * edge (every fifth cell at 2.5 times) it takes the cell before, where ours
 * takes the cell the middle lies on. An offset of 50.0001 % takes the middle.
 */
const CENTRE = ["-define", "sample:offset=50.0001"];

function magickSample(png: string, cols: number, rows: number, out: string, offset = CENTRE): number {
  const start = performance.now();
  const done = spawnSync(MAGICK, [png, ...offset, "-sample", `${cols}x${rows}!`, out]);
  const ms = performance.now() - start;
  if (done.status !== 0) throw new Error(`${MAGICK} -sample failed: ${done.stderr}`);
  return ms;
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-resize-bench-"));
try {
  const { chart, keyOf, png } = photoChart(folder, SIDE, COLOURS);
  console.log(`chart: ${SIDE} x ${SIDE} cells, ${chart.palette.length} colours, from python3-skimage's chelsea.png`);
  summary(
    "magick read and write alone (the floor of its figures)",
    "ms",
    Array.from({ length: RUNS }, () => {
      const start = performance.now();
      runTool(MAGICK, [png, `PNG8:${join(folder, "copy.png")}`]);
      return performance.now() - start;
    }),
  );
  for (const target of TARGETS) {
    const ours = resizeChart(chart, target).pattern.cells;
    const agreement = (offset: string[]) => {
      const sampled = join(folder, "sampled.rgb");
      magickSample(png, target.cols, target.rows, `rgb:${sampled}`, offset);
      const theirs = new Uint8Array(readFileSync(sampled));
      let same = 0;
      for (let i = 0; i < ours.length; i++) if (keyOf.get(rgbKey(theirs, 3 * i)) === ours[i]) same++;
      return same / ours.length;
    };
    const share = agreement(CENTRE);
    console.log(`${target.name} cells agreeing with magick -sample: ${(100 * share).toFixed(2)} %`);
    console.log(
      `${target.name} cells agreeing with magick -sample at its own offset: ${(100 * agreement([])).toFixed(2)} %`,
    );
    if (share < target.agree) throw new Error(`${target.name}: only ${(100 * share).toFixed(2)} % of cells agree`);

    for (let k = 0; k < 3; k++) resizeChart(chart, target);
    const oursMs: number[] = [];
    const theirsMs: number[] = [];
    const out = `PNG8:${join(folder, "out.png")}`;
    for (let k = 0; k < RUNS; k++) {
      const start = performance.now();
      resizeChart(chart, target);
      oursMs.push(performance.now() - start);
      theirsMs.push(magickSample(png, target.cols, target.rows, out));
    }
    const a = summary(`resizeChart ${target.name}`, "ms", oursMs);
    const b = summary(`magick -sample ${target.name} (whole process)`, "ms", theirsMs);
    vsYardstick(`resizeChart ${target.name}`, a, b);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
