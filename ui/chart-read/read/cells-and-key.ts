import { ChartImportError } from "../errors";
import type { ChartKeyEntry, ChartReadMode, ChartReadOptions, Homography, Plane, Quad, RgbaPicture } from "../types";
import { applyHomography, invertHomography, mapQuad } from "../../base/page-geometry/homography";
import { quadSize } from "../../base/page-geometry/quad";
import { subSamples } from "../raster/plane";
import { medianCellSize } from "../grid/mesh";
import { cellCentre, sampleCells } from "../color/cell-samples";
import { warpColour } from "../color/colour-page";
import { correctInto, fitPaper } from "../color/paper";
import { distanceFromWhite, labInto } from "../color/lab";
import { colourEntries, findColourKey, keyColours, matchColours } from "../color/color-key";
import { DRAWN_COLOURS, drawnColours, PHOTO_COLOURS } from "../color/matching";
import { cutPatches, PATCH_BYTES } from "../symbol/patches";
import { meanCellBitmap, readSymbols } from "../symbol/symbol-key";

const COLOUR_PAGE_SIDE = 1400;
/** The most memory the cell patches of one read may take. */
export const MAX_PATCH_BYTES = 256 * 1024 * 1024;

/** What the grid stage hands to the cell and key stages. */
export interface GridStage {
  /** The picture after brightness and contrast, and its luma. */
  readonly picture: RgbaPicture;
  readonly grey: Plane;
  readonly pageQuad: Quad;
  /** The page homography (page to picture), the page's sides and its scale. */
  readonly pageH: Homography;
  readonly m: number;
  readonly n: number;
  readonly p: number;
  readonly page: Plane;
  readonly gridInPage: Quad;
  readonly mesh: Float32Array;
  readonly cols: number;
  readonly rows: number;
}

export interface CellsAndKey {
  readonly mode: ChartReadMode;
  readonly key: readonly ChartKeyEntry[];
  readonly cells: Int16Array;
  readonly confidence: Float32Array;
  /** When the cell stage and the key finders ended (performance.now()). */
  readonly cellsDone: number;
  readonly keyDone: number;
}

/** The key square of side s about (x, y) and the label area to its right, mapped by h. */
function keyGeometry(h: Homography, x: number, y: number, s: number): { keyQuad: Quad; labelQuad: Quad } {
  const rect = (x0: number, y0: number, x1: number, y1: number): Quad =>
    mapQuad(h, [
      { x: x0, y: y0 },
      { x: x1, y: y0 },
      { x: x1, y: y1 },
      { x: x0, y: y1 },
    ]);
  return {
    keyQuad: rect(x - s / 2, y - s / 2, x + s / 2, y + s / 2),
    labelQuad: rect(x + 0.6 * s, y - 0.6 * s, x + 9 * s, y + 0.6 * s),
  };
}

/**
 * How many cells look like paper and how many carry colour, from their
 * corrected main and second colours (OKLab x 100) and their cover. A cell is
 * paper-like when its lighter colour lies within 12 of white, or within 24
 * when it is two-toned: in a small, slightly blurred cell the lighter
 * cluster takes in the grey edges of the symbol printed on it.
 */
export function classify(labMain: Float32Array, labOther: Float32Array, cover: Float32Array) {
  let paperish = 0;
  let chromatic = 0;
  for (let c = 0; c < cover.length; c++) {
    const lighter = labMain[c * 3] >= labOther[c * 3] ? labMain : labOther;
    const fromWhite = distanceFromWhite(lighter, c * 3);
    if (fromWhite <= 12 || (cover[c] < 1 && fromWhite <= 24)) paperish++;
    const chroma = (lab: Float32Array) => Math.hypot(lab[c * 3 + 1], lab[c * 3 + 2]);
    if (chroma(labMain) > 8 || (cover[c] < 1 && chroma(labOther) > 12)) chromatic++;
  }
  return { paperish, chromatic };
}

/** The small colour page, its paper model and both colours of every cell corrected for the paper, in OKLab x 100. */
function cellColours(g: GridStage, homography: (q: Quad, w: number, h: number) => Homography) {
  const { picture, pageH, m, n, mesh, cols, rows } = g;
  const count = cols * rows;
  const r = Math.min(1, COLOUR_PAGE_SIDE / Math.max(m, n));
  const sw = Math.max(32, Math.round(m * r));
  const sh = Math.max(32, Math.round(n * r));
  const smallH = homography(g.pageQuad, sw, sh);
  const colourPage = warpColour(picture, smallH, sw, sh, subSamples(g.p * r));
  const toSmall = (q: Quad): Quad => q.map((pt) => ({ x: (pt.x * sw) / m, y: (pt.y * sh) / n })) as unknown as Quad;
  const gridSmall = toSmall(g.gridInPage);
  const paper = fitPaper(colourPage, gridSmall);
  const samples = sampleCells(picture, mesh, cols, rows);
  const inverse = invertHomography(pageH);
  const labMain = new Float32Array(count * 3);
  const labOther = new Float32Array(count * 3);
  for (let row = 0; row < rows; row++)
    for (let col = 0; col < cols; col++) {
      const c = row * cols + col;
      const centre = cellCentre(mesh, cols, row, col);
      const inPage = inverse ? applyHomography(inverse, centre.x, centre.y) : { x: m / 2, y: n / 2 };
      for (const [from, to] of [
        [samples.main, labMain],
        [samples.other, labOther],
      ]) {
        correctInto(paper, inPage.x / m, inPage.y / n, from, c * 3);
        labInto(from[c * 3], from[c * 3 + 1], from[c * 3 + 2], to, c * 3);
      }
    }
  return { smallH, sw, colourPage, gridSmall, paper, samples, labMain, labOther };
}

