// The key labels of our own print, cropped from a flat render the way a key
// step crops them, and read by the build's text-recognition runner with the
// product's models (the print-label test and bench/ocr).
import { spawnSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { cropLabel } from "../labels/key-labels";
import { readChartPicture } from "../read/read-chart";
import type { RgbaPicture } from "../types";
import { printedCharts, readPicture, renderPage } from "./printed-charts";

const BUILD = resolve(import.meta.dirname, "../../../build");

export interface PrintedLabels {
  /** One crop per key entry, in key order. */
  readonly crops: readonly RgbaPicture[];
  /** The names printed beside the key squares, in the palette's order. */
  readonly printed: readonly string[];
}

/** The 40 x 30 colour chart rendered flat at `dpi`, read, and its key's label areas cropped. */
export async function printedLabelCrops(dpi: number): Promise<PrintedLabels> {
  const [blocks] = await printedCharts();
  const page = readPicture(renderPage(blocks, dpi));
  const read = readChartPicture(page.data, page.width, page.height, { source: "flat" });
  const crops = read.key.map((entry, i) => {
    const crop = entry.labelQuad ? cropLabel(page, entry.labelQuad) : null;
    if (!crop) throw new Error(`key entry ${i} has no label area in the picture`);
    return crop;
  });
  return { crops, printed: blocks.pattern.palette.map((p) => p.name) };
}

export interface NativeRead {
  readonly text: string;
  readonly confidence: number;
  /** The read's own time in the runner, models loaded. */
  readonly ms: number;
}

/** The crops written as raw RGBA files into `folder`: the runner's arguments. */
export function cropArguments(crops: readonly RgbaPicture[], folder: string): string[] {
  return crops.map((crop, i) => {
    const file = join(folder, `label-${i}.rgba`);
    writeFileSync(file, crop.data);
    return `${crop.width}x${crop.height}:${file}`;
  });
}

/** The runner and its fixed arguments (the runtime and the models of the build). */
export const OCR_RUNNER = {
  program: resolve(BUILD, "src/ocr/marrowlace_ocr_read_files"),
  args: [resolve(BUILD, "onnxruntime/lib"), resolve(BUILD, "ai")],
};

/** Reads the pictures named by `args` in one run of the runner, the models loaded once. */
export function readNative(args: readonly string[]): NativeRead[] {
  const ran = spawnSync(OCR_RUNNER.program, [...OCR_RUNNER.args, ...args], { encoding: "utf8" });
  if (ran.status !== 0) throw new Error(`text recognition failed: ${ran.stderr}`);
  return ran.stdout
    .trim()
    .split("\n")
    .map((line) => JSON.parse(line) as NativeRead);
}
