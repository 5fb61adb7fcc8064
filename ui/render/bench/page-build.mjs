// Bundles a benchmark entry of the render package into a folder with an
// index.html that loads it as the page's one module script.
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { build } from "vite";

const UI = resolve(import.meta.dirname, "../..");

export async function buildBenchPage(entry, folder, title) {
  await build({
    configFile: false,
    logLevel: "silent",
    root: UI,
    build: {
      outDir: folder,
      emptyOutDir: true,
      minify: true,
      target: "es2022",
      lib: { entry: join(UI, "render/bench", entry), formats: ["es"], fileName: () => "bench.js" },
    },
  });
  writeFileSync(
    join(folder, "index.html"),
    `<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>${title}</title>\n<script type="module" src="/bench.js"></script>\n</head>\n<body style="margin:0"></body>\n</html>\n`,
  );
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

/** The benchmark's figure lines ("name: median unit (min–max, N runs)") for a list of runs' frame times. */
export function figureLines(where, runs) {
  const line = (name, values, unit) =>
    `${where} ${name}: ${median(values).toFixed(2)} ${unit} (${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}, ${values.length} runs)`;
  return [
    line(
      "median frame time",
      runs.map((f) => median(f)),
      "ms",
    ),
    line(
      "worst frame",
      runs.map((f) => Math.max(...f)),
      "ms",
    ),
    // the first frame starts the overview map (its rows are filled a slice per frame) and runs the drawing code cold
    line(
      "worst frame after the first",
      runs.map((f) => Math.max(...f.slice(1))),
      "ms",
    ),
    line(
      "frames per run",
      runs.map((f) => f.length),
      "frames",
    ),
  ];
}

/** A run's slowest frames with what they did (frame number, time, level, new tiles, zoom, cells painted). */
export const slowestLine = (slowest) =>
  slowest
    .map((f) => `#${f.index} ${f.ms.toFixed(1)} ms ${f.level} +${f.rendered} z${f.zoom.toFixed(2)} cells ${f.painted}`)
    .join(", ");
