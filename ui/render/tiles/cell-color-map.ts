import type { CellRect, GridOffset } from "../../base/vocabulary";
import { halfEdgeX, halfEdgeY, isEmptyRange, parity, type CellRange, type DeviceGeometry } from "../viewport/geometry";
import { getContext2d, releaseCanvas, type AnyCanvas, type AnyContext2d, type CanvasFactory } from "./canvas";

/**
 * Pixels per band canvas (1 MiB). The platform allocates a canvas's pixels
 * when it is first drawn into, and for a whole 2000 × 2000 chart at once that
 * stalls a frame for tens of milliseconds; bands of this size are allocated
 * one at a time as their rows are first filled, which the overview does a
 * slice per frame.
 */
export const MAP_BAND_PIXELS = 1 << 18;

interface Band {
  readonly canvas: AnyCanvas;
  readonly ctx: AnyContext2d;
}

/**
 * A bitmap with one pixel per cell of a rectangle of cells (two along a
 * staggered axis, odd lines shifted by one pixel), drawn scaled onto the
 * chart. It backs the zoomed-out overview and the highlight, flash,
 * progress and selection layers. Pixel words come from `packRgba`.
 *
 * The words live in one array; on the platform side they are held in bands
 * of whole pixel rows, each a canvas of at most `MAP_BAND_PIXELS` made when
 * its rows are first uploaded. Bands not made yet draw as transparent.
 */
export class CellColorMap {
  readonly sx: 1 | 2;
  readonly sy: 1 | 2;
  readonly pixelWidth: number;
  readonly pixelHeight: number;
  readonly pixels: Uint8ClampedArray<ArrayBuffer>;
  readonly words: Uint32Array;
  /** Pixel rows per band. */
  readonly bandRows: number;
  private bands: (Band | null)[];
  private released = false;
  private image: ImageData | null = null;
  private readonly factory: CanvasFactory;

  constructor(
    factory: CanvasFactory,
    readonly originCol: number,
    readonly originRow: number,
    readonly width: number,
    readonly height: number,
    readonly offset: GridOffset | "none" = "none",
  ) {
    this.factory = factory;
    this.sx = offset === "rows" ? 2 : 1;
    this.sy = offset === "columns" ? 2 : 1;
    this.pixelWidth = Math.max(1, width * this.sx + this.sx - 1);
    this.pixelHeight = Math.max(1, height * this.sy + this.sy - 1);
    this.bandRows = Math.max(1, Math.floor(MAP_BAND_PIXELS / this.pixelWidth));
    this.bands = new Array<Band | null>(Math.ceil(this.pixelHeight / this.bandRows)).fill(null);
    this.pixels = new Uint8ClampedArray(this.pixelWidth * this.pixelHeight * 4);
    this.words = new Uint32Array(this.pixels.buffer);
  }

  /** The first pixel a cell covers (it covers sx × sy pixels from there). */
  pixelOf(col: number, row: number): { x: number; y: number } {
    return {
      x: (col - this.originCol) * this.sx + (this.sx === 2 ? parity(row) : 0),
      y: (row - this.originRow) * this.sy + (this.sy === 2 ? parity(col) : 0),
    };
  }

  pixelAt(col: number, row: number): number {
    const p = this.pixelOf(col, row);
    return this.words[p.y * this.pixelWidth + p.x];
  }

  private put(col: number, row: number, word: number): void {
    const p = this.pixelOf(col, row);
    for (let dy = 0; dy < this.sy; dy++) {
      const base = (p.y + dy) * this.pixelWidth + p.x;
      for (let dx = 0; dx < this.sx; dx++) this.words[base + dx] = word;
    }
  }

  private clip(rect: CellRect | undefined): CellRange | null {
    const c0 = Math.max(this.originCol, rect ? rect.col : this.originCol);
    const r0 = Math.max(this.originRow, rect ? rect.row : this.originRow);
    const c1 = Math.min(this.originCol + this.width, rect ? rect.col + rect.cols : Infinity);
    const r1 = Math.min(this.originRow + this.height, rect ? rect.row + rect.rows : Infinity);
    return c0 < c1 && r0 < r1 ? { col0: c0, row0: r0, col1: c1, row1: r1 } : null;
  }

  fill(fn: (col: number, row: number) => number): void {
    this.update(undefined, fn);
  }

  /** Sets the cells of the rectangle that lie in the map, then uploads the changed pixels. */
  update(rect: CellRect | undefined, fn: (col: number, row: number) => number): void {
    const r = this.clip(rect);
    if (!r) return;
    for (let row = r.row0; row < r.row1; row++)
      for (let col = r.col0; col < r.col1; col++) this.put(col, row, fn(col, row));
    this.upload(r);
  }

