import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { execFile, execFileSync } from "node:child_process";
import { promisify } from "node:util";
import { createPattern, rgbDeltaE, type Pattern } from "../../document";
import { entry } from "../../document/testing/fixtures";
import { random as seededRandom } from "../../document/testing/random";
import {
  buildPrintDocument,
  defaultPrintSettings,
  printDocumentsPdf,
  type ChartMode,
  type PrintSettings,
} from "../../print";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import type { ChartRead, Point, Quad, RgbaPicture } from "../types";
import { homographyFromRect, multiplyHomographies, translation } from "../../base/page-geometry/homography";
import { readChartPicture } from "../read/read-chart";
import { magickBarrel } from "../../bench-support/magick-barrel";

/** Where generated fixtures are kept between runs, keyed by a hash of what made them. */
export const FIXTURE_CACHE = join(dirname(fileURLToPath(import.meta.url)), "../../../build/chart-read-fixtures");

export interface PrintedChart {
  readonly name: string;
  readonly pattern: Pattern;
  readonly mode: ChartMode;
  readonly pdfPath: string;
  /** 1-based page of the chart (its first page). */
  readonly page: number;
  /** 1-based pages the chart printed on. */
  readonly pages: readonly number[];
  /** The grid's top-left corner and cell sides in points. */
  readonly x0: number;
  readonly y0: number;
  readonly cw: number;
  readonly ch: number;
}

const PALETTE = [
  { r: 200, g: 40, b: 50 },
  { r: 30, g: 110, b: 190 },
  { r: 240, g: 200, b: 40 },
  { r: 40, g: 150, b: 70 },
  { r: 120, g: 60, b: 150 },
  { r: 250, g: 250, b: 250 },
];

/** Cells with no symmetry: a diagonal band, a block near one corner and stripes that thin out. */
function lopsidedCells(pattern: Pattern, colors: number): void {
  const { cols, rows } = pattern.grid;
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      let key = ((c * 3 + r * r) >> 3) % colors;
      if (Math.abs(c - 2 * r) < 4) key = 1;
      if (c < cols / 4 && r > (2 * rows) / 3) key = 2;
      if ((c * c) % 17 === r % 5) key = 0;
      pattern.cells[r * cols + c] = key + 1;
    }
}

/** Library symbols of distinct shapes for the symbol chart's palette. */
const SYMBOLS = ["dot-medium", "square-hollow", "triangle-up-filled", "x-bold", "heart-filled", "diamond-hollow"];

function chartPattern(cols: number, rows: number, colors: number, craft: Pattern["craft"], symbols = false): Pattern {
  const pattern = createPattern({
    craft,
    cols,
    rows,
    id: `read-${cols}x${rows}`,
    now: new Date(0),
    palette: PALETTE.slice(0, colors).map((rgb, i) =>
      entry(i + 1, { name: `Shade ${i + 1}`, rgb, ...(symbols ? { symbolId: SYMBOLS[i] } : {}) }),
    ),
  });
  lopsidedCells(pattern, colors);
  return pattern;
}

const digest = (...parts: (string | Uint8Array)[]): string => {
  const h = createHash("sha256");
  for (const p of parts) h.update(p);
  return h.digest("hex").slice(0, 16);
};

/** Builds and writes one printed chart's PDF (kept in the cache folder). */
async function printChart(
  name: string,
  pattern: Pattern,
  mode: ChartMode,
  layout: Partial<PrintSettings> = {},
  pageCount = 1,
): Promise<PrintedChart> {
  const fonts = loadTestPrintFonts();
  const settings: PrintSettings = {
    ...defaultPrintSettings("en-US", pattern.craft),
    mode,
    sizing: "fitPage" as const,
    overlap: 0,
    fillChartPages: false,
    keyOnChartPages: true,
    pageMap: false,
    sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false },
    ...layout,
  };
  const doc = buildPrintDocument({ pattern, settings, fonts });
  const pages = doc.pages.map((p, i) => [p.kind, i] as const).filter(([kind]) => kind === "chart");
  if (pages.length !== pageCount) throw new Error(`${name}: the chart printed on ${pages.length} pages`);
  const { chart, pagination } = doc;
  if (!chart || !pagination) throw new Error(`${name}: no chart frame`);
  const gridW = pattern.grid.cols * pagination.cellWidth;
  const bytes = await printDocumentsPdf([doc], fonts, { creationDate: new Date(0), lang: "en-US" });
  const folder = join(FIXTURE_CACHE, digest(bytes));
  mkdirSync(folder, { recursive: true });
  const pdfPath = join(folder, `${name}.pdf`);
  if (!existsSync(pdfPath)) writeFileSync(pdfPath, bytes);
  return {
    name,
    pattern,
    mode,
    pdfPath,
    page: pages[0][1] + 1,
    pages: pages.map(([, i]) => i + 1),
    x0: chart.area.x + (chart.area.w - gridW) / 2,
    y0: chart.area.y,
    cw: pagination.cellWidth,
    ch: pagination.cellHeight,
  };
}

