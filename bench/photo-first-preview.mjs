// Through the real program's photo screen: a photograph chosen in the
// system's picture dialog, timed with this process's clock from the key
// that answers the dialog to the photo screen's trace line, written in the
// frame after its first chart preview was drawn. Each run starts the
// program afresh (one home, so after the first start the web view's cache
// is warm, as it is for a user), waits for its start screen, presses Use
// photo and types the picture's path. The pictures are real photographs
// from Debian packages: skimage's chelsea (451 × 300) and a 12.2 MP sunset.
//
// The trace line splits the time on the page's clock (and, by the system
// clock, the key to the dialog's answer on the page): reading the file over the command channel, the photo
// screen's code and its mounting, decoding, the engine worker's start with
// the hand-over of the pixels and the picture's analysis, asking for the
// preview (which older builds did only after the ready screen's first
// render), the preview's conversion while the ready screen renders, and
// drawing it up to the frame. The yardstick, run between the
// program's runs: the same picture decoded to the working size and converted
// with the same settings by the engine alone on this thread.
import { mkdtempSync, copyFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { accessibleSession, pause } from "../ui/e2e/boot-support.mjs";
import { dialogTitled, keys, press, startOnHome } from "../ui/e2e/boot-photo-flow.mjs";
import { x } from "../ui/e2e/support/program.mjs";
import { debianPackage } from "../ui/bench-support/debian-files.ts";
import { summary } from "../ui/bench-support/summary.ts";
import { engineAlone } from "./photo-first-preview-engine.mjs";

const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 1 : 5));
/** Another build of the program to time in place of build/marrowlace (an older one, to compare under the same load). */
const PROGRAM_FILE = process.argv[3];
const TRACE = /\[photo\] first preview drawn (\d+) ms after (\w+) at (\d+) \(([^)]*)\)/;
const PHASES = [
  ["dialog", "the key in the dialog to its answer on the page"],
  ["read", "reading the file over the command channel"],
  ["opening", "the photo screen's code and mounting it"],
  ["decoded", "decoding (working and display copies)"],
  ["analysed", "engine worker start, hand-over and analysis"],
  ["asked", "to the preview asked for (after the ready screen's first render in older builds)"],
  ["answered", "the preview's conversion in the worker (the ready screen rendering meanwhile), to its answer"],
  ["drawn", "drawing the preview, to its frame"],
  ["line", "the trace line from the page to this process"],
];

const folder = mkdtempSync(join(tmpdir(), "vq-first-preview-"));
const photos = [
  {
    name: "chelsea (451 × 300)",
    target: 300,
    file: join(debianPackage(folder, "python3-skimage"), "usr/lib/python3/dist-packages/skimage/data/chelsea.png"),
  },
  {
    name: "sunset (12.2 MP)",
    target: 1500,
    file: join(
      debianPackage(folder, "lomiri-wallpapers-16.04"),
      "usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg",
    ),
  },
].map((photo, i) => {
  // A short path of the picture's own type, typed into the dialog.
  const file = join(folder, `photo${i}${photo.file.slice(photo.file.lastIndexOf("."))}`);
  copyFileSync(photo.file, file);
  return {
    ...photo,
    file,
    times: [],
    phases: new Map(),
    engine: { decode: [], analysis: [], conversion: [], all: [] },
  };
});

/** One choice of the picture in a freshly started program: the time to its first preview, and the trace's parts. */
async function throughTheScreen(session, file) {
  const { program, id } = await startOnHome(session, [1200, 900], PROGRAM_FILE);
  try {
    await press(session, id, "push button", (n) => n === "Use photo");
    const dialog = await dialogTitled("^Choose a picture$");
    x("xdotool", ["windowfocus", "--sync", dialog]);
    x("xdotool", ["type", "--delay", "30", "/"]);
    await pause(300);
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "30", file]);
    await pause(300);
    const from = program.lines.length;
    const chosen = performance.now();
    const chosenWall = Date.now();
    x("xdotool", ["key", "Return"]);
    const line = await program.waitFor(TRACE, from, 60000);
    const total = performance.now() - chosen;
    const [, onPage, first, at, parts] = TRACE.exec(line);
    if (first !== "chosen") throw new Error(`the trace starts at ${first}, not at the dialog's answer: ${line}`);
    const phases = new Map(parts.split(", ").map((part) => [part.split(" ")[0], Number(part.split(" ")[1])]));
    // By the system clock, shared with the page: the key to the dialog's answer on the page; what is left is the trace line's way out.
    phases.set("dialog", Number(at) - chosenWall);
    phases.set("line", total - Number(onPage) - phases.get("dialog"));
    return { total, phases };
  } finally {
    await program.stop();
  }
}

const session = await accessibleSession();
try {
  // The first start fills the web view's cache; its time is reported on its own.
  const cold = await throughTheScreen(session, photos[0].file);
  for (let run = 0; run < RUNS; run++)
    for (const photo of photos) {
      const { total, phases } = await throughTheScreen(session, photo.file);
      photo.times.push(total);
      for (const [name, ms] of phases) photo.phases.set(name, [...(photo.phases.get(name) ?? []), ms]);
      const alone = await engineAlone(photo.file);
      photo.engine.decode.push(alone.decode);
      photo.engine.analysis.push(alone.analysis);
      photo.engine.conversion.push(alone.conversion);
      photo.engine.all.push(alone.decode + alone.analysis + alone.conversion);
    }
  summary(`first preview, ${photos[0].name}, first start (cold cache)`, "ms", [cold.total], 0);
  for (const photo of photos) {
    const median = summary(`first preview, ${photo.name}`, "ms", photo.times, 0);
    console.log(`first preview, ${photo.name} vs ${photo.target} ms target: ${(median / photo.target).toFixed(2)}`);
    // An older build's trace may lack a step: its time then falls in the next one.
    for (const [key, label] of PHASES) if (photo.phases.has(key)) summary(`  ${label}`, "ms", photo.phases.get(key), 0);
    const alone = summary(`engine alone, ${photo.name}: decoded, analysed and converted`, "ms", photo.engine.all, 0);
    summary("  decoding to the working size (ImageMagick)", "ms", photo.engine.decode, 0);
    summary("  analysis", "ms", photo.engine.analysis, 0);
    summary("  the preview's conversion", "ms", photo.engine.conversion, 0);
    console.log(`first preview, ${photo.name} vs yardstick: ${(median / alone).toFixed(2)}`);
  }
} finally {
  session.close();
  rmSync(folder, { recursive: true, force: true });
}
