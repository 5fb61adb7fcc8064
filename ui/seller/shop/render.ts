// The shop pictures of a chart: a cover with the finished piece and its
// title, a peek at part of the chart, the list of colours and a close-up of
// the stitches, each on one of three backgrounds and marked with the seller's
// brand. Pixel buffers only, so the preview, the saved files and a worker
// draw them alike.
import type { RgbaPicture as LogoPicture } from "../../base/services/types";
import type { Rgb } from "../../base/vocabulary";
import type { Pattern, PaletteEntry } from "../../document";
import {
  finishedChartOf,
  finishedLookRenderer,
  fitText,
  measureTextRun,
  parseSymbolPath,
  wrapText,
  contrastInk,
  type PictureWatermark,
  type PrintFontSet,
} from "../../print";
import {
  CHART_SYMBOLS,
  drawPictureScaled,
  fillFontText,
  fillPolygons,
  fillRectRgba,
  FinishedLookRenderer,
  flattenPath,
  layoutWatermark,
  newRgbaImage,
  roundedRectPolygon,
  yarnLookOf,
  type RgbaPicture,
  type Polygon,
} from "../../render";
import {
  SHOP_SIDE_MAX,
  SHOP_SIDE_MIN,
  type ShopPictureConfig,
  type ShopPictureKind,
  type ShopPictureSize,
} from "./config";
import { fillWording, type ShopWording } from "./wording";

export type ShopBackground = "plain" | "linen" | "dark";
export const SHOP_BACKGROUNDS: readonly ShopBackground[] = ["plain", "linen", "dark"];

export interface ShopBackdrop {
  readonly ground: Rgb;
  readonly ink: Rgb;
  readonly muted: Rgb;
  readonly shadow: number;
  readonly paper: Rgb;
}

const PAPER: Rgb = { r: 255, g: 255, b: 255 };
export const SHOP_BACKDROPS: Readonly<Record<ShopBackground, ShopBackdrop>> = {
  plain: {
    ground: { r: 255, g: 255, b: 255 },
    ink: { r: 28, g: 25, b: 22 },
    muted: { r: 104, g: 98, b: 92 },
    shadow: 0.2,
    paper: PAPER,
  },
  linen: {
    ground: { r: 239, g: 233, b: 223 },
    ink: { r: 36, g: 31, b: 27 },
    muted: { r: 110, g: 101, b: 92 },
    shadow: 0.24,
    paper: PAPER,
  },
  dark: {
    ground: { r: 40, g: 38, b: 36 },
    ink: { r: 246, g: 242, b: 236 },
    muted: { r: 176, g: 168, b: 158 },
    shadow: 0.5,
    paper: PAPER,
  },
};

/** The grid colours of chart pictures: minor lines and every tenth line. */
const GRID_MINOR: Rgb = { r: 194, g: 194, b: 194 };
const GRID_MAJOR: Rgb = { r: 68, g: 68, b: 68 };
const WATERMARK_INK: Rgb = { r: 28, g: 25, b: 22 };

export interface ShopBrand {
  readonly businessName: string;
  readonly logo: LogoPicture | null;
}

/** Everything the pictures of one chart are drawn from. */
export interface ShopListing {
  readonly source: Pattern;
  /** The title, or "" when it is not to be shown. */
  readonly title: string;
  readonly fonts: PrintFontSet;
  readonly brand: ShopBrand | null;
  readonly watermark: PictureWatermark | null;
  /** Symbol path data by symbol id, in a 100-unit box. */
  readonly symbols: Readonly<Record<string, string>>;
  readonly wording: ShopWording;
}

export interface ShopPictureOptions {
  readonly background?: ShopBackground;
  readonly showTitle?: boolean;
  readonly previewLabel?: boolean;
  readonly peekPercent?: number;
  /** The chart peek's centre in cells; default the chart's centre. */
  readonly peekCenter?: { readonly col: number; readonly row: number } | null;
  readonly config: ShopPictureConfig;
}

export interface ShopPicture {
  readonly kind: ShopPictureKind;
  readonly width: number;
  readonly height: number;
  readonly picture: RgbaPicture;
  /** The cover's stitches came out smaller than 3 pixels. */
  readonly downscaled: boolean;
}

