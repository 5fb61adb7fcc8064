// The PDF facility's benchmark in Debian's chromium (run through
// bench/pdf-read): our printed pattern's first page (A4, a 40 x 70 chart
// over two pages, key on each) rendered for reading at 4 pixels per point,
// beside pdftoppm -r 288 writing the same page as raw pixels; the two
// pictures are compared first. Then the thumbnails of a 400-page PDF (that
// page repeated by qpdf): their time, and the peak memory the browser's
// processes took above what they held before (target under 150 MB).
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
import { printedTwoPageChart } from "../testing/printed-charts";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PDF_READ_BENCH_RUNS ?? 5);
const UI = resolve(import.meta.dirname, "../..");

const PAGE_SCRIPT = `
import * as pdf from ${JSON.stringify(join(UI, "pdf/index.ts"))};
const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
window.renderForReading = async (base64, runs) => {
  const doc = await pdf.openPdfDocument(bytesOf(base64));
  const times = [];
  let picture;
  for (let i = 0; i < runs; i++) {
    const started = performance.now();
    picture = await pdf.renderPdfPageForReading(await doc.page(1), "drawn");
    times.push(performance.now() - started);
  }
  await pdf.closePdfDocument(doc);
  return { times, width: picture.width, height: picture.height, rgba: btoa(Array.from(picture.data, (b) => String.fromCharCode(b)).join("")) };
};
window.thumbnails = async (base64) => {
  const doc = await pdf.openPdfDocument(bytesOf(base64));
  const started = performance.now();
  const entries = await pdf.pdfPageThumbnails(doc, () => {});
  const ms = performance.now() - started;
  await pdf.closePdfDocument(doc);
  return { ms, pages: entries.length };
};
`;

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

/** What the page script puts on its window. */
interface BenchWindow {
  renderForReading(
    base64: string,
    runs: number,
  ): Promise<{ times: number[]; width: number; height: number; rgba: string }>;
  thumbnails(base64: string): Promise<{ ms: number; pages: number }>;
}
// The page's `page` is playwright's; its window is the scratch page's.
type ChromePage = {
  evaluate<R, A>(run: (arg: A) => Promise<R>, arg: A): Promise<R>;
};

const chart = await printedTwoPageChart();
const folder = mkdtempSync(join(tmpdir(), "marrowlace-pdf-read-bench-"));
const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = (await chrome.browser.newPage()) as ChromePage & {
    goto(url: string): Promise<unknown>;
    waitForFunction(run: () => boolean): Promise<unknown>;
  };
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as { thumbnails?: unknown }).thumbnails === "function");
  const pattern = readFileSync(chart.pdfPath).toString("base64");

  const ours = await page.evaluate(
    ([b, runs]: readonly [string, number]) => (window as unknown as BenchWindow).renderForReading(b, runs),
    [pattern, RUNS] as const,
  );
  const yardstick: number[] = [];
  let theirs = Buffer.alloc(0);
  for (let i = 0; i < RUNS; i++) {
    const started = performance.now();
    const out = spawnSync("pdftoppm", ["-r", "288", "-f", "1", "-l", "1", "-singlefile", chart.pdfPath], {
      maxBuffer: 1 << 28,
    });
    yardstick.push(performance.now() - started);
    theirs = out.stdout;
  }
  // pdftoppm writes a binary PPM: "P6\n<w> <h>\n255\n" then RGB.
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(theirs.subarray(0, 40).toString("latin1"))!;
  const [tw, th] = [Number(header[1]), Number(header[2])];
  const rgba = Buffer.from(ours.rgba, "base64");
  let diff = 0;
  const w = Math.min(tw, ours.width);
  const h = Math.min(th, ours.height);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++)
      for (let c = 0; c < 3; c++)
        diff += Math.abs(rgba[(y * ours.width + x) * 4 + c] - theirs[header[0].length + (y * tw + x) * 3 + c]);
  console.log(`page sizes: ours ${ours.width} x ${ours.height}, pdftoppm ${tw} x ${th}`);
  console.log(`mean absolute difference: ${(diff / (w * h * 3)).toFixed(2)} grey levels`);
  const renderMs = summary("render an A4 pattern page for reading (scale 4)", "ms", ours.times);
  const pdftoppmMs = summary("pdftoppm -r 288, same page", "ms", yardstick);
  vsYardstick("render for reading", renderMs, pdftoppmMs);

  const many = join(folder, "pages-400.pdf");
  execFileSync("qpdf", ["--empty", "--pages", chart.pdfPath, Array(400).fill("1").join(","), "--", many]);
  const manyBase64 = readFileSync(many).toString("base64");
  const times: number[] = [];
  const peaks: number[] = [];
  for (let i = 0; i < Math.min(RUNS, 3); i++) {
    const before = descendantsRss();
    let peak = before;
    const sampler = setInterval(() => (peak = Math.max(peak, descendantsRss())), 100);
    const run = await page.evaluate((b: string) => (window as unknown as BenchWindow).thumbnails(b), manyBase64);
    clearInterval(sampler);
    peak = Math.max(peak, descendantsRss());
    times.push(run.ms);
    peaks.push(peak - before);
  }
  summary("thumbnails of a 400-page PDF", "ms", times);
  summary("thumbnails of a 400-page PDF, peak memory above the start (target under 150)", "MB", peaks);
} finally {
  await chrome.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
