import { applyToneSync, checkPicture, PhotoInputError } from "../../photo";
import { ChartImportError } from "../errors";
import type { ChartRead, ChartReadOptions, Homography, Quad, RgbaPicture } from "../types";
import {
  homographyFromRect,
  invertHomography,
  mapQuad,
  multiplyHomographies,
  translation,
} from "../../base/page-geometry/homography";
import { quadSize } from "../../base/page-geometry/quad";
import { greyPlane, subSamples, warpGrey } from "../raster/plane";
import { findPage, wholePicture } from "../page/page-finder";
import { findGridBox } from "../../base/page-geometry/grid-box";
import { countGrid } from "../grid/count-grid";
import { mapMesh, meshCorners } from "./mesh-picture";
import { readCellsAndKey } from "./cells-and-key";

/** Largest picture side the engine takes. */
export const MAX_PICTURE_SIDE = 12_000;
const PAGE_SIDE = 1600;
const FRAME_SIDE = 2400;

/** A step-wise read: yields at every cancellation point, returns the read. */
export type ChartReadSteps = Generator<void, ChartRead, void>;

function checkInput(picture: RgbaPicture, options: ChartReadOptions): void {
  try {
    checkPicture(picture);
  } catch (e) {
    throw new ChartImportError("invalid", e instanceof PhotoInputError ? e.message : "bad image");
  }
  if (picture.width > MAX_PICTURE_SIDE || picture.height > MAX_PICTURE_SIDE)
    throw new ChartImportError("invalid", "picture too large");
  const grid = options.grid;
  const inRange = (v: unknown) => typeof v === "number" && Number.isInteger(v) && v >= 1 && v <= 1000;
  if (grid !== undefined && !(inRange(grid?.cols) && inRange(grid?.rows)))
    throw new ChartImportError("invalid", "grid size out of range");
}

const finiteQuad = (q: Quad | undefined): q is Quad =>
  Array.isArray(q) && q.length === 4 && q.every((p) => Number.isFinite(p?.x) && Number.isFinite(p?.y));

/** The homography from a width x height rectangle to a quad, or the "noGrid" error with `message`. */
function rectangleTo(quad: Quad, width: number, height: number, message: string): Homography {
  const h = finiteQuad(quad) ? homographyFromRect(width, height, quad) : null;
  if (!h) throw new ChartImportError("noGrid", message);
  return h;
}

/**
 * Reads one picture of a printed chart step by step. Throws
 * `ChartImportError` for bad input, a cancel or a picture without a grid.
 */