/** The built-in chart symbols' path data by id. */
export const BUILT_IN_SYMBOL_PATHS: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(CHART_SYMBOLS.map((s) => [s.id, s.d])),
);

interface Frame {
  readonly picture: RgbaPicture;
  readonly W: number;
  readonly H: number;
  readonly S: number;
  readonly look: ShopBackdrop;
}

/** A logo as the scaled drawing reads it. */
const asSource = (p: LogoPicture) => ({
  width: p.width,
  height: p.height,
  rgba:
    p.data instanceof Uint8ClampedArray
      ? p.data
      : new Uint8ClampedArray(p.data.buffer, p.data.byteOffset, p.data.length),
});
const clamp = (v: number, min: number, max: number) => Math.min(max, Math.max(min, v));
const smoothstep = (d: number) => d * d * (3 - 2 * d);

/** A side as drawn: rounded and held to 320 … 4,096 (320 for anything not a number). */
const pictureSide = (v: number) =>
  Number.isFinite(v) ? clamp(Math.round(v), SHOP_SIDE_MIN, SHOP_SIDE_MAX) : SHOP_SIDE_MIN;

/** True when some cell of the chart holds a colour. */
export const hasStitches = (pattern: Pattern): boolean => pattern.cells.some((key) => key !== 0);

/** Draws one picture of the listing at a size. */
export function renderShopPicture(
  listing: ShopListing,
  kind: ShopPictureKind,
  size: ShopPictureSize,
  options: ShopPictureOptions,
): ShopPicture {
  const W = pictureSide(size.width);
  const H = pictureSide(size.height);
  const look = SHOP_BACKDROPS[options.background ?? "plain"];
  const frame: Frame = { picture: newRgbaImage(W, H, look.ground), W, H, S: Math.min(W, H), look };
  let downscaled = false;
  let marked = false;
  if (kind === "cover") ({ downscaled, marked } = drawCover(frame, listing, options));
  else if (kind === "chart") drawChartPeek(frame, listing, options);
  else if (kind === "colors") drawColors(frame, listing);
  else drawCloseup(frame, listing, options);
  if (!marked && listing.watermark && listing.brand) drawShopWatermark(frame, listing, kind === "chart");
  return { kind, width: W, height: H, picture: frame.picture, downscaled };
}

// ---- the brand's watermark

function drawShopWatermark(frame: Frame, listing: ShopListing, centred: boolean): void {
  const mark = listing.watermark!;
  const { logo, businessName } = listing.brand!;
  const settings = centred ? { ...mark, position: "center" as const } : mark;
  const layout = layoutWatermark(
    frame.W,
    frame.H,
    { logo: logo ? { width: logo.width, height: logo.height } : null, businessName },
    settings,
    (text, size) => measureTextRun(listing.fonts, text, "sansBold", size),
  );
  if (!layout) return;
  if (layout.logo && logo)
    drawPictureScaled(
      frame.picture,
      asSource(logo),
      layout.logo.x,
      layout.logo.y,
      layout.logo.w,
      layout.logo.h,
      layout.alpha,
    );
  if (layout.text) {
    const { text, x, y, size } = layout.text;
    fillFontText(frame.picture, listing.fonts.sansBold, text, x, y, size, WATERMARK_INK, layout.alpha);
  }
}

// ---- the cover

const rowStitchOf = (pattern: Pattern) => pattern.instructions.rowStitch ?? "sc";

