// Scenes for the end-to-end golden images: small charts drawn with the
// package's own pieces onto page canvases, exposed on `window` for the test.
import type { Craft, FractionalCell, GridOffset } from "../../base/vocabulary";
import { CHART_SYMBOLS, librarySymbolProvider } from "../index";
import {
  buildPaletteLut,
  canvasSizeFor,
  canvasTransform,
  cellLeft,
  cellTop,
  rangeOrigin,
  CellColorMap,
  createTileZoomState,
  createViewport,
  defaultCanvasFactory,
  deriveThemePaints,
  deviceGeometry,
  DISPLAY_SETTINGS_DEFAULTS,
  drawBorder,
  drawCenterMarkers,
  drawGrid,
  drawRulers,
  drawTiles,
  getContext2d,
  packRgba,
  paintCells,
  physicalCellSize,
  RENDER_THEME_DEFAULTS,
  resolveCssColor,
  rulerGutter,
  SpriteAtlas,
  stitchStyleFor,
  SymbolPathCache,
  TileStore,
  visibleCells,
  type CellSource,
  type DisplayMode,
  type Numbering,
  type RenderPaletteEntry,
  type RenderSource,
  type RulerUnits,
} from "../index";
import { flashTimeline, OVERLAY_SCENES } from "./overlay-scenes";
import { bigPicture, pictureFiles, watermarkProbes } from "./picture-probes";
import { yarnContactSheet } from "./yarn-sheet";
import { FINISHED_SCENES, finishedTest } from "./finished-scenes";

const rgb = (hex: string) => ({
  r: parseInt(hex.slice(1, 3), 16),
  g: parseInt(hex.slice(3, 5), 16),
  b: parseInt(hex.slice(5, 7), 16),
});
const pe = (key: number, hex: string, symbolId: string, abbrev = "", variegated?: string[]): RenderPaletteEntry => ({
  key,
  rgb: rgb(hex),
  symbolId,
  abbrev,
  variegated: variegated?.map(rgb),
});

const PALETTE: RenderPaletteEntry[] = [
  pe(1, "#1b2a6b", "circle-filled"),
  pe(2, "#ffeb3b", "star-five"),
  pe(3, "#c62828", "triangle-up-filled"),
  pe(4, "#2e7d32", "square-hollow"),
  pe(5, "#f8bbd0", "dot-small"),
  pe(6, "#8d6e63", "", "ABCD"),
  pe(7, "#7e57c2", "heart-filled", "", ["#7e57c2", "#26a69a", "#ffa726"]),
  pe(8, "#90a4ae", "not-in-library", "Q"),
];

/** A 12 × 8 test chart (or other size) with empty cells, variegated yarn, no-stitch marks and part stitches. */
function chart(
  cols: number,
  rows: number,
  craft: Craft,
  offset: GridOffset | "none" = "none",
  fabricCount?: number,
): RenderSource {
  const cells = new Uint16Array(cols * rows);
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) cells[r * cols + c] = ((c * 3 + r * 5 + ((c * r) % 4)) % 9) as number;
  const mask = new Uint8Array(cols * rows);
  const under = new Uint16Array(cols * rows);
  for (const [c, r] of [
    [8, 1],
    [9, 1],
    [8, 2],
    [9, 2],
    [10, 2],
  ]) {
    const i = r * cols + c;
    mask[i] = 1;
    under[i] = cells[i] || 3;
    cells[i] = 0;
  }
  const parts = new Map<number, FractionalCell>([
    [5 * cols + 2, { halves: [2, 0], quarters: [0, 3, 0, 0] }],
    [5 * cols + 4, { halves: [0, 1], quarters: [0, 0, 0, 0] }],
    [6 * cols + 6, { halves: [0, 0], quarters: [4, 0, 5, 0] }],
  ]);
  for (const index of parts.keys()) cells[index] = 0;
  return {
    grid: { cols, rows, cellAspect: 1, ...(offset === "none" ? {} : { offset }) },
    cells,
    palette: PALETTE,
    craft,
    fabric: fabricCount ? { count: fabricCount, color: rgb("#f3ead8") } : { color: rgb("#f3ead8") },
    noStitch: { mask, under },
    fractional: { size: parts.size, get: (i) => parts.get(i), entries: () => parts.entries() },
  };
}

