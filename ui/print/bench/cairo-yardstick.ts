// The PDF benchmarks' yardstick: pages drawn through cairo's PDF surface in
// a Python process of its own (cairo_pages.py), the fontconfig file that
// lets cairo find the print fonts, and the check that pdftoppm renders our
// file and cairo's alike before anything is timed.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { printFontPath } from "../testing/print-font-files";

/** cairo finds the print fonts through a fontconfig file in `folder` that lists their folders. */
export function fontConfig(folder: string): string {
  const dirs = (["sans", "sansBold", "mono", "monoBold"] as const).map(
    (k) => `<dir>${join(printFontPath(k), "..")}</dir>`,
  );
  const config = join(folder, "fonts.conf");
  writeFileSync(
    config,
    `<?xml version="1.0"?>\n<fontconfig>${dirs.join("")}<cachedir>${folder}/fc-cache</cachedir></fontconfig>\n`,
  );
  return config;
}

/** The yardstick in a process of its own: it writes the file once on start, then once more for each run asked. */
export class CairoWriter {
  private readonly process;
  private readonly answers;

  /** `kind` names the drawing of cairo_pages.py, `spec` the pages it draws (written as JSON into `folder`). */
  constructor(folder: string, kind: string, spec: unknown, config: string, output: string) {
    const specPath = join(folder, `${kind}.json`);
    writeFileSync(specPath, JSON.stringify(spec));
    const script = fileURLToPath(new URL("./cairo_pages.py", import.meta.url));
    this.process = spawn("/usr/bin/python3", [script, kind, specPath, output], {
      env: { ...process.env, FONTCONFIG_FILE: config },
      stdio: ["pipe", "pipe", "inherit"],
    });
    this.answers = createInterface({ input: this.process.stdout })[Symbol.asyncIterator]();
  }

  async answer(): Promise<{ seconds: number; bytes: number }> {
    const next = await this.answers.next();
    if (next.done) throw new Error("The cairo writer stopped before answering.");
    return JSON.parse(next.value);
  }

  run(): Promise<{ seconds: number; bytes: number }> {
    this.process.stdin.write("run\n");
    return this.answer();
  }

  close(): void {
    this.process.stdin.end();
  }
}

interface Grey {
  readonly width: number;
  readonly height: number;
  readonly pixels: Uint8Array;
}

/** Those pages (1-based) of a file as 8-bit grey pixels at 300 dpi, rendered into `folder`. */
function rendered(folder: string, path: string, prefix: string, pages: readonly number[]): Grey[] {
  const out = join(folder, prefix);
  for (const page of pages) {
    execFileSync("pdftoppm", ["-gray", "-r", "300", "-f", String(page), "-l", String(page), path, out]);
  }
  return readdirSync(folder)
    .filter((f) => f.startsWith(`${prefix}-`))
    .sort()
    .map((f) => pgm(readFileSync(join(folder, f))));
}

/** A binary PGM file: magic, width, height and maximum as text, one blank, then the bytes. */
function pgm(file: Uint8Array): Grey {
  const fields: string[] = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(file[at]))) at++;
    const start = at;
    while (!/\s/.test(String.fromCharCode(file[at]))) at++;
    fields.push(new TextDecoder().decode(file.subarray(start, at)));
  }
  return { width: Number(fields[1]), height: Number(fields[2]), pixels: file.subarray(at + 1) };
}

/** Each pixel as the mean of the square of 2 * radius + 1 pixels around it (edges repeated), through a summed-area table. */
function boxBlur({ width, height, pixels }: Grey, radius: number): Float64Array {
  const w = width + 1;
  const sums = new Float64Array(w * (height + 1));
  for (let y = 0; y < height; y++) {
    let row = 0;
    for (let x = 0; x < width; x++) {
      row += pixels[y * width + x];
      sums[(y + 1) * w + x + 1] = sums[y * w + x + 1] + row;
    }
  }
  const clampX = (x: number) => Math.min(width, Math.max(0, x));
  const clampY = (y: number) => Math.min(height, Math.max(0, y));
  const out = new Float64Array(width * height);
  for (let y = 0; y < height; y++) {
    const top = clampY(y - radius);
    const bottom = clampY(y + radius + 1);
    for (let x = 0; x < width; x++) {
      const left = clampX(x - radius);
      const right = clampX(x + radius + 1);
      const area = (bottom - top) * (right - left);
      out[y * width + x] =
        (sums[bottom * w + right] - sums[top * w + right] - sums[bottom * w + left] + sums[top * w + left]) / area;
    }
  }
  return out;
}

/**
 * The largest grey difference between the two files' pages
 * once both are blurred over 0.6 mm: the renderer places glyphs of Type3
 * fonts on whole pixels and hints text edges, which moves edges by a pixel;
 * a missing, added or changed letter, symbol or line moves far more ink.
 */
export function renderDifference(
  folder: string,
  kind: string,
  ours: string,
  cairo: string,
  pages: readonly number[],
): number {
  const a = rendered(folder, ours, `ours-${kind}`, pages);
  const b = rendered(folder, cairo, `cairo-${kind}`, pages);
  let largest = 0;
  a.forEach((page, i) => {
    if (page.width !== b[i].width || page.height !== b[i].height)
      throw new Error(`Page ${i + 1} renders at another size than cairo's.`);
    const x = boxBlur(page, 3);
    const y = boxBlur(b[i], 3);
    for (let p = 0; p < x.length; p++) largest = Math.max(largest, Math.abs(x[p] - y[p]));
  });
  return largest;
}