function drawCover(
  frame: Frame,
  listing: ShopListing,
  options: ShopPictureOptions,
): { downscaled: boolean; marked: boolean } {
  const { picture, W, H, S, look } = frame;
  const { fonts } = listing;
  const m = Math.round(S * 0.065);
  const t = Math.round(S * 0.052);
  const l = Math.round(S * 0.019);
  const b = Math.round(S * 0.075);
  const stampMax = Math.round(W * 0.3);
  const brand = listing.brand && (listing.brand.logo || listing.brand.businessName.trim()) ? listing.brand : null;
  const label = options.previewLabel ?? true;
  const title = (options.showTitle ?? true) ? listing.title.trim() : "";

  const titleWidth = W - 2 * m - (brand ? stampMax + m / 2 : 0);
  let lines = title ? wrapText(fonts, "sansBold", t, title, titleWidth) : [];
  if (lines.length > 2) lines = [lines[0], fitText(fonts, "sansBold", t, lines.slice(1).join(" "), titleWidth)];
  let block = lines.length * 1.14 * t + (label ? 2.2 * l : 0);
  if (brand) block = Math.max(block, b);
  const gap = block > 0 ? Math.round(S * 0.045) : 0;

  const chart = finishedChartOf(listing.source);
  const renderer = finishedLookRenderer(chart, { ground: look.ground });
  const areaW = W - 2 * m;
  const areaH = H - 2 * m - block - gap;
  const at100 = renderer.pieceSize(100);
  let cell = 100 * Math.min(areaW / at100.width, areaH / at100.height);
  const fitsArea = (c: number) => {
    const s = renderer.pieceSize(Math.max(0.5, c));
    return s.width <= areaW && s.height <= areaH;
  };
  for (let i = 0; i < 8 && !fitsArea(cell); i++) cell *= 0.99;
  const downscaled = cell < 3;
  cell = Math.max(0.5, cell);
  const piece = renderer.pieceSize(cell);
  const px = Math.round(m + (areaW - piece.width) / 2);
  const py = Math.round(m + (areaH - piece.height) / 2);
  drawPieceShadow(frame, renderer, chart.source, cell, px, py, piece);
  renderer.paintInto(picture, cell, {
    offX: px,
    offY: py,
    clip: [px, py, px + piece.width, py + piece.height],
    backdrop: null,
  });

  lines.forEach((line, i) =>
    fillFontText(picture, fonts.sansBold, line, m, H - m - block + 0.92 * t + i * 1.14 * t, t, look.ink),
  );
  if (label) fillFontText(picture, fonts.sans, listing.wording.digitalPreview, m, H - m - 0.35 * l, l, look.muted);
  if (brand) drawBrandStamp(frame, fonts, brand, W - m, H - m, b, stampMax);
  return { downscaled, marked: brand !== null };
}

/** The logo at height h, or the business name, with its bottom-right corner at (right, bottom). */
function drawBrandStamp(
  frame: Frame,
  fonts: PrintFontSet,
  brand: ShopBrand,
  right: number,
  bottom: number,
  h: number,
  maxWidth: number,
): void {
  const { logo } = brand;
  if (logo && logo.width > 0 && logo.height > 0) {
    let w = (h * logo.width) / logo.height;
    let lh = h;
    if (w > maxWidth) {
      lh = (maxWidth * logo.height) / logo.width;
      w = maxWidth;
    }
    drawPictureScaled(frame.picture, asSource(logo), right - w, bottom - lh, w, lh);
    return;
  }
  const size = 0.42 * h;
  const name = fitText(fonts, "sansBold", size, brand.businessName.trim(), maxWidth);
  const width = measureTextRun(fonts, name, "sansBold", size);
  fillFontText(frame.picture, fonts.sansBold, name, right - width, bottom - 0.25 * size, size, frame.look.ink);
}

/**
 * The soft shadow under the piece: which coarse cells lie on stitches,
 * blurred by three box passes each way, then sampled bilinearly under every
 * picture pixel near the piece, offset a little right and further down.
 */