/** A symbol chart of the given size printed on one page (for the benchmark's real-size chart). */
export const printedSymbolChart = (cols: number, rows: number): Promise<PrintedChart> =>
  printChart(`symbols-${cols}x${rows}`, chartPattern(cols, rows, 5, "crossStitch", true), "symbols");

/** 40 x 70 in colour blocks on A4, 4 mm cells: two pages stacked, 3 rows printed on both, the key on each. */
export const printedTwoPageChart = (): Promise<PrintedChart> =>
  printChart(
    "blocks-40x70",
    chartPattern(40, 70, 6, "graphghan"),
    "blocks",
    { paper: "a4", sizing: "cell", cellMm: 4, overlap: 3 },
    2,
  );

/** Near shades (two tans, a beige beside a silver), each with its own symbol, as a cross-stitch chart might have. */
const NEAR_SHADES = [
  ["Tan", 210, 180, 140, "circle-filled"],
  ["Tan 2", 196, 166, 126, "square-hollow"],
  ["Brown", 181, 140, 100, "triangle-up-filled"],
  ["Tan 3", 200, 190, 175, "x-bold"],
  ["Silver", 192, 192, 192, "circle-hollow"],
  ["Navy", 30, 40, 90, "diamond-filled"],
  ["Coral", 240, 120, 100, "heart-filled"],
  ["Green", 60, 130, 80, "star-five"],
] as const;

/**
 * A 70 x 47 cross-stitch chart in eight near shades printed as Save PDF
 * prints it: blocks with symbols at the craft's cell size, the key on a
 * page of its own (not printed here), so the chart page has no key.
 */
export function printedNearShadesChart(mode: "blocksSymbols" | "symbols" = "blocksSymbols"): Promise<PrintedChart> {
  const pattern = createPattern({
    craft: "crossStitch",
    cols: 70,
    rows: 47,
    id: "read-near-shades",
    now: new Date(0),
    palette: NEAR_SHADES.map(([name, r, g, b, symbolId], i) => entry(i + 1, { name, rgb: { r, g, b }, symbolId })),
  });
  lopsidedCells(pattern, NEAR_SHADES.length);
  return printChart(`near-shades-70x47-${mode}`, pattern, mode, { sizing: "cell", keyOnChartPages: false });
}

let charts: Promise<PrintedChart[]> | undefined;

/** The two printed charts: 40 x 30 in colour blocks and 50 x 60 in symbols, each on one page with its key. */
export function printedCharts(): Promise<PrintedChart[]> {
  charts ??= Promise.all([
    printChart("blocks-40x30", chartPattern(40, 30, 6, "graphghan"), "blocks"),
    printChart("symbols-50x60", chartPattern(50, 60, 5, "crossStitch", true), "symbols"),
  ]);
  return charts;
}

/**
 * The read entries mapped to the printed palette (colour entries to the
 * nearest colour, symbol entries from the key in key order): the share of
 * cells read right and the share of wrong cells with confidence below 0.5.
 */
export function cellsRight(read: ChartRead, chart: PrintedChart): { right: number; flagged: number } {
  const palette = chart.pattern.palette;
  const keyOf = read.key.map((e, i) =>
    e.color
      ? palette.reduce((best, p) => (rgbDeltaE(p.rgb, e.color!) < rgbDeltaE(best.rgb, e.color!) ? p : best)).key
      : e.fromKey
        ? i + 1
        : -1,
  );
  let right = 0;
  let flagged = 0;
  chart.pattern.cells.forEach((truth, i) => {
    if (keyOf[read.cells[i]] === truth) right++;
    else if (read.confidence[i] < 0.5) flagged++;
  });
  const wrong = read.cells.length - right;
  return { right: right / read.cells.length, flagged: wrong ? flagged / wrong : 1 };
}