export function* readChartSteps(picture: RgbaPicture, options: ChartReadOptions = {}): ChartReadSteps {
  checkInput(picture, options);
  const checkpoint = function* (): Generator<void, void, void> {
    if (options.shouldCancel?.()) throw new ChartImportError("cancelled", "cancelled");
    yield;
  };
  /** Drives a stage, checking for a cancel wherever it yields. */
  const cancellable = function* <T>(steps: Generator<void, T, void>): Generator<void, T, void> {
    for (let r = steps.next(); ; r = steps.next()) {
      if (r.done) return r.value;
      yield* checkpoint();
    }
  };
  const warp = (h: Homography, w: number, hgt: number, s: number) => cancellable(warpGrey(grey, h, w, hgt, s));
  const diagnostics = options.diagnostics;
  const toned = applyToneSync(picture, { brightness: options.brightness, contrast: options.contrast });
  const grey = greyPlane(toned);
  const started = performance.now();

  options.onProgress?.("page", 0);
  let pageQuad: Quad;
  let pageFound: boolean;
  if (options.pageQuad !== undefined) {
    pageQuad = options.pageQuad;
    pageFound = true;
  } else if (options.source === "flat") {
    pageQuad = wholePicture(picture.width, picture.height);
    pageFound = false;
  } else {
    ({ quad: pageQuad, found: pageFound } = findPage(grey));
    yield* checkpoint();
  }
  const pageSize = quadSize(pageQuad);
  const p = Math.min(1, PAGE_SIDE / Math.max(pageSize.width, pageSize.height));
  const m = Math.max(64, Math.round(pageSize.width * p));
  const n = Math.max(64, Math.round(pageSize.height * p));
  const pageH = rectangleTo(pageQuad, m, n, "page corners are degenerate");
  const page = yield* warp(pageH, m, n, subSamples(p));
  const pageDone = performance.now();

  options.onProgress?.("grid", 0);
  let gridInPage: Quad;
  if (options.gridQuad !== undefined) {
    const inverse = invertHomography(pageH);
    if (!inverse) throw new ChartImportError("noGrid", "page corners are degenerate");
    gridInPage = finiteQuad(options.gridQuad) ? mapQuad(inverse, options.gridQuad) : options.gridQuad;
  } else {
    const box = findGridBox(page);
    if (!box) throw new ChartImportError("noGrid", "no grid found");
    gridInPage = box.quad;
    if (diagnostics) diagnostics.gridBoxSupport = box.support;
    yield* checkpoint();
  }
  if (diagnostics) diagnostics.gridInPage = gridInPage;
  const gridQuad = finiteQuad(gridInPage) ? mapQuad(pageH, gridInPage) : gridInPage;
  const gridSize = finiteQuad(gridQuad) ? quadSize(gridQuad) : { width: 0, height: 0 };
  const q = Math.min(1, FRAME_SIDE / Math.max(gridSize.width, gridSize.height));
  const S = Math.max(32, Math.round(gridSize.width * q));
  const C = Math.max(32, Math.round(gridSize.height * q));
  const k = Math.max(6, Math.round(0.03 * Math.max(S, C)));
  const gridH = rectangleTo(gridQuad, S, C, "grid corners are degenerate");
  const frameH = multiplyHomographies(gridH, translation(-k, -k));
  if (!frameH) throw new ChartImportError("noGrid", "grid corners are degenerate");
  // The frame is only counted: it is not kept for the cell and key stages.
  const counted = countGrid(
    yield* (function* () {
      const frame = yield* warp(frameH, S + 2 * k, C + 2 * k, subSamples(q));
      if (diagnostics) diagnostics.frame = { width: frame.width, height: frame.height, margin: k, S, C };
      options.onProgress?.("grid", 0.5);
      return frame;
    })(),
    k,
    S,
    C,
    options.grid ?? null,
    diagnostics,
  );
  if (counted.cols < 1 || counted.rows < 1) throw new ChartImportError("noGrid", "no grid found");
  const mesh = mapMesh(counted.mesh, frameH);
  if (!mesh) throw new ChartImportError("noGrid", "grid corners are degenerate");
  yield* checkpoint();
  const gridDone = performance.now();

  const read = yield* cancellable(
    readCellsAndKey(
      {
        picture: toned,
        grey,
        pageQuad,
        pageH,
        m,
        n,
        p,
        page,
        gridInPage,
        mesh,
        cols: counted.cols,
        rows: counted.rows,
      },
      options,
      (quad, width, height) => rectangleTo(quad, width, height, "page corners are degenerate"),
    ),
  );
  const done = performance.now();
  return {
    mode: read.mode,
    grid: {
      rows: counted.rows,
      cols: counted.cols,
      corners: meshCorners(mesh, counted.cols, counted.rows),
      mesh,
      sizeConfidence: counted.sizeConfidence,
    },
    key: read.key,
    cells: read.cells,
    confidence: read.confidence,
    pageQuad,
    pageFound,
    keyFound: read.key.filter((e) => e.fromKey).length >= 2,
    timings: {
      page: pageDone - started,
      grid: gridDone - pageDone,
      cells: read.cellsDone - gridDone,
      key: read.keyDone - read.cellsDone,
      match: done - read.keyDone,
    },
  };
}

/** Reads one picture of a printed chart straight through (synchronously). */
export function readChartPicture(
  data: Uint8Array | Uint8ClampedArray,
  width: number,
  height: number,
  options: ChartReadOptions = {},
): ChartRead {
  const steps = readChartSteps({ width, height, data }, options);
  for (;;) {
    const r = steps.next();
    if (r.done) return r.value;
  }
}