function drawPieceShadow(
  frame: Frame,
  renderer: FinishedLookRenderer,
  source: { readonly grid: Pattern["grid"]; readonly cells: Uint16Array; readonly craft?: Pattern["craft"] },
  cell: number,
  px: number,
  py: number,
  piece: { readonly width: number; readonly height: number },
): void {
  const { picture, S, W, H } = frame;
  const k = Math.max(2, Math.round(S / 300));
  const r = Math.max(2, Math.round((S * 0.018) / k));
  const border = 2 * r;
  const gw = Math.ceil(piece.width / k) + 2 * border;
  const gh = Math.ceil(piece.height / k) + 2 * border;
  const grid = new Float32Array(gw * gh);
  const { cols, rows, cellAspect } = source.grid;
  const offset = source.grid.offset ?? "none";
  const origin = renderer.pieceOrigin(cell);
  const cw = cell * cellAspect;
  const whole = yarnLookOf(source.craft) === "cross" || yarnLookOf(source.craft) === "filet";
  for (let j = 0; j < gh; j++) {
    const y = (j - border + 0.5) * k;
    for (let i = 0; i < gw; i++) {
      const x = (i - border + 0.5) * k;
      if (x < 0 || y < 0 || x >= piece.width || y >= piece.height) continue;
      if (whole) {
        grid[j * gw + i] = 1;
        continue;
      }
      let row = Math.floor((y - origin.y) / cell);
      const col0 = Math.floor((x - origin.x) / cw);
      const shiftX = offset === "rows" && ((row % 2) + 2) % 2 === 1 ? cw / 2 : 0;
      const col = shiftX ? Math.floor((x - origin.x - shiftX) / cw) : col0;
      if (offset === "columns" && ((col % 2) + 2) % 2 === 1) row = Math.floor((y - origin.y - cell / 2) / cell);
      if (col >= 0 && row >= 0 && col < cols && row < rows && source.cells[row * cols + col] !== 0)
        grid[j * gw + i] = 1;
    }
  }
  const scratch = new Float32Array(Math.max(gw, gh));
  for (let pass = 0; pass < 3; pass++) {
    boxBlur(grid, gw, gh, r, 1, gw, scratch);
    boxBlur(grid, gh, gw, r, gw, 1, scratch);
  }
  const dx = Math.round(S * 0.004);
  const dy = Math.round(S * 0.012);
  const strength = frame.look.shadow;
  const x0 = Math.max(0, px + dx - border * k);
  const x1 = Math.min(W, px + dx + piece.width + border * k);
  const y0 = Math.max(0, py + dy - border * k);
  const y1 = Math.min(H, py + dy + piece.height + border * k);
  const data = picture.data;
  for (let Y = y0; Y < y1; Y++) {
    const v = (Y + 0.5 - py - dy) / k + border - 0.5;
    const j0 = Math.floor(v);
    const fy = v - j0;
    if (j0 < -1 || j0 >= gh) continue;
    for (let X = x0; X < x1; X++) {
      const u = (X + 0.5 - px - dx) / k + border - 0.5;
      const i0 = Math.floor(u);
      const fx = u - i0;
      const at = (i: number, j: number) => (i >= 0 && j >= 0 && i < gw && j < gh ? grid[j * gw + i] : 0);
      const s =
        (at(i0, j0) * (1 - fx) + at(i0 + 1, j0) * fx) * (1 - fy) +
        (at(i0, j0 + 1) * (1 - fx) + at(i0 + 1, j0 + 1) * fx) * fy;
      if (s <= 0.002) continue;
      const f = 1 - s * strength;
      const n = (Y * W + X) * 4;
      data[n] *= f;
      data[n + 1] *= f;
      data[n + 2] *= f;
    }
  }
}

/** One box pass of radius r along lines of `length` values, `step` apart, `count` lines `stride` apart; zero outside. */
function boxBlur(
  values: Float32Array,
  length: number,
  count: number,
  r: number,
  step: number,
  stride: number,
  scratch: Float32Array,
): void {
  const n = 2 * r + 1;
  for (let line = 0; line < count; line++) {
    const base = line * stride;
    for (let i = 0; i < length; i++) scratch[i] = values[base + i * step];
    let sum = 0;
    for (let i = 0; i <= Math.min(r, length - 1); i++) sum += scratch[i];
    for (let i = 0; i < length; i++) {
      values[base + i * step] = sum / n;
      if (i + r + 1 < length) sum += scratch[i + r + 1];
      if (i - r >= 0) sum -= scratch[i - r];
    }
  }
}

// ---- the chart peek

/** The part of the chart the peek shows: first column and row, and how many of each. */
export function peekWindow(
  grid: { readonly cols: number; readonly rows: number },
  percent: number,
  peek: ShopPictureConfig["peek"],
  center?: { readonly col: number; readonly row: number } | null,
): { col: number; row: number; cols: number; rows: number } {
  const share = clamp(Number.isFinite(percent) ? percent : peek.default, peek.min, peek.max) / 100;
  const q = Math.sqrt(share);
  const cols = clamp(Math.round(grid.cols * q), 1, grid.cols);
  const rows = clamp(Math.round(grid.rows * q), 1, grid.rows);
  const c = center ?? { col: grid.cols / 2, row: grid.rows / 2 };
  return {
    col: clamp(Math.round(c.col - cols / 2), 0, grid.cols - cols),
    row: clamp(Math.round(c.row - rows / 2), 0, grid.rows - rows),
    cols,
    rows,
  };
}

