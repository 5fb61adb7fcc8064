// Times fillPolygons over 10,000 random triangles on 1024 × 1024 against
// cairo filling the same triangles (written to a file both sides read), after
// checking that the two pictures' coverage agrees. Run through bench/raster.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { summary } from "../../../bench-support/summary";
import { fillPolygons } from "../fill";
import { newRgbaImage } from "../picture";
import { randomStream } from "../random";

const SIDE = 1024;
const COUNT = 10_000;
/** Each triangle's corners lie within this many pixels of its centre. */
const REACH = 24;
const RUNS = Number(process.env.RASTER_BENCH_RUNS ?? 7);
const BLACK = { r: 0, g: 0, b: 0 };

const next = randomStream(20_240_611);
const coords = new Float64Array(COUNT * 6);
for (let t = 0; t < COUNT; t++) {
  const [cx, cy] = [next() * SIDE, next() * SIDE];
  for (let k = 0; k < 3; k++) {
    coords[6 * t + 2 * k] = cx + (next() * 2 - 1) * REACH;
    coords[6 * t + 2 * k + 1] = cy + (next() * 2 - 1) * REACH;
  }
  // All clockwise, so overlapping triangles add up instead of cancelling: the
  // accumulation folds a pixel's summed winding, and a pixel holding regions of
  // opposite winding would measure the difference where cairo counts both.
  const [ax, ay, bx, by, qx, qy] = coords.subarray(6 * t, 6 * t + 6);
  if ((bx - ax) * (qy - ay) - (by - ay) * (qx - ax) < 0) coords.set([qx, qy, bx, by], 6 * t + 2);
}
const triangles = Array.from({ length: COUNT }, (_, t) => Array.from(coords.subarray(6 * t, 6 * t + 6)));

const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-raster-"));
const trianglesPath = join(folder, "triangles.f64");
const cairoAlphaPath = join(folder, "cairo.alpha");
writeFileSync(trianglesPath, new Uint8Array(coords.buffer));

const script = join(dirname(fileURLToPath(import.meta.url)), "cairo-fill.py");
const cairoTimes: number[] = JSON.parse(
  execFileSync("/usr/bin/python3", [script, trianglesPath, String(SIDE), String(RUNS), cairoAlphaPath], {
    encoding: "utf8",
  }),
);

const ours: number[] = [];
let first: Uint8ClampedArray | null = null;
for (let run = 0; run < RUNS; run++) {
  const picture = newRgbaImage(SIDE, SIDE);
  const start = performance.now();
  fillPolygons(picture, triangles, BLACK);
  ours.push(performance.now() - start);
  first ??= picture.data;
}

const cairoAlpha = readFileSync(cairoAlphaPath);
let difference = 0;
let worst = 0;
for (let k = 0; k < SIDE * SIDE; k++) {
  const d = Math.abs(first![4 * k + 3] - cairoAlpha[k]);
  difference += d;
  worst = Math.max(worst, d);
}
const mean = difference / (SIDE * SIDE);
console.log(
  `# ${COUNT} triangles within ${REACH} px of random centres on ${SIDE}x${SIDE}, clockwise, opaque black, non-zero rule`,
);
console.log(`# alpha against cairo: mean absolute difference ${mean.toFixed(3)} of 255, largest ${worst}`);
if (mean > 1) throw new Error(`fillPolygons and cairo disagree: mean absolute alpha difference ${mean.toFixed(3)}`);
const mine = summary(`fillPolygons ${COUNT} triangles ${SIDE}x${SIDE}`, "ms", ours);
const yardstick = summary(`cairo fill ${COUNT} triangles ${SIDE}x${SIDE}`, "ms", cairoTimes);
console.log(`fillPolygons ${COUNT} triangles ${SIDE}x${SIDE} vs cairo: ${(mine / yardstick).toFixed(2)}`);
