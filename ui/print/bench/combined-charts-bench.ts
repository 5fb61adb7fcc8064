// The combined size charts benchmark, run through bench/print-sizes: nine
// sizes of a 200 × 300 design, each a window of it as sizes nest (centred
// across, bottom rows aligned), three of them with a patch recoloured so
// that they clash with the others, merged by combineSizeCharts (target:
// under 150 ms). Beside it, the pairwise conflict test alone against NumPy
// (Debian's python3-numpy) comparing the same placed material arrays pair by
// pair; both must find the same conflicting pairs before anything is timed.
// NumPy gets the arrays ready made and is timed inside its own process;
// runs alternate, ours then NumPy's. BENCH_RUNS sets the runs (default 11).
import { spawnSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { summary, vsYardstick } from "../../bench-support/summary";
import { NoStitchMask, noStitchOf, paletteKey, writeNoStitch, type PaletteEntry, type Pattern } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { materialIdentity } from "../garment/materials";
import { combineSizeCharts, placeSizes, sizeConflicts, type SizedChart } from "../sizes/combined-charts";
import { SYSTEM_PYTHON, writeTemp } from "../testing/tools";

const RUNS = Number(process.env.BENCH_RUNS ?? 11);
const [W, H] = [200, 300];
const COUNT = 9;
const CLASHING = new Set([2, 5, 7]);

const palette: PaletteEntry[] = Array.from({ length: 12 }, (_, i) => ({
  key: paletteKey(i + 1),
  name: `Colour ${i + 1}`,
  abbrev: "",
  rgb: { r: (i * 53) % 256, g: (i * 97) % 256, b: (i * 151) % 256 },
  symbolId: "",
  order: i,
}));

/** The design: rings and stripes in twelve colours, a no-stitch notch at each top corner. */
function designKey(x: number, y: number): number {
  const d = Math.hypot(x - W / 2, y - H / 2);
  return 1 + ((Math.floor(d / 9) + Math.floor(y / 25)) % 12);
}

const sizes: SizedChart[] = Array.from({ length: COUNT }, (_, s) => {
  const cols = W - 8 * (COUNT - 1 - s);
  const rows = H - 12 * (COUNT - 1 - s);
  const x0 = (W - cols) / 2;
  const y0 = H - rows;
  const pattern: Pattern = { ...chart({ cols, rows, colors: 1, craft: "graphghan" }), palette };
  const mask = new NoStitchMask(cols, rows);
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      const i = r * cols + c;
      if (r < 20 && (c < 15 || c >= cols - 15)) mask.mask[i] = 1;
      else pattern.cells[i] = CLASHING.has(s) && y0 + r >= 150 && y0 + r < 160 ? 12 : designKey(x0 + c, y0 + r);
    }
  mask.marksChanged();
  writeNoStitch(pattern, mask);
  return { label: `S${s + 1}`, pattern };
});

// The placed material arrays NumPy compares: per cell the number of its material, −1 where not worked.
const numbers = new Map<string, number>();
const placed = placeSizes(sizes);
const arrays = sizes.map(({ pattern }) => {
  const marks = noStitchOf(pattern)!.mask;
  return Int32Array.from(pattern.cells, (key, i) => {
    if (marks[i]) return -1;
    const id = materialIdentity(palette[key - 1]);
    if (!numbers.has(id)) numbers.set(id, numbers.size);
    return numbers.get(id)!;
  });
});

const file = writeTemp(
  "combined-charts-bench.bin",
  new Uint8Array(Buffer.concat(arrays.map((a) => Buffer.from(a.buffer)))),
);
const shapes = sizes.map(({ pattern }, i) => [pattern.grid.cols, pattern.grid.rows, placed[i].x, placed[i].y]);
writeFileSync(`${file}.json`, JSON.stringify(shapes));

const NUMPY = `
import json, sys, time
import numpy as np
path, mode = sys.argv[1], sys.argv[2]
shapes = json.load(open(path + ".json"))
flat = np.fromfile(path, dtype=np.int32)
arrays, at = [], 0
for cols, rows, x, y in shapes:
    arrays.append(flat[at:at + cols * rows].reshape(rows, cols))
    at += cols * rows
def pairs():
    out = []
    for a in range(len(shapes)):
        for b in range(a + 1, len(shapes)):
            (ca, ra, xa, ya), (cb, rb, xb, yb) = shapes[a], shapes[b]
            left, top = max(xa, xb), max(ya, yb)
            right, bottom = min(xa + ca, xb + cb), min(ya + ra, yb + rb)
            if right <= left or bottom <= top:
                continue
            p = arrays[a][top - ya:bottom - ya, left - xa:right - xa]
            q = arrays[b][top - yb:bottom - yb, left - xb:right - xb]
            if np.any((p >= 0) & (q >= 0) & (p != q)):
                out.append([a, b])
    return out
start = time.perf_counter()
found = pairs()
elapsed = (time.perf_counter() - start) * 1000
print(json.dumps(found) if mode == "pairs" else elapsed)
`;

function numpy(mode: "pairs" | "time"): string {
  const run = spawnSync(SYSTEM_PYTHON, ["-c", NUMPY, file, mode], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`NumPy failed: ${run.stderr}`);
  return run.stdout;
}

const clash = sizeConflicts(sizes);
const ours = clash.flatMap((row, a) => row.flatMap((hit, b) => (hit && b > a ? [[a, b]] : [])));
const theirs = JSON.parse(numpy("pairs")) as number[][];
if (JSON.stringify(ours) !== JSON.stringify(theirs))
  throw new Error(`conflicting pairs differ: ${JSON.stringify(ours)} vs NumPy ${JSON.stringify(theirs)}`);
const groups = combineSizeCharts(sizes).map((c) => c.lines.map((l) => l.label).join(" "));
if (groups.length !== 2) throw new Error(`expected two merged charts, got ${groups.join(" | ")}`);

const combineMs: number[] = [];
const conflictMs: number[] = [];
const numpyMs: number[] = [];
// Runs before 0 warm the JIT up and are not counted.
for (let run = -3; run < RUNS; run++) {
  let start = performance.now();
  combineSizeCharts(sizes);
  const a = performance.now() - start;
  start = performance.now();
  sizeConflicts(sizes);
  const b = performance.now() - start;
  const c = Number(numpy("time"));
  if (run < 0) continue;
  combineMs.push(a);
  conflictMs.push(b);
  numpyMs.push(c);
}
summary(`combineSizeCharts, 9 sizes of a 200 x 300 design (target under 150 ms)`, "ms", combineMs, 2);
const median = summary(`sizeConflicts, the same 9 sizes placed and compared pairwise`, "ms", conflictMs, 2);
const yardstick = summary(`NumPy comparing the same placed arrays pairwise`, "ms", numpyMs, 2);
vsYardstick("sizeConflicts", median, yardstick);