/** A picture file decoded to RGBA by ImageMagick. */
export function readPicture(path: string): RgbaPicture {
  const size = execFileSync("convert", [path, "-format", "%w %h", "info:"], { encoding: "utf8" }).trim().split(" ");
  const data = execFileSync("convert", [path, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 30 });
  return {
    width: Number(size[0]),
    height: Number(size[1]),
    data: new Uint8Array(data.buffer, data.byteOffset, data.length),
  };
}

/** A chart page (the first by default) rendered flat by pdftoppm at `dpi` (cached PNG path). */
export function renderPage(chart: PrintedChart, dpi: number, page = chart.page): string {
  const out = chart.pdfPath.replace(/\.pdf$/, page === chart.page ? `-${dpi}` : `-p${page}-${dpi}`);
  if (!existsSync(`${out}.png`))
    execFileSync("pdftoppm", [
      "-png",
      "-r",
      String(dpi),
      "-f",
      String(page),
      "-l",
      String(page),
      "-singlefile",
      chart.pdfPath,
      out,
    ]);
  return `${out}.png`;
}

/** The true line crossing (row r, column c) of a flat render at `dpi`, in picture coordinates. */
export function trueCrossing(chart: PrintedChart, dpi: number, r: number, c: number): Point {
  const s = dpi / 72;
  return { x: (chart.x0 + c * chart.cw) * s, y: (chart.y0 + r * chart.ch) * s };
}

/** How a photo-like copy is made from a flat render. */
export interface PhotoRecipe {
  /** Table border around the page, as a fraction of the longer side. */
  readonly border: number;
  /** Each corner's move inwards, as fractions of the width and height (top-left, top-right, bottom-right, bottom-left). */
  readonly corners: readonly (readonly [number, number])[];
  /** Barrel coefficient c of "0 0 c (1 - c)" (a bow), 0 for none. */
  readonly barrel: number;
  readonly blur: number;
  /** Darkening from the left edge to the right (0..1). */
  readonly shade: number;
  /** The whole picture's size, the page centred on it, instead of a border all round. */
  readonly extent?: { readonly width: number; readonly height: number };
}

/** A phone photo of a whole page: a 3,600 x 2,700 picture of a page rendered at 230 dpi (the benchmark's copies). */
export const PHONE_PHOTO: PhotoRecipe = {
  border: 0,
  corners: [
    [0.04, 0.02],
    [0.01, 0.05],
    [0.06, 0.03],
    [0.02, 0.01],
  ],
  barrel: 0.015,
  blur: 1.2,
  shade: 0.3,
  extent: { width: 3600, height: 2700 },
};

export interface PhotoCopy {
  readonly path: string;
  /** Maps a point of the flat render into the copy. */
  readonly map: (p: Point) => Point;
}

const run = promisify(execFile);

/**
 * A photo-like copy of a flat render: a dark table border, the page's
 * corners pulled in (perspective), a barrel bow, a lighting gradient, a blur
 * and JPEG quality 75. Cached by the render and the recipe.
 */