  /** Colours cells from their palette keys; keys beyond the table take the fallback word. */
  fillFromCells(cells: Uint16Array, cols: number, packedLut: Uint32Array, fallbackWord: number, rect?: CellRect): void {
    const r = this.clip(rect);
    if (!r) return;
    const n = packedLut.length;
    if (this.sx === 1 && this.sy === 1) {
      for (let row = r.row0; row < r.row1; row++) {
        let src = row * cols + r.col0;
        let dst = (row - this.originRow) * this.pixelWidth + (r.col0 - this.originCol);
        for (let col = r.col0; col < r.col1; col++) {
          const key = cells[src++];
          this.words[dst++] = key < n ? packedLut[key] : fallbackWord;
        }
      }
    } else {
      for (let row = r.row0; row < r.row1; row++) {
        for (let col = r.col0; col < r.col1; col++) {
          const key = cells[row * cols + col];
          this.put(col, row, key < n ? packedLut[key] : fallbackWord);
        }
      }
    }
    this.upload(r);
  }

  private upload(r: CellRange): void {
    const x0 = Math.max(0, (r.col0 - this.originCol) * this.sx - (this.sx - 1));
    const x1 = Math.min(this.pixelWidth, (r.col1 - this.originCol) * this.sx + (this.sx - 1));
    const y0 = Math.max(0, (r.row0 - this.originRow) * this.sy - (this.sy - 1));
    const y1 = Math.min(this.pixelHeight, (r.row1 - this.originRow) * this.sy + (this.sy - 1));
    if (x0 >= x1 || y0 >= y1 || this.released) return;
    this.image ??= new ImageData(this.pixels, this.pixelWidth, this.pixelHeight);
    for (let b = Math.floor(y0 / this.bandRows); b * this.bandRows < y1; b++) {
      const top = b * this.bandRows;
      const from = Math.max(y0, top);
      const to = Math.min(y1, top + this.bandRows);
      this.band(b).ctx.putImageData(this.image, 0, -top, x0, from, x1 - x0, to - from);
    }
  }

  private band(b: number): Band {
    let band = this.bands[b];
    if (!band) {
      const canvas = this.factory.create(
        this.pixelWidth,
        Math.min(this.bandRows, this.pixelHeight - b * this.bandRows),
      );
      band = { canvas, ctx: getContext2d(canvas) };
      this.bands[b] = band;
    }
    return band;
  }

  /** Band canvases made so far. */
  get bandsMade(): number {
    return this.bands.reduce((n, b) => n + (b ? 1 : 0), 0);
  }

  /** Draws the part of the map inside the range onto the chart's cell edges. */
  draw(ctx: AnyContext2d, g: DeviceGeometry, range: CellRange, smooth = false): void {
    const r = this.clip({
      col: range.col0,
      row: range.row0,
      cols: range.col1 - range.col0,
      rows: range.row1 - range.row0,
    });
    if (!r || isEmptyRange(range) || this.released) return;
    const sx0 = (r.col0 - this.originCol) * this.sx;
    const sy0 = (r.row0 - this.originRow) * this.sy;
    const sw = Math.min(this.pixelWidth - sx0, (r.col1 - r.col0) * this.sx + this.sx - 1);
    const sy1 = Math.min(this.pixelHeight, sy0 + (r.row1 - r.row0) * this.sy + this.sy - 1);
    const dx0 = halfEdgeX(g, 2 * r.col0);
    const dx1 = halfEdgeX(g, 2 * r.col1 + this.sx - 1);
    // pixel row p of the map lies on the chart's half-cell boundary 2·originRow + p·2/sy
    const edgeOf = (p: number): number => halfEdgeY(g, 2 * this.originRow + (p * 2) / this.sy);
    const before = ctx.imageSmoothingEnabled;
    ctx.imageSmoothingEnabled = smooth;
    if (smooth) ctx.imageSmoothingQuality = "high";
    for (let b = Math.floor(sy0 / this.bandRows); b * this.bandRows < sy1; b++) {
      const band = this.bands[b];
      if (!band) continue;
      const top = b * this.bandRows;
      const from = Math.max(sy0, top);
      const to = Math.min(sy1, top + this.bandRows);
      const dy0 = edgeOf(from);
      ctx.drawImage(band.canvas, sx0, from - top, sw, to - from, dx0, dy0, dx1 - dx0, edgeOf(to) - dy0);
    }
    ctx.imageSmoothingEnabled = before;
  }

  release(): void {
    for (const band of this.bands) if (band) releaseCanvas(band.canvas);
    this.bands.fill(null);
    this.released = true;
  }
}