interface SceneOptions {
  readonly mode: DisplayMode;
  readonly craft?: Craft;
  readonly cols?: number;
  readonly rows?: number;
  readonly zoom?: number;
  readonly dpr?: number;
  readonly rotation?: number;
  readonly offset?: GridOffset | "none";
  readonly rulers?: { units: RulerUnits; hover?: { col: number; row: number }; cornerLabel?: string };
  readonly numbering?: Numbering;
  readonly center?: "none" | "markers" | "lines";
  readonly fabricCount?: number;
}

const MARGIN = 22;

function chartScene(o: SceneOptions): HTMLCanvasElement {
  const source = chart(o.cols ?? 12, o.rows ?? 8, o.craft ?? "crossStitch", o.offset, o.fabricCount);
  const zoom = o.zoom ?? 18;
  const dpr = o.dpr ?? 1;
  const g0 = source.grid;
  const gutter = o.rulers ? rulerGutter(g0) : { top: 0, left: 0 };
  const contentW = (g0.cols + 0.5) * zoom + 2 * MARGIN + gutter.left;
  const contentH = (g0.rows + 0.5) * zoom + 2 * MARGIN + gutter.top;
  const odd = (o.rotation ?? 0) % 2 === 1;
  const [w, h] = odd ? [contentH, contentW] : [contentW, contentH];
  const size = canvasSizeFor(Math.ceil(w), Math.ceil(h), dpr);
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  const vp = {
    ...createViewport(Math.ceil(w), Math.ceil(h), dpr, zoom),
    originX: MARGIN + gutter.left,
    originY: MARGIN + gutter.top,
    rotation: o.rotation ?? 0,
  };
  const g = deviceGeometry(vp, source.grid, size);
  const ctx = getContext2d(canvas);
  const m = canvasTransform(g);
  ctx.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
  const theme = RENDER_THEME_DEFAULTS;
  const paints = deriveThemePaints(theme);
  ctx.fillStyle = theme.chartBackdrop;
  ctx.fillRect(0, 0, g.deviceWidth, g.deviceHeight);
  const range = visibleCells(g);
  const settings = DISPLAY_SETTINGS_DEFAULTS;
  const showsSymbols = o.mode !== "blocks" && o.mode !== "virtual";
  const lut = buildPaletteLut(source.palette);
  const cellSource: CellSource = {
    cells: source.cells,
    cols: g.cols,
    rows: g.rows,
    fractional: source.fractional ?? null,
    noStitch: source.noStitch ?? null,
  };
  paintCells(
    { ctx, ...rangeOrigin(g, range) },
    cellSource,
    lut,
    { col: range.col0, row: range.row0, cols: range.col1 - range.col0, rows: range.row1 - range.row0 },
    {
      mode: o.mode,
      showSymbols: showsSymbols && Math.min(zoom, zoom * g0.cellAspect) >= settings.minSymbolCellPx,
      symbolInk: paints.symbolInk,
      backdrop: paints.backdrop,
      virtualStyle: stitchStyleFor(source.craft),
      fabricCss: "#f3ead8",
      noStitch: paints.noStitch,
    },
    { symbols: new SymbolPathCache(librarySymbolProvider), atlas: new SpriteAtlas(512) },
  );
  const numbering = o.numbering ?? settings.numbering;
  drawGrid(ctx, g, range, theme, {
    majorEvery: 10,
    numbering,
    minMinorPx: settings.minMinorGridPx,
    fadeMinorBelowPx: 10,
    minMajorPx: settings.minMajorGridPx,
  });
  drawBorder(ctx, g, theme.gridLineMajor);
  drawCenterMarkers(ctx, g, theme.centerMarker, o.center ?? "markers");
  if (o.rulers) {
    drawRulers(ctx, g, range, theme, {
      units: o.rulers.units,
      numbering,
      physical: physicalCellSize(source),
      hover: o.rulers.hover ?? null,
      cornerLabel: o.rulers.cornerLabel,
      majorEvery: 10,
    });
  }
  return canvas;
}

const MODES: DisplayMode[] = ["symbols", "blocks", "blocksSymbols", "virtual", "virtualSymbols", "coloredSymbols"];
const CRAFTS: [Craft, GridOffset | "none"][] = [
  ["c2c", "none"],
  ["tapestry", "none"],
  ["knitStranded", "none"],
  ["diamondPainting", "none"],
  ["beadLoom", "none"],
  ["beadPeyote", "columns"],
  ["beadBrick", "rows"],
  ["weaving", "none"],
];

