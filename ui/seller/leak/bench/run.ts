// Times the leak check on a 50 MB buyer copy beside pdftotext reading the
// same file (started as a process, so its start is counted), with the peak
// memory over the file's size measured in a process of its own, and the
// picture grid decoder on two 4,200-pixel photos: the copy's chart page drawn
// by pdftoppm and turned 2° (it must name the copy), and a real photograph
// from a Debian package (it must name nothing); then the whole check of each
// as a JPEG in Debian's chromium, in the leak check's worker, with the
// interface thread's longest task meanwhile. The copy is a whole pattern
// written by the print export with a mark, grown to 50 MB by an
// incompressible picture appended after its end (the reader still finds and
// skips that stream; pdftotext never reaches it). Run through bench/leak-check.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { randomBytes } from "node:crypto";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { debianPackage, runTool } from "../../../bench-support/debian-files";
import { summary, timeMs, vsYardstick } from "../../../bench-support/summary";
import { readPictureGrid, toGrayPicture } from "../../grid-mark/index";
import { checkLeakedCopy } from "../check";
import { chartCopy, drawPage, testMark } from "../testing";
import { withBenchPage } from "../../../bench-support/bench-page";

const UI = join(import.meta.dirname, "../../..");

const RUNS = Number(process.env.LEAK_BENCH_RUNS ?? 5);
const SIZE = 50 * 1024 * 1024;

const folder = mkdtempSync(join(tmpdir(), "leak-bench-"));
const copy = await chartCopy({ cols: 200, rows: 200, wholePattern: true });
const filler = randomBytes(Math.max(0, SIZE - copy.length - 200));
const head = new TextEncoder().encode(
  `\n9999 0 obj\n<< /Type /XObject /Subtype /Image /Width 1 /Height ${filler.length} /BitsPerComponent 8 /ColorSpace /DeviceGray /Length ${filler.length} >>\nstream\n`,
);
const tail = new TextEncoder().encode("\nendstream\nendobj\n");
const file = new Uint8Array(copy.length + head.length + filler.length + tail.length);
file.set(copy);
file.set(head, copy.length);
file.set(filler, copy.length + head.length);
file.set(tail, copy.length + head.length + filler.length);
const path = join(folder, "copy.pdf");
writeFileSync(path, file);

const ours: number[] = [];
const theirs: number[] = [];
for (let i = 0; i < RUNS; i++) {
  ours.push(await timeMs(() => checkLeakedCopy(file, [])));
  theirs.push(await timeMs(() => execFileSync("pdftotext", [path, "-"], { maxBuffer: 256 << 20 })));
}
const mb = (file.length / 1024 / 1024).toFixed(0);
const check = summary(`leak-check ${mb} MB copy`, "ms", ours);
const yardstick = summary(`pdftotext ${mb} MB copy`, "ms", theirs);
vsYardstick(`leak-check ${mb} MB copy`, check, yardstick);
const memory = runTool(process.execPath, ["--import", "tsx", join(import.meta.dirname, "memory.ts"), path]).trim();
console.log(`leak-check peak memory / file: ${memory}`);

const SIDE = 4200;
/** The picture file, changed by the given ImageMagick options, as RGBA pixels with its long side made SIDE pixels. */
function rgbaOf(source: string, args: readonly string[] = []) {
  // Kept as JPEG too, as a phone or a scanner gives it, for the check in the browser below.
  const sized = `${source}.png`;
  runTool("convert", [source, ...args, "-resize", `${SIDE}x${SIDE}`, sized]);
  runTool("convert", [sized, "-quality", "90", `${source}.jpg`]);
  const [width, height] = runTool("identify", ["-format", "%w %h", sized]).split(" ").map(Number);
  const raw = `${source}.rgba`;
  runTool("convert", [sized, "-depth", "8", `rgba:${raw}`]);
  return { rgba: new Uint8Array(readFileSync(raw)), width, height, jpeg: readFileSync(`${source}.jpg`) };
}

// The chart page of a copy that holds only the chart, drawn a little over SIDE pixels tall.
const chartOnly = await chartCopy();
const chartPath = join(folder, "chart.pdf");
writeFileSync(chartPath, chartOnly);
const points = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(runTool("pdfinfo", [chartPath]))!;
const dpi = Math.ceil((SIDE * 72) / Math.max(Number(points[1]), Number(points[2])));
const page = join(folder, "chart-page.pgm");
writeFileSync(page, drawPage(chartOnly, 1, dpi, "pdftoppm"));
const photos = [
  { name: "chart page turned 2°", ...rgbaOf(page, ["-background", "white", "-rotate", "2"]), copyId: testMark.copyId },
  {
    name: "photograph",
    ...rgbaOf(join(debianPackage(folder, "mate-backgrounds"), "usr/share/backgrounds/mate/nature/LadyBird.jpg")),
    copyId: undefined,
  },
];
for (const { name, rgba, width, height, copyId } of photos) {
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    let found: string | undefined;
    times.push(await timeMs(() => (found = readPictureGrid([toGrayPicture(rgba, width, height)])?.copyId)));
    if (found !== copyId) throw new Error(`the ${name} read ${found ?? "nothing"}, not ${copyId ?? "nothing"}`);
  }
  summary(`leak-check ${width} × ${height} ${name}`, "ms", times);
}

// The whole check of each picture's JPEG in Debian's chromium, as the dialog
// runs it: decoded and read in the leak check's worker, while the interface
// thread's longest task is watched.
const PAGE_SCRIPT = `
import { runLeakCheck } from ${JSON.stringify(join(UI, "seller/leak/client.ts"))};
import { watchThread } from ${JSON.stringify(join(UI, "bench-support/thread-probe.ts"))};
window.check = async (base64) => {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const stop = watchThread();
  const started = performance.now();
  const checked = await runLeakCheck(bytes, []);
  return { ms: performance.now() - started, longest: stop(), copyId: checked.copyId ?? null };
};
`;
await withBenchPage(PAGE_SCRIPT, "check", async (call) => {
  for (const { name, jpeg, copyId } of photos) {
    const times: number[] = [];
    const longest: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      const answer = await call<{ ms: number; longest: number; copyId: string | null }>(
        "check",
        jpeg.toString("base64"),
      );
      if ((answer.copyId ?? undefined) !== copyId)
        throw new Error(`the ${name} read ${answer.copyId ?? "nothing"} in the browser, not ${copyId ?? "nothing"}`);
      times.push(answer.ms);
      longest.push(answer.longest);
    }
    summary(`leak-check ${name} JPEG in chromium's worker`, "ms", times);
    summary(`leak-check ${name} JPEG: the interface's longest task`, "ms", longest);
  }
});
rmSync(folder, { recursive: true, force: true });