/**
 * The peek's centre after the pointer moved (dx, dy) over a preview shown
 * w × h: the chart moves with the pointer, so the centre moves against it,
 * by the share of the shown part the pointer crossed; held to the cells.
 */
export function movedPeekCenter(
  center: { readonly col: number; readonly row: number },
  dx: number,
  dy: number,
  shown: { readonly width: number; readonly height: number },
  grid: { readonly cols: number; readonly rows: number },
  percent: number,
): { col: number; row: number } {
  const q = Math.sqrt(percent / 100);
  return {
    col: clamp(center.col - (dx / shown.width) * grid.cols * q, 0, grid.cols - 1),
    row: clamp(center.row - (dy / shown.height) * grid.rows * q, 0, grid.rows - 1),
  };
}

const symbolPolygons = new Map<string, readonly Polygon[] | null>();

/** A symbol's outline in its 100-unit box, parsed once; null when the path data does not parse. */
function symbolOutline(d: string): readonly Polygon[] | null {
  let polygons = symbolPolygons.get(d);
  if (polygons === undefined) {
    try {
      polygons = flattenPath(parseSymbolPath(d));
    } catch {
      polygons = null;
    }
    symbolPolygons.set(d, polygons);
  }
  return polygons;
}

const scaled = (polygons: readonly Polygon[], s: number, x: number, y: number): Polygon[] =>
  polygons.map((p) => p.map((v, i) => (i % 2 === 0 ? x + v * s : y + v * s)));

function drawChartPeek(frame: Frame, listing: ShopListing, options: ShopPictureOptions): void {
  const { picture, W, H, S, look } = frame;
  const { grid, cells, palette } = listing.source;
  const offset = grid.offset ?? "none";
  const view = peekWindow(
    grid,
    options.peekPercent ?? options.config.peek.default,
    options.config.peek,
    options.peekCenter,
  );
  const m = Math.round(S * 0.06);
  const unitsW = view.cols + (offset === "rows" ? 0.5 : 0);
  const unitsH = view.rows + (offset === "columns" ? 0.5 : 0);
  const ch = Math.min((H - 2 * m) / unitsH, (W - 2 * m) / (unitsW * grid.cellAspect));
  const cw = ch * grid.cellAspect;
  const paperW = unitsW * cw;
  const paperH = unitsH * ch;
  const left = Math.round((W - paperW) / 2);
  const top = Math.round((H - paperH) / 2);
  const right = Math.round(left + paperW);
  const bottom = Math.round(top + paperH);
  fillRectRgba(picture, left, top, right - left, bottom - top, look.paper);

  const colours = new Map(palette.map((entry) => [entry.key as number, entry]));
  const small = Math.min(cw, ch);
  const g = Math.max(1, Math.round(small / 24));
  const xAt = (k: number) => Math.round(left + k * cw);
  const yAt = (k: number) => Math.round(top + k * ch);
  for (let r = 0; r < view.rows; r++) {
    const row = view.row + r;
    for (let c = 0; c < view.cols; c++) {
      const col = view.col + c;
      const entry = colours.get(cells[row * grid.cols + col]);
      if (!entry) continue;
      const sx = offset === "rows" && row % 2 === 1 ? 0.5 : 0;
      const sy = offset === "columns" && col % 2 === 1 ? 0.5 : 0;
      const x0 = xAt(c + sx);
      const x1 = xAt(c + 1 + sx);
      const y0 = yAt(r + sy);
      const y1 = yAt(r + 1 + sy);
      fillRectRgba(picture, x0, y0, x1 - x0, y1 - y0, entry.rgb);
      if (small >= 10) drawCellSymbol(picture, listing, entry, (x0 + x1) / 2, (y0 + y1) / 2, 0.78 * small);
      if (small >= 4) {
        fillRectRgba(picture, x0, y0, x1 - x0, g, GRID_MINOR);
        fillRectRgba(picture, x0, y0, g, y1 - y0, GRID_MINOR);
      }
    }
  }
  if (offset === "none") {
    // every tenth line of the chart, held to the paper
    const bar = Math.max(2, 2 * g);
    const across = (from: number, to: number, at: number) => {
      const a = Math.max(from, Math.round(at - bar / 2));
      return [a, Math.min(to, Math.round(at - bar / 2) + bar) - a] as const;
    };
    for (let c = 0; c <= view.cols; c++)
      if ((view.col + c) % 10 === 0) {
        const [x, w] = across(left, right, xAt(c));
        fillRectRgba(picture, x, top, w, bottom - top, GRID_MAJOR);
      }
    for (let r = 0; r <= view.rows; r++)
      if ((view.row + r) % 10 === 0) {
        const [y, h] = across(top, bottom, yAt(r));
        fillRectRgba(picture, left, y, right - left, h, GRID_MAJOR);
      }
  }

  const whole = view.cols === grid.cols && view.rows === grid.rows;
  if (whole) {
    fillRectRgba(picture, left, top, right - left, g, GRID_MAJOR);
    fillRectRgba(picture, left, bottom - g, right - left, g, GRID_MAJOR);
    fillRectRgba(picture, left, top, g, bottom - top, GRID_MAJOR);
    fillRectRgba(picture, right - g, top, g, bottom - top, GRID_MAJOR);
    return;
  }
  fadeEdges(frame, [left, top, right, bottom], {
    left: view.col > 0,
    top: view.row > 0,
    right: view.col + view.cols < grid.cols,
    bottom: view.row + view.rows < grid.rows,
  });
}