export const SCENES: Record<string, () => HTMLCanvasElement> = {
  ...Object.fromEntries(MODES.map((mode) => [`mode-${mode}`, () => chartScene({ mode })])),
  ...Object.fromEntries(
    CRAFTS.map(([craft, offset]) => [`craft-${craft}`, () => chartScene({ mode: "virtualSymbols", craft, offset })]),
  ),
  "offset-rows-blocks": () => chartScene({ mode: "blocksSymbols", offset: "rows" }),
  "majors-rulers-stitches": () =>
    chartScene({
      mode: "blocks",
      cols: 30,
      rows: 25,
      zoom: 9,
      rulers: { units: "stitches", hover: { col: 4, row: 3 }, cornerLabel: "st" },
      numbering: { rows: "bottomUp", cols: "rightToLeft" },
      center: "lines",
    }),
  "rulers-cm-rotated": () =>
    chartScene({
      mode: "blocksSymbols",
      cols: 20,
      rows: 14,
      zoom: 13,
      dpr: 1.5,
      rotation: 1,
      fabricCount: 14,
      rulers: { units: "cm" },
    }),
  "small-cells": () => chartScene({ mode: "symbols", cols: 60, rows: 40, zoom: 5 }),
  ...OVERLAY_SCENES,
  "yarn-contact-sheet": yarnSheetScene,
  ...FINISHED_SCENES,
};

/** Every yarn model's masks, coloured and laid out at three sizes. */
function yarnSheetScene(): HTMLCanvasElement {
  const sheet = yarnContactSheet();
  const canvas = document.createElement("canvas");
  canvas.width = sheet.width;
  canvas.height = sheet.height;
  getContext2d(canvas).putImageData(new ImageData(sheet.data, sheet.width, sheet.height), 0, 0);
  return canvas;
}

/** Draws a chart through the tile cache and directly; the two must match pixel for pixel. */
function tilesVersusDirect(): { tiled: HTMLCanvasElement; direct: HTMLCanvasElement; tiles: number } {
  const source = chart(100, 80, "crossStitch");
  const vp = { ...createViewport(700, 560, 1.25, 9.7), originX: 3.3, originY: 7.1 };
  const size = canvasSizeFor(700, 560, 1.25);
  const g = deviceGeometry(vp, source.grid, size);
  const lut = buildPaletteLut(source.palette);
  const paints = deriveThemePaints(RENDER_THEME_DEFAULTS);
  const cellSource: CellSource = {
    cells: source.cells,
    cols: 100,
    rows: 80,
    fractional: source.fractional ?? null,
    noStitch: source.noStitch ?? null,
  };
  const settings = {
    mode: "blocksSymbols" as const,
    showSymbols: true,
    symbolInk: paints.symbolInk,
    backdrop: paints.backdrop,
    virtualStyle: "cross" as const,
    fabricCss: null,
    noStitch: { ...paints.noStitch, hatch: null },
  };
  const symbols = new SymbolPathCache(librarySymbolProvider);
  const make = () => {
    const c = document.createElement("canvas");
    c.width = size.width;
    c.height = size.height;
    const ctx = getContext2d(c);
    ctx.fillStyle = "#ffffff";
    ctx.fillRect(0, 0, c.width, c.height);
    return { c, ctx };
  };
  const range = visibleCells(g);
  const direct = make();
  paintCells(
    {
      ctx: direct.ctx,
      cw: g.cw,
      ch: g.ch,
      originCol: range.col0,
      originRow: range.row0,
      shiftX: cellLeft(g, range.col0),
      shiftY: cellTop(g, range.row0),
      offset: "none",
    },
    cellSource,
    lut,
    { col: range.col0, row: range.row0, cols: range.col1 - range.col0, rows: range.row1 - range.row0 },
    settings,
    { symbols },
  );
  const tiled = make();
  const store = new TileStore();
  const result = drawTiles({
    ctx: tiled.ctx,
    geometry: g,
    range,
    store,
    state: createTileZoomState(),
    factory: defaultCanvasFactory,
    frame: 1,
    frameStart: 0,
    now: () => 0,
    frameBudgetMs: 8,
    zoomSettleMs: 120,
    paint: (target, rect) => paintCells(target, cellSource, lut, rect, settings, { symbols }).cells,
    overview: () => null,
  });
  return { tiled: tiled.c, direct: direct.c, tiles: result.rendered };
}

