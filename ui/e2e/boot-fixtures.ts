// Writes chart files for the boot end-to-end tests and benchmarks:
//   npx tsx e2e/boot-fixtures.ts <folder> <name>:<cols>x<rows>[:symbols|:c2c|:crossStitch|:backstitch|:noisy|:two|:lines|:patch|:sideways|:skeins] ...
// Each chart is a graphghan of four colours in diagonal bands, so a drawn
// chart is easy to tell from an empty backdrop; with ":symbols" each colour
// also has a chart symbol; with ":c2c" the chart is worked corner to corner
// (":crossStitch", cross stitch; ":backstitch", cross stitch with two
// backstitch lines of the fourth colour and one of a colour key 6 the
// palette lacks);
// with ":noisy" about one cell in 25 takes a neighbouring band's colour, as
// specks of a chart converted from a photo; with ":two" the chart has only
// the first two colours, its bands taking turns between them; with ":lines"
// a black frame five cells in from the edges is drawn over the bands, broken
// by one missing cell in its top side and one in its left side, as the
// outline of a converted line drawing often is; with ":patch" the chart is
// all the first colour (its background) but for a patch of the fourth,
// ten cells wide and eight tall, ten columns and eight rows in, and the
// palette has a black "Ink" that no cell uses; with ":sideways" the chart is
// worked side to side, its written rows running down its columns; with
// ":sampler" the chart is a cross-stitch chart with symbols and two
// colourways, "Spring" (active) and "Winter", whose stored print settings
// ask for landscape Letter with cells of 4.5 mm, no overlap, normal margins,
// chart pages that do not fill the page, no page map, no black-and-white
// sheets and the active colourway alone; with ":skeins" every colour's
// yarn comes in skeins of 50 yd.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { BackstitchLines, writeBackstitch } from "../document";
import { createPattern } from "../document/pattern/create";
import type { PaletteEntry, PaletteKey } from "../document/pattern/types";
import { serializeChart } from "../document/serializer";
import { defaultPrintSettings } from "../print";

const SYMBOLS = ["circle-filled", "square-hollow", "triangle-up-filled", "x-bold"];

const COLORS = [
  { r: 32, g: 96, b: 160 },
  { r: 230, g: 180, b: 40 },
  { r: 40, g: 140, b: 80 },
  { r: 200, g: 60, b: 60 },
];

/** Whether the cell is a speck of a noisy chart: a fixed hash of its place, so every run makes the same chart. */
const speck = (row: number, col: number): boolean => ((row * 7919 + col * 104729) ^ (row * col * 31)) % 25 === 0;

/** The fourth colour's patch: columns 10 to 19, rows 8 to 15. */
function drawPatch(cells: Uint16Array, cols: number): void {
  cells.fill(1);
  for (let row = 8; row < 16; row++) cells.fill(4, row * cols + 10, row * cols + 20);
}

/** A black frame five cells in from the edges, with a gap in the middle of its top side and of its left side. */
function drawBrokenFrame(cells: Uint16Array, cols: number, rows: number): void {
  const [left, top, right, bottom] = [5, 5, cols - 6, rows - 6];
  const gapCol = Math.floor((left + right) / 2);
  const gapRow = Math.floor((top + bottom) / 2);
  for (let col = left; col <= right; col++) {
    if (col !== gapCol) cells[top * cols + col] = 5;
    cells[bottom * cols + col] = 5;
  }
  for (let row = top; row <= bottom; row++) {
    if (row !== gapRow) cells[row * cols + left] = 5;
    cells[row * cols + right] = 5;
  }
}

/** The sampler's two colourways and its stored print settings. */
function samplerRecords(palette: readonly PaletteEntry[]): Record<string, unknown> {
  const winter = Object.fromEntries(
    palette.map((entry) => [
      String(entry.key),
      { name: `Frost ${entry.key}`, rgb: { r: 255 - entry.rgb.r, g: 255 - entry.rgb.g, b: 255 - entry.rgb.b } },
    ]),
  );
  return {
    "marrowlace.colorways": {
      activeId: "spring",
      colorways: [
        { id: "spring", name: "Spring", colors: {} },
        { id: "winter", name: "Winter", colors: winter },
      ],
    },
    "marrowlace.print": {
      ...defaultPrintSettings("en-US", "crossStitch"),
      orientation: "landscape",
      cellMm: 4.5,
      overlap: 0,
      sections: { cover: true, notes: true, materials: true, chart: true, instructions: false, terms: true },
      pageMap: false,
      fillChartPages: false,
    },
  };
}

async function chartBytes(name: string, cols: number, rows: number, extra: string | undefined): Promise<Uint8Array> {
  const sampler = extra === "sampler";
  const symbols = extra === "symbols" || sampler;
  const craft =
    extra === "c2c" || extra === "crossStitch"
      ? extra
      : sampler || extra === "backstitch"
        ? "crossStitch"
        : "graphghan";
  const colors = extra === "two" ? COLORS.slice(0, 2) : COLORS;
  const palette: PaletteEntry[] = colors.map((rgb, i) => ({
    key: (i + 1) as PaletteKey,
    name: `Band ${i + 1}`,
    abbrev: "",
    rgb,
    symbolId: symbols ? SYMBOLS[i] : "",
    order: i + 1,
    ...(extra === "skeins" ? { yarn: { yardsPerSkein: 50 } } : {}),
  }));
  if (extra === "lines" || extra === "patch")
    palette.push({ key: 5 as PaletteKey, name: "Ink", abbrev: "", rgb: { r: 0, g: 0, b: 0 }, symbolId: "", order: 5 });
  const pattern = createPattern({ craft, cols, rows, id: `e2e-${name}`, now: new Date(0), palette });
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const band = Math.floor((row + col) / 8) + (extra === "noisy" && speck(row, col) ? 1 : 0);
      pattern.cells[row * cols + col] = 1 + (band % colors.length);
    }
  }
  if (extra === "lines") drawBrokenFrame(pattern.cells, cols, rows);
  if (extra === "patch") drawPatch(pattern.cells, cols);
  if (extra === "backstitch") {
    // Line ends in half cells.
    const lines = new BackstitchLines();
    lines.add({ x0: 2, y0: 2, x1: 2 * cols - 2, y1: 2, key: 4 as PaletteKey });
    lines.add({ x0: 2, y0: 2, x1: 2, y1: 2 * rows - 2, key: 4 as PaletteKey });
    lines.add({ x0: 4, y0: 4, x1: 40, y1: 40, key: 6 as PaletteKey });
    writeBackstitch(pattern, lines);
  }
  // Worked side to side, with the finished-look question answered, so its written rows run down the chart's columns.
  const instructions =
    extra === "sideways"
      ? { ...pattern.instructions, workDirection: "sideToSide" as const, stitchesTurned: false }
      : pattern.instructions;
  const extensions = sampler ? { ...pattern.extensions, ...samplerRecords(palette) } : pattern.extensions;
  const meta = { ...pattern.meta, title: name };
  return (await serializeChart({ pattern: { ...pattern, instructions, extensions, meta } })).bytes;
}

const [folder, ...specs] = process.argv.slice(2);
for (const spec of specs) {
  const [name, size, extra] = spec.split(":");
  const [cols, rows] = size.split("x").map(Number);
  writeFileSync(join(folder, `${name}.marrowlace`), await chartBytes(name, cols, rows, extra));
}
