// The Make other sizes benchmark, run through bench/other-sizes: a 400 × 400
// graphghan chart of 40 colours made from python3-skimage's chelsea.png
// (fetched with apt-get download at run time and never kept), with "OWL" in
// Sampler Block letters as a text layer over it, worked out in Debian's
// chromium at the dialog's Baby, Throw and Twin presets, each as one timer
// turn of the dialog does (the longest turn's target: under 250 ms), beside
// ImageMagick's -sample of the same chart written as an indexed PNG to the
// design's new size, centred on the background colour with -extent (whole
// process, the resize benchmark's yardstick doing the same work), turns
// interleaved; then the three saved as chart files with fresh thumbnails,
// timed from Make to the last file written into a real folder. Before
// timing, each size's grid must be the yardstick's and its lettering
// stitched again; how many cells agree with -sample is printed (ours votes
// by area when shrinking). OTHER_SIZES_BENCH_RUNS sets the runs (default 11).
import { spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { withBenchPage } from "../../../bench-support/bench-page";
import { MAGICK, photoChart, rgbKey } from "../../../bench-support/photo-chart";
import { summary, vsYardstick } from "../../../bench-support/summary";

const RUNS = Number(process.env.OTHER_SIZES_BENCH_RUNS ?? 11);
const SIDE = 400;
const COLOURS = 40;
const PAGE_SCRIPT = `import ${JSON.stringify(join(import.meta.dirname, "sizes-page.ts"))};\n`;

interface Turn {
  readonly ms: number;
  readonly cols: number;
  readonly rows: number;
  readonly design: { readonly cols: number; readonly rows: number };
  readonly rowsState: string;
  readonly text: readonly string[];
  readonly cells: readonly number[];
}

/** The yardstick's same work: the design sampled to its new size and centred on the background colour. */
interface Grid {
  readonly cols: number;
  readonly rows: number;
  readonly design: { readonly cols: number; readonly rows: number };
}

function magickSample(png: string, grid: Grid, background: string, out: string): number {
  const start = performance.now();
  const done = spawnSync(MAGICK, [
    png,
    "-define",
    "sample:offset=50.0001",
    "-sample",
    `${grid.design.cols}x${grid.design.rows}!`,
    "-background",
    background,
    "-gravity",
    "center",
    "-extent",
    `${grid.cols}x${grid.rows}`,
    out,
  ]);
  const ms = performance.now() - start;
  if (done.status !== 0) throw new Error(`${MAGICK} -sample failed: ${done.stderr}`);
  return ms;
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-sizes-bench-"));
const saved = join(folder, "saved");
try {
  const { chart, keyOf, png } = photoChart(folder, SIDE, COLOURS, "graphghan");
  const { r, g, b } = chart.palette[0].rgb;
  const background = `rgb(${r},${g},${b})`;
  console.log(`chart: ${SIDE} x ${SIDE} cells, ${chart.palette.length} colours, from python3-skimage's chelsea.png`);
  await withBenchPage(PAGE_SCRIPT, "setup", async (call, tab) => {
    await tab.exposeFunction("benchWrite", (name: string, base64: string) => {
      writeFileSync(join(saved, name), Buffer.from(base64, "base64"), { flag: "wx" });
    });
    const ids = await call<string[]>("setup", SIDE, SIDE, Array.from(chart.cells), chart.palette);
    const longest: number[] = [];
    const turns = new Map<string, number[]>();
    const yardstick = new Map<string, number[]>();
    const grids = new Map<string, Grid>();
    for (const id of ids) {
      const first = await call<Turn>("compute", id, true);
      if (first.rowsState !== "verified") throw new Error(`${id}: the rows did not check out (${first.rowsState})`);
      if (first.text.join() !== "restitched") throw new Error(`${id}: the lettering was ${first.text.join()}`);
      const sampled = join(folder, "sampled.rgb");
      magickSample(png, first, background, `rgb:${sampled}`);
      const theirs = new Uint8Array(readFileSync(sampled));
      if (theirs.length !== 3 * first.cols * first.rows) throw new Error(`${id}: the yardstick's grid differs`);
      let same = 0;
      for (let i = 0; i < first.cells.length; i++) if (keyOf.get(rgbKey(theirs, 3 * i)) === first.cells[i]) same++;
      console.log(
        `${id} ${first.cols}x${first.rows} cells agreeing with magick -sample: ${((100 * same) / first.cells.length).toFixed(2)} %`,
      );
      grids.set(id, first);
      turns.set(id, []);
      yardstick.set(id, []);
    }
    const out = `PNG8:${join(folder, "out.png")}`;
    for (let k = 0; k < RUNS; k++) {
      let worst = 0;
      for (const id of ids) {
        const turn = await call<Turn>("compute", id, false);
        turns.get(id)!.push(turn.ms);
        worst = Math.max(worst, turn.ms);
        yardstick.get(id)!.push(magickSample(png, grids.get(id)!, background, out));
      }
      longest.push(worst);
    }
    for (const id of ids) {
      const { cols, rows } = grids.get(id)!;
      const name = `dialog turn ${id} 400x400 to ${cols}x${rows} with lettering`;
      const ours = summary(name, "ms", turns.get(id)!);
      const theirs = summary(
        `magick -sample and -extent 400x400 to ${cols}x${rows} (whole process)`,
        "ms",
        yardstick.get(id)!,
      );
      vsYardstick(name, ours, theirs);
    }
    summary("longest dialog turn of Baby, Throw and Twin (target 250)", "ms", longest);

    const saves: number[] = [];
    for (let k = 0; k < Math.max(3, Math.ceil(RUNS / 2)); k++) {
      rmSync(saved, { recursive: true, force: true });
      spawnSync("mkdir", [saved]);
      const done = await call<{ ms: number; names: string[] }>("save", []);
      if (readdirSync(saved).length !== 3) throw new Error(`the save wrote ${readdirSync(saved)}`);
      saves.push(done.ms);
    }
    console.log(`saved: ${readdirSync(saved).sort().join(", ")}`);
    summary("saving Baby, Throw and Twin with thumbnails, to the last file written", "ms", saves);
  });
} finally {
  rmSync(folder, { recursive: true, force: true });
}