/** Each library symbol filled black in a 100-pixel box: its covered share and the box of its pixels. */
function symbolCoverage(): {
  id: string;
  density: number;
  coverage: number;
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}[] {
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = 100;
  const ctx = getContext2d(canvas, { willReadFrequently: true });
  return CHART_SYMBOLS.map((s) => {
    ctx.clearRect(0, 0, 100, 100);
    ctx.fillStyle = "#000";
    ctx.fill(new Path2D(s.d), "evenodd");
    const data = ctx.getImageData(0, 0, 100, 100).data;
    let sum = 0;
    let [minX, minY, maxX, maxY] = [100, 100, -1, -1];
    for (let i = 0; i < 100 * 100; i++) {
      const a = data[i * 4 + 3];
      if (!a) continue;
      sum += a / 255;
      const x = i % 100;
      const y = Math.floor(i / 100);
      minX = Math.min(minX, x);
      maxX = Math.max(maxX, x);
      minY = Math.min(minY, y);
      maxY = Math.max(maxY, y);
    }
    return { id: s.id, density: s.density, coverage: sum / 10000, minX, minY, maxX, maxY };
  });
}

/** All symbols at chart-like sizes with their ids, for a person to look over. */
function symbolContactSheet(): HTMLCanvasElement {
  const perRow = 10;
  const cell = 96;
  const canvas = document.createElement("canvas");
  canvas.width = perRow * cell;
  canvas.height = Math.ceil(CHART_SYMBOLS.length / perRow) * cell;
  const ctx = getContext2d(canvas);
  ctx.fillStyle = "#ffffff";
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  CHART_SYMBOLS.forEach((s, i) => {
    const x = (i % perRow) * cell;
    const y = Math.floor(i / perRow) * cell;
    ctx.strokeStyle = "#dddddd";
    ctx.strokeRect(x + 14.5, y + 2.5, 64, 64);
    ctx.save();
    ctx.translate(x + 14.5, y + 2.5);
    ctx.scale(0.64, 0.64);
    ctx.fillStyle = "#000000";
    ctx.fill(new Path2D(s.d), "evenodd");
    ctx.restore();
    // the same symbol at 16 pixels, as a small chart cell shows it
    ctx.fillStyle = "#000000";
    ctx.save();
    ctx.translate(x + 80, y + 4);
    ctx.scale(0.16, 0.16);
    ctx.fill(new Path2D(s.d), "evenodd");
    ctx.restore();
    ctx.font = "9px sans-serif";
    ctx.fillText(`${i + 1} ${s.id}`, x + 2, y + 80);
    ctx.fillText(`${s.density}`, x + 2, y + 91);
  });
  return canvas;
}

/** Small probes that need a real canvas. */
function probes() {
  const map = new CellColorMap(defaultCanvasFactory, 0, 0, 3, 2, "rows");
  map.fill((col, row) => packRgba(col * 100, row * 100, 0));
  const target = document.createElement("canvas");
  target.width = target.height = 80;
  const ctx = getContext2d(target, { willReadFrequently: true });
  const g = deviceGeometry({ ...createViewport(80, 80, 1, 20) }, { cols: 3, rows: 2, cellAspect: 1, offset: "rows" });
  map.draw(ctx, g, visibleCells(g));
  const at = (x: number, y: number) => [...ctx.getImageData(x, y, 1, 1).data];
  const tiny = defaultCanvasFactory.create(0, 0);
  return {
    hsl: resolveCssColor("hsl(0,0%,0%)"),
    named: resolveCssColor("rebeccapurple"),
    bogus: resolveCssColor("not a colour"),
    tinyCanvas: [tiny.width, tiny.height],
    // row 1 of a brick grid sits half a cell right: its first cell starts at x = 10
    brickRow1: [at(5, 25), at(15, 25), at(35, 25)],
    brickRow0: [at(5, 5), at(25, 5)],
  };
}

async function loadFonts(): Promise<void> {
  for (const [weight, file] of [
    ["500", "plex-500.ttf"],
    ["600", "plex-600.ttf"],
  ]) {
    const face = new FontFace("IBM Plex Mono", `url(/${file})`, { weight });
    document.fonts.add(await face.load());
  }
}

declare global {
  interface Window {
    renderTest: unknown;
    finishedTest: unknown;
  }
}

window.renderTest = {
  SCENES,
  tilesVersusDirect,
  symbolCoverage,
  symbolContactSheet,
  probes,
  loadFonts,
  flashTimeline,
  pictureFiles,
  bigPicture,
  watermarkProbes,
};
window.finishedTest = finishedTest;
