// The PDF facility's benchmark in the program's web view, WebKitGTK (run
// through bench/pdf-read): the tests-only program's bench page
// (tests/e2e-pages/pdf-read-bench.ts) renders our printed pattern's first
// page (A4, a 40 x 70 chart over two pages, key on each) for reading at 4
// pixels per point and compares it with pdftoppm -r 288's picture of the
// same page, timed beside pdftoppm; then the thumbnails of a 400-page PDF
// (that page repeated by qpdf): their time, and the peak memory the
// program's processes took above what they held when the run began
// (target under 150 MB).
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
import { printedTwoPageChart } from "../testing/printed-charts";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { pageChecks } from "../../e2e/support/page-checks.mjs";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { ROOT, startSession } from "../../e2e/support/program.mjs";

const RUNS = Number(process.env.PDF_READ_BENCH_RUNS ?? 5);
const THUMBNAIL_RUNS = Math.min(RUNS, 3);
const PROGRAM = resolve(ROOT as string, "build", "marrowlace_e2e");

/** The resident memory of this process's descendants (the browser and its helpers), in MB. */
function descendantsRss(): number {
  const parents = new Map<number, number>();
  const rss = new Map<number, number>();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const status = readFileSync(`/proc/${name}/status`, "utf8");
      parents.set(Number(name), Number(/PPid:\s+(\d+)/.exec(status)?.[1]));
      rss.set(Number(name), Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0));
    } catch {
      // The process ended meanwhile.
    }
  }
  const ours = (pid: number): boolean => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === process.pid) return true;
    return false;
  };
  let kb = 0;
  for (const [pid, value] of rss) if (ours(pid)) kb += value;
  return kb / 1024;
}

interface Program {
  readonly lines: string[];
  stop(): Promise<unknown>;
}

const chart = await printedTwoPageChart();
const session = await startSession();
let program: Program | undefined;
try {
  const folder = join(session.home, "Documents/Marrowlace/pdf-read-bench");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, "runs.json"), JSON.stringify({ runs: RUNS, thumbnailRuns: THUMBNAIL_RUNS }));
  writeFileSync(join(folder, "pattern.pdf"), readFileSync(chart.pdfPath));
  const many = join(folder, "pages-400.pdf");
  execFileSync("qpdf", ["--empty", "--pages", chart.pdfPath, Array(400).fill("1").join(","), "--", many]);
  const yardstick: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const started = performance.now();
    const out = spawnSync("pdftoppm", ["-r", "288", "-f", "1", "-l", "1", "-singlefile", chart.pdfPath], {
      maxBuffer: 1 << 28,
    });
    yardstick.push(performance.now() - started);
    if (i === 0) writeFileSync(join(folder, "page.ppm"), out.stdout);
  }

  // The program's memory through each thumbnails run: a run begins when the check before it reports.
  const peaks: number[] = [];
  let phase = -1;
  let base = 0;
  const started = session.launch(["marrowlace:e2e-pdf-read-bench"], { program: PROGRAM }) as Program;
  program = started;
  const sampler = setInterval(() => {
    const rss = descendantsRss();
    const reported = started.lines.filter((l) => /e2e pdf-read-bench (render|thumbnails\d+) /.test(l)).length;
    const run = reported - 1;
    if (run !== phase && run < THUMBNAIL_RUNS) {
      phase = run;
      base = rss;
      if (run >= 0) peaks[run] = 0;
    }
    if (phase >= 0 && phase < THUMBNAIL_RUNS) peaks[phase] = Math.max(peaks[phase], rss - base);
  }, 100);
  const { value } = await pageChecks(started, "pdf-read-bench", 600_000).finally(() => clearInterval(sampler));

  const ours = value("render") as {
    times: number[];
    width: number;
    height: number;
    yardstick: [number, number];
    meanDifference: number;
  };
  console.log(`page sizes: ours ${ours.width} x ${ours.height}, pdftoppm ${ours.yardstick[0]} x ${ours.yardstick[1]}`);
  console.log(`mean absolute difference: ${ours.meanDifference.toFixed(2)} grey levels`);
  const renderMs = summary("render an A4 pattern page for reading in WebKitGTK (scale 4)", "ms", ours.times);
  const pdftoppmMs = summary("pdftoppm -r 288, same page", "ms", yardstick);
  vsYardstick("render for reading", renderMs, pdftoppmMs);
  const times = Array.from({ length: THUMBNAIL_RUNS }, (_, i) => (value(`thumbnails${i}`) as { ms: number }).ms);
  summary("thumbnails of a 400-page PDF in WebKitGTK", "ms", times);
  summary("thumbnails of a 400-page PDF, peak memory above the start (target under 150)", "MB", peaks);
} finally {
  await program?.stop();
  session.close();
}