/**
 * The cell and key stages of a read: cell colours corrected for the paper,
 * the mode, cell patches where symbols are read, then the printed key and
 * the matching of the cells against it. Yields at the cancellation points
 * (every row of cut cells included); its caller checks for a cancel there.
 */
export function* readCellsAndKey(
  g: GridStage,
  options: ChartReadOptions,
  homography: (q: Quad, w: number, h: number) => Homography,
): Generator<void, CellsAndKey, void> {
  const { pageH, m, mesh, cols, rows } = g;
  const count = cols * rows;
  const diagnostics = options.diagnostics;
  // Patches are 900 bytes a cell: a symbol read of too many cells is refused before any work on them.
  const tooMany = count * PATCH_BYTES > MAX_PATCH_BYTES;
  const refuse = () => new ChartImportError("invalid", "too many cells to read symbols (at most 298,261)");
  if (tooMany && options.mode === "symbol") throw refuse();
  options.onProgress?.("cells", 0);
  // A read in symbol mode uses none of the cells' colours.
  const colours = options.mode === "symbol" ? null : cellColours(g, homography);
  let mode: ChartReadMode = "symbol";
  if (colours) {
    const { paperish, chromatic } = classify(colours.labMain, colours.labOther, colours.samples.cover);
    if (diagnostics) Object.assign(diagnostics, { paperish, chromatic });
    mode = options.mode !== "color" && paperish >= 0.9 * count && chromatic <= 0.01 * count ? "symbol" : "color";
  }
  const mixed = mode === "color" && colours!.samples.cover.filter((v) => v < 0.9).length > count / 2;
  options.onProgress?.("cells", 0.5);

  let patches: Uint8Array | null = null;
  const cellSize = medianCellSize(mesh, cols, rows);
  if (mode === "symbol" || mixed) {
    if (tooMany) throw refuse();
    patches = yield* cutPatches(g.grey, mesh, cols, rows, cellSize);
  }
  yield;
  const cellsDone = performance.now();

  options.onProgress?.("key", 0);
  const pitch = (cellSize * m) / Math.max(1, quadSize(g.pageQuad).width);
  if (mode === "symbol") {
    const gridSize = quadSize(g.gridInPage);
    const aspect = gridSize.width / cols / Math.max(1e-9, gridSize.height / rows);
    const steps = readSymbols({
      patches: patches!,
      count,
      page: g.page,
      gridQuad: g.gridInPage,
      pitch,
      source: { grey: g.grey, pageToPicture: pageH, aspect: Number.isFinite(aspect) && aspect > 0 ? aspect : 1 },
      quads: (x, y, s) => keyGeometry(pageH, x, y, s),
    });
    let keyDone = performance.now();
    for (let step = steps.next(); ; step = steps.next()) {
      if (step.done) {
        options.onProgress?.("match", 1);
        return { mode, ...step.value, cellsDone, keyDone };
      }
      if (step.value === "key") {
        keyDone = performance.now();
        options.onProgress?.("match", 0);
      }
      yield;
    }
  }
  const { colourPage, paper, gridSmall, sw, smallH, labMain } = colours!;
  const key = findColourKey({
    page: colourPage,
    paper,
    gridQuad: gridSmall,
    grey: g.page,
    greyGridQuad: g.gridInPage,
    pitch,
    scale: sw / m,
  });
  const keyDone = performance.now();
  options.onProgress?.("match", 0);
  const maxColors = Number.isFinite(options.maxColors) && options.maxColors! >= 1 ? Math.floor(options.maxColors!) : 64;
  // Without a printed key on the page, a flat page whose cells are filled
  // exactly (a PDF's own drawing, not a scan) keeps near shades apart; a
  // key's colours seed the match whatever the page, and the lighter shades
  // a print gives the rows it repeats are matched to them.
  const seeds = keyColours(key);
  const drawn = !seeds && options.source === "flat" && drawnColours(labMain, maxColors);
  const match = matchColours(labMain, seeds, maxColors, drawn ? DRAWN_COLOURS : PHOTO_COLOURS);
  const bitmaps = patches
    ? Array.from(match.counts, (n, i) => {
        if (!n) return null;
        const members: number[] = [];
        match.labels.forEach((l, c) => l === i && members.push(c));
        return meanCellBitmap(patches!, members);
      })
    : null;
  const entries = colourEntries(match, key, (s) => keyGeometry(smallH, s.x, s.y, s.side), bitmaps);
  options.onProgress?.("match", 1);
  return {
    mode,
    key: entries,
    cells: Int16Array.from(match.labels),
    confidence: match.confidence,
    cellsDone,
    keyDone,
  };
}