function drawCellSymbol(
  picture: RgbaPicture,
  listing: ShopListing,
  entry: PaletteEntry,
  cx: number,
  cy: number,
  size: number,
): void {
  const d = listing.symbols[entry.symbolId];
  const outline = d ? symbolOutline(d) : null;
  if (!outline) return;
  fillPolygons(
    picture,
    scaled(outline, size / 100, cx - size / 2, cy - size / 2),
    contrastInk(entry.rgb),
    1,
    "evenodd",
  );
}

/** Each edge where the chart goes on fades into the ground over 8 % of the paper's shorter side. */
function fadeEdges(
  frame: Frame,
  [left, top, right, bottom]: readonly [number, number, number, number],
  edges: { readonly left: boolean; readonly top: boolean; readonly right: boolean; readonly bottom: boolean },
): void {
  const { picture, W } = frame;
  const span = Math.round(0.08 * Math.min(right - left, bottom - top));
  if (span <= 0) return;
  const { ground } = frame.look;
  const share = (d: number) => (d >= span ? 1 : smoothstep(Math.max(0, d) / span));
  const data = picture.data;
  for (let y = top; y < bottom; y++) {
    const fy = (edges.top ? share(y + 0.5 - top) : 1) * (edges.bottom ? share(bottom - y - 0.5) : 1);
    for (let x = left; x < right; x++) {
      const f = fy * (edges.left ? share(x + 0.5 - left) : 1) * (edges.right ? share(right - x - 0.5) : 1);
      if (f >= 1) continue;
      const n = (y * W + x) * 4;
      data[n] = ground.r + (data[n] - ground.r) * f;
      data[n + 1] = ground.g + (data[n + 1] - ground.g) * f;
      data[n + 2] = ground.b + (data[n + 2] - ground.b) * f;
    }
  }
}

// ---- the colours

export interface ShopColour {
  readonly entry: PaletteEntry;
  readonly count: number;
}

/** The palette entries some cell uses, by display order then key, with their cell counts. */
export function usedColours(pattern: Pattern): ShopColour[] {
  const counts = new Map<number, number>();
  for (const key of pattern.cells) if (key !== 0) counts.set(key, (counts.get(key) ?? 0) + 1);
  return pattern.palette
    .filter((entry) => counts.has(entry.key))
    .sort((a, b) => a.order - b.order || a.key - b.key)
    .map((entry) => ({ entry, count: counts.get(entry.key)! }));
}