export async function photoCopy(renderPath: string, recipe: PhotoRecipe): Promise<PhotoCopy> {
  const size = execFileSync("convert", [renderPath, "-format", "%w %h", "info:"], { encoding: "utf8" })
    .trim()
    .split(" ");
  const w0 = Number(size[0]);
  const h0 = Number(size[1]);
  const b = Math.round(recipe.border * Math.max(w0, h0));
  const W = recipe.extent?.width ?? w0 + 2 * b;
  const H = recipe.extent?.height ?? h0 + 2 * b;
  const ox = recipe.extent ? Math.round((W - w0) / 2) : b;
  const oy = recipe.extent ? Math.round((H - h0) / 2) : b;
  const page = [
    { x: ox, y: oy },
    { x: ox + w0, y: oy },
    { x: ox + w0, y: oy + h0 },
    { x: ox, y: oy + h0 },
  ];
  const signs = [
    [1, 1],
    [-1, 1],
    [-1, -1],
    [1, -1],
  ];
  const moved = page.map((p, i) => ({
    x: p.x + signs[i][0] * recipe.corners[i][0] * w0,
    y: p.y + signs[i][1] * recipe.corners[i][1] * h0,
  }));
  const hom = multiplyHomographies(homographyFromRect(w0, h0, moved as unknown as Quad)!, translation(-ox, -oy))!;
  const c = recipe.barrel;
  const barrel = magickBarrel(W, H, c);
  const map = (p: Point): Point => {
    const x = p.x + ox;
    const y = p.y + oy;
    const w = hom[6] * x + hom[7] * y + hom[8];
    return barrel.forward({ x: (hom[0] * x + hom[1] * y + hom[2]) / w, y: (hom[3] * x + hom[4] * y + hom[5]) / w });
  };
  const key = digest(readFileSync(renderPath), JSON.stringify(recipe));
  const path = renderPath.replace(/\.png$/, `-photo-${key}.jpg`);
  if (!existsSync(path)) {
    const pairs = page.flatMap((p, i) => [p.x, p.y, moved[i].x, moved[i].y]).join(",");
    const table = "#3b3632";
    const canvas = recipe.extent
      ? ["-background", table, "-gravity", "center", "-extent", `${W}x${H}`, "+gravity"]
      : ["-bordercolor", table, "-border", String(b)];
    const args = [renderPath, ...canvas, "-virtual-pixel", "background", "-background", table];
    args.push("-distort", "Perspective", pairs);
    if (c !== 0) args.push("-distort", "Barrel", `0 0 ${c} ${1 - c}`);
    args.push(
      "(",
      "-size",
      `${H}x${W}`,
      `gradient:#ffffff-#${Math.round(255 * (1 - recipe.shade))
        .toString(16)
        .padStart(2, "0")
        .repeat(3)}`,
      "-rotate",
      "90",
      ")",
    );
    args.push("-compose", "Multiply", "-composite", "-blur", `0x${recipe.blur}`, "-quality", "75", path);
    await run("convert", args);
  }
  return { path, map };
}

/** A page shot from one side and a little from above: corners pulled in by up to 8%, a slight bow. */
export const SKEWED_PHOTO: PhotoRecipe = {
  border: 0.07,
  corners: [
    [0.0, 0.08],
    [0.08, 0.0],
    [0.03, 0.05],
    [0.06, 0.02],
  ],
  barrel: 0.01,
  blur: 1.2,
  shade: 0.4,
};

/** A random photo recipe of the kind the fixtures use: corners moved by up to 8% of a side, a small bow. */
export function randomRecipe(random: () => number): PhotoRecipe {
  return {
    border: 0.05 + 0.03 * random(),
    corners: Array.from({ length: 4 }, () => [0.08 * random(), 0.08 * random()] as const),
    barrel: 0.025 * random(),
    blur: 1.2,
    shade: 0.4 * random(),
  };
}

/** Runs the jobs at most `limit` at a time, answers in order. */
export async function inParallel<T>(jobs: readonly (() => Promise<T>)[], limit = 4): Promise<T[]> {
  const out: T[] = new Array(jobs.length);
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const i = next++;
      out[i] = await jobs[i]();
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, jobs.length) }, worker));
  return out;
}

export interface WarpOutcome {
  readonly right: boolean;
  readonly confidence: number;
  readonly path: string;
}

/**
 * Reads `count` random photo-like copies of the printed charts at 150 dpi
 * (alternating the two charts; copies made four at a time): whether each read
 * the printed count and with what size confidence.
 */
export async function readRandomWarps(count: number, seed: number): Promise<WarpOutcome[]> {
  const random = seededRandom(seed);
  const charts = await printedCharts();
  const jobs = Array.from({ length: count }, (_, i) => {
    const chart = charts[i % 2];
    const recipe = randomRecipe(random);
    return async () => ({ chart, copy: await photoCopy(renderPage(chart, 150), recipe) });
  });
  return (await inParallel(jobs)).map(({ chart, copy }) => {
    const p = readPicture(copy.path);
    const read: ChartRead = readChartPicture(p.data, p.width, p.height);
    const right = read.grid.cols === chart.pattern.grid.cols && read.grid.rows === chart.pattern.grid.rows;
    return { right, confidence: read.grid.sizeConfidence, path: copy.path };
  });
}
