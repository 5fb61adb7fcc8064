import { unionRect, type CellRect } from "../../base/vocabulary";
import { RenderError } from "../errors";
import type { CellRange } from "../viewport/geometry";
import type { AnyCanvas } from "./canvas";

/** One cached bitmap of a square of cells at one zoom. */
export interface Tile {
  readonly tx: number;
  readonly ty: number;
  readonly bitmap: AnyCanvas;
  /** The cells the tile covers, clipped to the grid. */
  readonly cells: CellRect;
  /** Cells still to repaint, or null. */
  dirty: CellRect | null;
  /** Number of the frame that last drew it. */
  lastUsed: number;
  /** Bitmap width × height. */
  readonly pixels: number;
}

export interface TileBucket {
  readonly key: string;
  readonly cellsPerTile: number;
  readonly tiles: Map<number, Tile>;
}

/** Tile key inside a bucket. */
export const tileKey = (tx: number, ty: number): number => ty * 1_048_576 + tx;

/** Zoom key of a bucket: the two device cell sizes with four decimals ("12.0000x12.0000"). */
export const zoomKey = (cw: number, ch: number): string => `${cw.toFixed(4)}x${ch.toFixed(4)}`;

/** The largest power of two n ≤ 256 with n × max(cw, ch) ≤ 512 (at least 1). */
export function cellsPerTile(cw: number, ch: number): number {
  const side = Math.max(cw, ch);
  let n = 256;
  while (n > 1 && n * side > 512) n /= 2;
  return n;
}

/** The tile positions that cover a range of cells (half-open, like the range). */
export function tileRange(range: CellRange, n: number): CellRange {
  if (range.col0 >= range.col1 || range.row0 >= range.row1) return { col0: 0, row0: 0, col1: 0, row1: 0 };
  return {
    col0: Math.floor(range.col0 / n),
    row0: Math.floor(range.row0 / n),
    col1: Math.floor((range.col1 - 1) / n) + 1,
    row1: Math.floor((range.row1 - 1) / n) + 1,
  };
}

/** The cells of tile (tx, ty), clipped to the grid. */
export function tileCells(tx: number, ty: number, n: number, gridCols: number, gridRows: number): CellRect {
  const col = tx * n;
  const row = ty * n;
  return { col, row, cols: Math.max(0, Math.min(n, gridCols - col)), rows: Math.max(0, Math.min(n, gridRows - row)) };
}

function intersect(a: CellRect, b: CellRect): CellRect | null {
  const col = Math.max(a.col, b.col);
  const row = Math.max(a.row, b.row);
  const cols = Math.min(a.col + a.cols, b.col + b.cols) - col;
  const rows = Math.min(a.row + a.rows, b.row + b.rows) - row;
  return cols > 0 && rows > 0 ? { col, row, cols, rows } : null;
}

/**
 * The cache of chart tiles, one bucket per zoom key. Every bitmap that leaves
 * the store goes to `onEvict`, which releases it at once.
 */
export class TileStore {
  private readonly buckets = new Map<string, TileBucket>();
  private pixels = 0;

  constructor(private readonly onEvict: (bitmap: AnyCanvas) => void = () => {}) {}

  get pixelCount(): number {
    return this.pixels;
  }

  get totalPixels(): number {
    return this.pixels;
  }

  get tileCount(): number {
    let n = 0;
    for (const b of this.buckets.values()) n += b.tiles.size;
    return n;
  }

  /** The bucket of a key; one of the same key with another tile size is dropped first. */
  ensureBucket(key: string, cellsPerTile: number): TileBucket {
    const existing = this.buckets.get(key);
    if (existing && existing.cellsPerTile === cellsPerTile) return existing;
    if (existing) this.dropBucket(key);
    const bucket: TileBucket = { key, cellsPerTile, tiles: new Map() };
    this.buckets.set(key, bucket);
    return bucket;
  }

  bucket(key: string): TileBucket | undefined {
    return this.buckets.get(key);
  }

  bucketKeys(): string[] {
    return [...this.buckets.keys()];
  }

  get(key: string, tx: number, ty: number): Tile | undefined {
    return this.buckets.get(key)?.tiles.get(tileKey(tx, ty));
  }

  set(key: string, tile: Tile): void {
    const bucket = this.buckets.get(key);
    if (!bucket) throw new RenderError("UNKNOWN_BUCKET", "TileStore: unknown bucket " + key);
    const k = tileKey(tile.tx, tile.ty);
    const old = bucket.tiles.get(k);
    if (old) {
      this.pixels -= old.pixels;
      if (old.bitmap !== tile.bitmap) this.onEvict(old.bitmap);
    }
    bucket.tiles.set(k, tile);
    this.pixels += tile.pixels;
  }

  delete(key: string, tx: number, ty: number): void {
    const bucket = this.buckets.get(key);
    const k = tileKey(tx, ty);
    const tile = bucket?.tiles.get(k);
    if (!bucket || !tile) return;
    bucket.tiles.delete(k);
    this.pixels -= tile.pixels;
    this.onEvict(tile.bitmap);
  }

  /** Marks every cached tile that meets the rectangle; answers how many were marked. */
  invalidate(rect: CellRect): number {
    if (rect.cols <= 0 || rect.rows <= 0) return 0;
    let marked = 0;
    const mark = (tile: Tile): void => {
      const hit = intersect(tile.cells, rect);
      if (!hit) return;
      tile.dirty = tile.dirty ? unionRect(tile.dirty, hit) : hit;
      marked++;
    };
    for (const bucket of this.buckets.values()) {
      const n = bucket.cellsPerTile;
      const t = tileRange(
        { col0: rect.col, row0: rect.row, col1: rect.col + rect.cols, row1: rect.row + rect.rows },
        n,
      );
      const positions = (t.col1 - t.col0) * (t.row1 - t.row0);
      if (positions > bucket.tiles.size) {
        for (const tile of bucket.tiles.values()) mark(tile);
      } else {
        for (let ty = t.row0; ty < t.row1; ty++) {
          for (let tx = t.col0; tx < t.col1; tx++) {
            const tile = bucket.tiles.get(tileKey(tx, ty));
            if (tile) mark(tile);
          }
        }
      }
    }
    return marked;
  }

  dropBucket(key: string): void {
    const bucket = this.buckets.get(key);
    if (!bucket) return;
    this.buckets.delete(key);
    for (const tile of bucket.tiles.values()) {
      this.pixels -= tile.pixels;
      this.onEvict(tile.bitmap);
    }
  }

  /** Drops every bucket whose key is not listed. */
  retainBuckets(keys: Iterable<string>): void {
    const keep = new Set(keys);
    for (const key of [...this.buckets.keys()]) if (!keep.has(key)) this.dropBucket(key);
  }

  clear(): void {
    this.retainBuckets([]);
  }

  /**
   * Removes tiles, least recently used first, until at most `maxPixels`
   * remain; tiles used in `frame` or later are never removed.
   */
  evict(maxPixels: number, frame: number): number {
    if (this.pixels <= maxPixels) return 0;
    const all: { key: string; tile: Tile }[] = [];
    for (const b of this.buckets.values()) for (const tile of b.tiles.values()) all.push({ key: b.key, tile });
    all.sort((a, b) => a.tile.lastUsed - b.tile.lastUsed);
    let removed = 0;
    for (const { key, tile } of all) {
      if (this.pixels <= maxPixels || tile.lastUsed >= frame) break;
      this.delete(key, tile.tx, tile.ty);
      removed++;
    }
    return removed;
  }
}