/** How the colour list is laid out: columns, rows a column, the colours shown and how many are left out. */
export interface ColourListLayout {
  readonly columns: 1 | 2;
  readonly rowsPerColumn: number;
  readonly rowHeight: number;
  readonly shown: number;
  readonly more: number;
}

/** Where the colour list runs on a picture H tall with shorter side S: under the heading, above the note. */
export function colourListBox(H: number, S: number): { top: number; height: number } {
  const m = Math.round(S * 0.07);
  const top = m + 1.9 * Math.round(S * 0.048);
  return { top, height: H - m - 2.2 * Math.round(S * 0.02) - top };
}

export function colourListLayout(count: number, listHeight: number, S: number): ColourListLayout {
  const perColumn = Math.max(1, Math.floor(listHeight / (S * 0.075)));
  const columns = count > perColumn ? 2 : 1;
  const capacity = columns * perColumn;
  const shown = count > capacity ? capacity - 1 : count;
  const more = count - shown;
  const slots = shown + (more > 0 ? 1 : 0);
  const rowsPerColumn = Math.max(1, Math.ceil(slots / columns));
  return { columns, rowsPerColumn, rowHeight: Math.min(S * 0.12, listHeight / rowsPerColumn), shown, more };
}

/** A palette entry's yarn or thread line: brand and line, then the colour code; or the thread's brand and code. */
export function colourDetails(entry: PaletteEntry): string {
  const { yarn, thread } = entry;
  if (yarn) {
    const name = [yarn.brand, yarn.line].filter((s) => s && s.trim()).join(" ");
    const code = yarn.colorCode?.trim() ?? "";
    const text = name && code ? `${name} · ${code}` : name || code;
    if (text) return text;
  }
  if (thread) return [thread.brand, thread.code].filter((s) => s && s.trim()).join(" ");
  return "";
}

function drawColors(frame: Frame, listing: ShopListing): void {
  const { picture, W, H, S, look } = frame;
  const { fonts, wording } = listing;
  const m = Math.round(S * 0.07);
  const hs = Math.round(S * 0.048);
  const ns = Math.round(S * 0.02);
  fillFontText(picture, fonts.sansBold, wording.colorsHeading, m, m + 0.8 * hs, hs, look.ink);
  fillFontText(picture, fonts.sans, wording.colorsApproximate, m, H - m + 0.2 * ns, ns, look.muted);
  const { top: listTop, height: listHeight } = colourListBox(H, S);
  const colours = usedColours(listing.source);
  if (colours.length === 0) return;
  const layout = colourListLayout(colours.length, listHeight, S);
  const gap = Math.round(S * 0.05);
  const colW = (W - 2 * m - (layout.columns - 1) * gap) / layout.columns;
  const rowH = layout.rowHeight;
  const nameSize = Math.round(Math.min(0.27 * rowH, 0.03 * S));
  const countSize = Math.round(0.78 * nameSize);
  const swatch = Math.round(0.8 * rowH);
  const slots = layout.shown + (layout.more > 0 ? 1 : 0);
  for (let i = 0; i < slots; i++) {
    const x = m + Math.floor(i / layout.rowsPerColumn) * (colW + gap);
    const y = listTop + (i % layout.rowsPerColumn) * rowH;
    const mid = y + rowH / 2;
    if (i === layout.shown) {
      const more = fillWording(wording.moreColors, { n: wording.formatNumber(layout.more) });
      fillFontText(picture, fonts.sansBold, more, x, mid + 0.36 * nameSize, nameSize, look.muted);
      continue;
    }
    const { entry, count } = colours[i];
    drawSwatch(frame, listing.source, entry, x, Math.round(mid - swatch / 2), swatch);
    const textX = x + swatch + Math.round(S * 0.025);
    const countText = fillWording(wording.count, {
      n: wording.formatNumber(count),
      unit: count === 1 ? wording.unitSingular : wording.unitPlural,
    });
    const countW = measureTextRun(fonts, countText, "mono", countSize);
    const details = colourDetails(entry);
    const nameBaseline = details ? mid - 0.12 * nameSize : mid + 0.36 * nameSize;
    const name = fitText(fonts, "sansBold", nameSize, entry.name, x + colW - countW - textX - S * 0.02);
    fillFontText(picture, fonts.sansBold, name, textX, nameBaseline, nameSize, look.ink);
    fillFontText(picture, fonts.mono, countText, x + colW - countW, nameBaseline, countSize, look.muted);
    if (details) {
      const line = fitText(fonts, "sans", countSize, details, x + colW - textX);
      fillFontText(picture, fonts.sans, line, textX, mid + 1.15 * countSize, countSize, look.muted);
    }
  }
}

