import { getContext2d, type AnyContext2d, type CanvasFactory } from "../tiles/canvas";

/** Cells up to this size (device pixels per side) can be written into tiles as finished pixels. */
export const PICTURE_MAX_CELL = 32;
/** Side of the canvas new pictures are painted on, a batch at a time. */
const SCRATCH_SIZE = 512;
/** Pixels of pictures kept; past it the cache starts over. */
const MAX_WORDS = 2 * 1024 * 1024;

/**
 * How new pictures are made: a plain colour block is its colour's word; a
 * cell with something over its colour is painted by `paint` (opaque, corner
 * at x, y) after `prepare` has run for every new picture of the call.
 */
export type CellPainter =
  | { readonly word: (key: number) => number }
  | {
      readonly prepare: (key: number, w: number, h: number) => void;
      readonly paint: (ctx: AnyContext2d, key: number, x: number, y: number, w: number, h: number) => void;
    };

/** A rectangle of cells to write: its keys and its cell edges as the painter computes them. */
export interface PictureRect {
  readonly keys: Uint16Array;
  readonly stride: number;
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
  /** Edge 2i is the left of the rectangle's column i (no staggered lines). */
  readonly xs: Int32Array;
  readonly ys: Int32Array;
}

const pictureId = (key: number, w: number, h: number): number => (key * 64 + w) * 64 + h;

/**
 * Finished pixels of single cells, a colour block with its symbol, by key and
 * size. A new one is painted once by the very calls that would paint the cell
 * in place and read back; after that a tile's cells are copied word by word
 * into one image and handed to the platform in one call, instead of a fill
 * and a sprite copy per cell, each with a fixed cost that a tile of a
 * thousand cells pays two thousand times. The pixels are opaque, so they
 * come back exactly as painted.
 */
export class CellPictures {
  private readonly pictures = new Map<number, Uint32Array>();
  private words = 0;
  private stamp: readonly unknown[] = [];
  private scratch: AnyContext2d | null = null;
  private image: ImageData | null = null;

  constructor(private readonly factory: CanvasFactory) {}

  get count(): number {
    return this.pictures.size;
  }

  clear(): void {
    this.pictures.clear();
    this.words = 0;
  }

  /**
   * Writes the rectangle's cells into ctx (identity transform, no clip) with
   * its corner at the first edges; key 0 stays transparent. `stamp` lists
   * what the pictures depend on: when any part changes they start over.
   */
  put(ctx: AnyContext2d, r: PictureRect, stamp: readonly unknown[], painter: CellPainter): void {
    if (this.words > MAX_WORDS || stamp.length !== this.stamp.length || stamp.some((v, i) => v !== this.stamp[i])) {
      this.clear();
      this.stamp = stamp;
    }
    const missing = new Set<number>();
    this.eachCell(r, (id) => {
      if (!this.pictures.has(id)) missing.add(id);
    });
    this.paintNew([...missing], painter);

    const width = r.xs[2 * r.cols] - r.xs[0];
    const height = r.ys[2 * r.rows] - r.ys[0];
    if (width <= 0 || height <= 0) return;
    const image = this.imageOf(width, height);
    const out = new Uint32Array(image.data.buffer);
    out.fill(0);
    this.eachCell(r, (id, x, y, w, h) => {
      const picture = this.pictures.get(id) as Uint32Array;
      for (let py = 0, from = 0; py < h; py++) {
        let to = (y + py) * width + x;
        for (let px = 0; px < w; px++) out[to++] = picture[from++];
      }
    });
    ctx.putImageData(image, r.xs[0], r.ys[0]);
  }

  /** Every drawn cell of the rectangle: its picture id and box relative to the rectangle's corner. */
  private eachCell(r: PictureRect, visit: (id: number, x: number, y: number, w: number, h: number) => void): void {
    for (let j = 0; j < r.rows; j++) {
      const y = r.ys[2 * j];
      const h = r.ys[2 * j + 2] - y;
      if (h <= 0) continue;
      const start = (r.row + j) * r.stride + r.col;
      for (let i = 0; i < r.cols; i++) {
        const key = r.keys[start + i];
        const x = r.xs[2 * i];
        const w = r.xs[2 * i + 2] - x;
        if (key !== 0 && w > 0) visit(pictureId(key, w, h), x - r.xs[0], y - r.ys[0], w, h);
      }
    }
  }

  private keep(id: number, picture: Uint32Array): void {
    this.pictures.set(id, picture);
    this.words += picture.length;
  }

  private paintNew(ids: number[], painter: CellPainter): void {
    const parts = ids.map((id) => ({ id, key: Math.floor(id / 4096), w: Math.floor(id / 64) % 64, h: id % 64 }));
    if ("word" in painter) {
      for (const p of parts) this.keep(p.id, new Uint32Array(p.w * p.h).fill(painter.word(p.key)));
      return;
    }
    if (parts.length === 0) return;
    for (const p of parts) painter.prepare(p.key, p.w, p.h);
    this.scratch ??= getContext2d(this.factory.create(SCRATCH_SIZE, SCRATCH_SIZE));
    const ctx = this.scratch;
    // slots as large as the largest new picture, so that most calls read back once
    const slot = Math.max(...parts.map((p) => Math.max(p.w, p.h)));
    const perRow = Math.floor(SCRATCH_SIZE / slot);
    const batch = perRow * perRow;
    for (let first = 0; first < parts.length; first += batch) {
      const some = parts.slice(first, first + batch);
      ctx.clearRect(0, 0, SCRATCH_SIZE, SCRATCH_SIZE);
      some.forEach((p, i) => painter.paint(ctx, p.key, (i % perRow) * slot, Math.floor(i / perRow) * slot, p.w, p.h));
      const read = new Uint32Array(
        ctx.getImageData(0, 0, SCRATCH_SIZE, Math.ceil(some.length / perRow) * slot).data.buffer,
      );
      some.forEach((p, i) => {
        const picture = new Uint32Array(p.w * p.h);
        const x0 = (i % perRow) * slot;
        const y0 = Math.floor(i / perRow) * slot;
        for (let y = 0; y < p.h; y++)
          picture.set(read.subarray((y0 + y) * SCRATCH_SIZE + x0, (y0 + y) * SCRATCH_SIZE + x0 + p.w), y * p.w);
        this.keep(p.id, picture);
      });
    }
  }

  /** One image reused while tiles keep their size. */
  private imageOf(width: number, height: number): ImageData {
    if (this.image?.width !== width || this.image.height !== height)
      this.image = new ImageData(new Uint8ClampedArray(4 * width * height), width, height);
    return this.image;
  }
}