/** A small piece of one colour in the finished look, clipped to a rounded square. */
function drawSwatch(frame: Frame, pattern: Pattern, entry: PaletteEntry, x: number, y: number, side: number): void {
  if (side < 1) return;
  const aspect = pattern.grid.cellAspect;
  const rows = 4;
  // the swatch is square: 4 rows, and columns enough to make it as wide at the chart's cell aspect
  const cols = Math.max(2, Math.round(4 / aspect));
  const renderer = new FinishedLookRenderer(
    {
      grid: { cols, rows, cellAspect: aspect, offset: pattern.grid.offset },
      cells: new Uint16Array(cols * rows).fill(entry.key),
      palette: [entry],
      craft: pattern.craft,
      instructions: { rowStitch: rowStitchOf(pattern) },
    },
    { backdrop: frame.look.ground, padCells: 0, minStitchPx: 3 },
  );
  const cell = Math.max(side / 3, side / ((cols - 1) * aspect));
  const piece = renderer.pieceSize(cell);
  const tile = renderer.renderRegion(
    cell,
    Math.round((piece.width - side) / 2),
    Math.round((piece.height - side) / 2),
    side,
    side,
  );
  const mask = newRgbaImage(side, side);
  fillPolygons(mask, [roundedRectPolygon(0, 0, side, side, 0.14 * side)], { r: 0, g: 0, b: 0 });
  const { picture, W, H } = frame;
  for (let j = 0; j < side; j++) {
    const Y = y + j;
    if (Y < 0 || Y >= H) continue;
    for (let i = 0; i < side; i++) {
      const X = x + i;
      const a = mask.data[(j * side + i) * 4 + 3] / 255;
      if (X < 0 || X >= W || a <= 0) continue;
      const s = (j * side + i) * 4;
      const n = (Y * W + X) * 4;
      for (let ch = 0; ch < 3; ch++)
        picture.data[n + ch] = picture.data[n + ch] + (tile.data[s + ch] - picture.data[n + ch]) * a;
    }
  }
}

// ---- the close-up

function drawCloseup(frame: Frame, listing: ShopListing, options: ShopPictureOptions): void {
  const { picture, W, H, S, look } = frame;
  const { grid } = listing.source;
  const n = options.config.closeupCells;
  const cell = Math.max(W / (n * grid.cellAspect), H / n);
  const renderer = finishedLookRenderer(finishedChartOf(listing.source), { ground: look.ground });
  const piece = renderer.pieceSize(cell);
  const origin = renderer.pieceOrigin(cell);
  const cx = origin.x + (Math.floor(grid.cols / 2) + 0.5) * cell * grid.cellAspect;
  const cy = origin.y + (Math.floor(grid.rows / 2) + 0.5) * cell;
  const x = Math.round(Math.min(0, Math.max(W - piece.width, W / 2 - cx)));
  const y = Math.round(Math.min(0, Math.max(H - piece.height, H / 2 - cy)));
  renderer.paintInto(picture, cell, { offX: x, offY: y, clip: [x, y, x + piece.width, y + piece.height] });
  if (!(options.previewLabel ?? true)) return;
  const f = Math.round(S * 0.019);
  const pad = Math.round(0.8 * f);
  const h = Math.round(2 * f);
  const inset = Math.round(S * 0.035);
  const text = listing.wording.digitalPreview;
  const w = measureTextRun(listing.fonts, text, "sans", f) + 2 * pad;
  const pillTop = H - inset - h;
  fillPolygons(picture, [roundedRectPolygon(inset, pillTop, w, h, h / 2)], look.ground, 0.88);
  fillFontText(picture, listing.fonts.sans, text, inset + pad, pillTop + h / 2 + 0.35 * f, f, look.muted);
}
