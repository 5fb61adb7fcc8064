// FinishedLookRenderer: the chart as the finished piece, on pixel buffers
// only, so it runs the same in a worker. Tiles at the current size are cached
// and repaired in place after edits; far out, a reduced picture stands in.
import type { CellRect, Rgb } from "../../base/vocabulary";
import { MAX_RGBA_PIXELS, MAX_RGBA_SIDE, newRgbaImage, type RgbaPicture } from "../raster/picture";
import { resampleInto } from "../raster/resample";
import type { RenderSource } from "../source/types";
import {
  dirtyBox,
  intersectBoxes,
  pieceMarginCells,
  type DirtyReach,
  type PieceGeometry,
  type PixelBox,
  type Sides,
} from "./geometry";
import { ReducedPicture, type MipPicture } from "./mip";
import type { FinishedLookOptions } from "./options";
import { paintDirect, type PaintBackground } from "./paint";
import { ScaleCache, scaleKey } from "./scale-cache";
import { prepareTextures } from "./stamp";
import { makeScene, sceneGeometry, type FinishedScene } from "./scene";

const SCALES_KEPT = 3;
/** Direct pictures larger than this stamp their stitches. */
const STAMP_ABOVE_PIXELS = 4_000_000;
/** Large direct pictures are painted in bands of rows, so per-band buffers stay small. */
const BAND_ROWS = 256;

interface CachedTile {
  image: RgbaPicture;
  readonly cellPx: number;
  readonly tx: number;
  readonly ty: number;
  readonly size: number;
  dirty: PixelBox[];
}

export interface PaintIntoOptions {
  readonly offX?: number;
  readonly offY?: number;
  /** Target pixels painted: x0, y0, x1, y1; default the whole picture. */
  readonly clip?: PixelBox;
  /** Absent: the renderer's backdrop; null: keep the picture's pixels; "clear": transparent. */
  readonly backdrop?: Rgb | "clear" | null;
}

export interface ExportOptions {
  readonly cellPx: number;
  readonly maxPixels?: number;
  readonly maxSide?: number;
  readonly background?: "transparent" | "backdrop";
}

export interface FinishedExport {
  readonly image: RgbaPicture;
  readonly cellPx: number;
  readonly downscaled: boolean;
}

/** Work counters, for tests and benches. */
export interface FinishedStats {
  tilesRendered: number;
  tilesRepaired: number;
}

function checkPictureSize(w: number, h: number): void {
  if (
    !(Number.isFinite(w) && Number.isFinite(h)) ||
    w < 1 ||
    h < 1 ||
    w > MAX_RGBA_SIDE ||
    h > MAX_RGBA_SIDE ||
    w * h > MAX_RGBA_PIXELS
  )
    throw new RangeError(
      `finished look: a ${w} × ${h} picture is past ${MAX_RGBA_SIDE} a side or ${MAX_RGBA_PIXELS} pixels`,
    );
}

const tileKey = (cellPx: number, size: number, tx: number, ty: number): string =>
  `${cellPx.toFixed(4)}|${size}|${tx}|${ty}`;

export class FinishedLookRenderer {
  private scene: FinishedScene;
  private readonly scales = new Map<string, ScaleCache>();
  private readonly tiles = new Map<string, CachedTile>();
  private tileBytes = 0;
  private reduced: ReducedPicture | null = null;
  readonly stats: FinishedStats = { tilesRendered: 0, tilesRepaired: 0 };

  constructor(
    source: RenderSource,
    private readonly options: FinishedLookOptions = {},
  ) {
    this.scene = makeScene(source, options);
  }

  get source(): RenderSource {
    return this.scene.source;
  }

  /**
   * A new source: only the palette is re-read when cells, craft, grid,
   * fabric colour, stitch and look stay; otherwise everything starts over
   * (the stamping textures are woven on the fabric).
   */
  setSource(source: RenderSource): void {
    const old = this.scene.source;
    const next = makeScene(source, this.options);
    const [fabric, oldFabric] = [source.fabric?.color, old.fabric?.color];
    const same =
      source.cells === old.cells &&
      fabric?.r === oldFabric?.r &&
      fabric?.g === oldFabric?.g &&
      fabric?.b === oldFabric?.b &&
      source.craft === old.craft &&
      source.grid.cols === old.grid.cols &&
      source.grid.rows === old.grid.rows &&
      source.grid.cellAspect === old.grid.cellAspect &&
      source.grid.offset === old.grid.offset &&
      next.options.stitch === this.scene.options.stitch &&
      next.options.look === this.scene.options.look;
    this.scene = next;
    if (same) {
      this.invalidatePalette();
      return;
    }
    this.scales.clear();
    this.dropTiles();
    this.reduced = null;
  }

  /**
   * Without a rectangle everything is repainted; with one, only its
   * neighbourhood in each tile and the mip. Answers true when the whole piece
   * changed (a rectangle that changed the colour empty cells show).
   */
  invalidate(rect?: CellRect): boolean {
    if (!rect) {
      this.dropTiles();
      this.scene.palette.forgetDominant();
      this.reduced?.rebuild();
      return true;
    }
    if (this.scene.model.drawsEmpty) {
      // Empty cells show the dominant colour: when an edit changes it, every empty cell changes.
      const before = this.scene.palette.dominantColour();
      this.scene.palette.forgetDominant();
      const after = this.scene.palette.dominantColour();
      if (before !== after) return this.invalidate();
    }
    const reach = this.dirtyReach();
    for (const tile of this.tiles.values()) {
      const box = dirtyBox(this.geometry(tile.cellPx), rect, reach);
      const origin = [tile.tx * tile.size, tile.ty * tile.size];
      const part = box && intersectBoxes(box, [origin[0], origin[1], origin[0] + tile.size, origin[1] + tile.size]);
      if (part) tile.dirty.push(part);
    }
    if (this.reduced) {
      const box = dirtyBox(this.reduced.geometry, rect, reach);
      if (box) this.reduced.markDirty(box);
    }
    return false;
  }

  /** The pixels of the piece at a cell size that changed cells in `rect` can reach (x0, y0, x1, y1), or null. */
  changedPixels(cellPx: number, rect: CellRect): PixelBox | null {
    return dirtyBox(this.geometry(cellPx), rect, this.dirtyReach());
  }

  /** What a changed cell can reach beyond itself in this scene. */
  private dirtyReach(): DirtyReach {
    const { options, carries, fringeSides } = this.scene;
    return {
      drape: options.drape,
      carries: carries ? (options.turned ? "column" : "row") : "none",
      fringe: fringeSides.length === 0 ? "none" : fringeSides[0] === "left" ? "ends" : "topBottom",
    };
  }

  /** A new palette: sprites are made again, tiles dropped and the mip rebuilt. */
  invalidatePalette(): void {
    this.scene = { ...this.scene, palette: makeScene(this.scene.source, this.options).palette };
    for (const scale of this.scales.values()) scale.forgetColours();
    this.dropTiles();
    this.reduced?.rebuild();
  }

  memoryBytes(): number {
    let total = this.tileBytes + (this.reduced?.bytes ?? 0);
    for (const scale of this.scales.values()) total += scale.bytes;
    return total;
  }

  pieceSize(cellPx: number): { width: number; height: number } {
    const g = this.geometry(cellPx);
    return { width: g.width, height: g.height };
  }

  pieceOrigin(cellPx: number): { x: number; y: number } {
    const g = this.geometry(cellPx);
    return { x: g.ox, y: g.oy };
  }

  pieceMarginCells(): Sides {
    return pieceMarginCells(this.scene.extentCells, this.scene.options.padCells, this.scene.source.grid.cellAspect);
  }

  /** The reduced picture's cell size: about 4 million pixels at most, never below a readable stitch unless the piece is huge. */
  get mipCellPx(): number {
    const { grid } = this.scene.source;
    const { padCells, minStitchPx } = this.scene.options;
    const [l, t, r, b] = this.scene.extentCells;
    const W = grid.cols * grid.cellAspect + 2 * padCells + l + r + 1;
    const H = grid.rows + 2 * padCells + t + b + 1;
    return Math.max(
      1,
      Math.min(Math.max(9, minStitchPx / Math.min(1, grid.cellAspect)), Math.sqrt(4_000_000 / (W * H))),
    );
  }

  /** Below this cell height pictures come from the reduced picture. */
  get mipBelowPx(): number {
    return Math.min(this.scene.options.minStitchPx / Math.min(1, this.scene.source.grid.cellAspect), this.mipCellPx);
  }

  /** Builds the masks of a size until the deadline passes; true when all exist. */
  prepare(cellPx: number, deadline?: number): boolean {
    return this.scale(cellPx).prepare(deadline);
  }

  hasTile(cellPx: number, tx: number, ty: number, size = 256): boolean {
    return this.tiles.has(tileKey(cellPx, size, tx, ty));
  }

  tileIsDirty(cellPx: number, tx: number, ty: number, size = 256): boolean {
    return (this.tiles.get(tileKey(cellPx, size, tx, ty))?.dirty.length ?? 0) > 0;
  }

  /** The size × size tile (tx, ty) of the piece at a cell size, cached, repaired where edits dirtied it. */
  tile(cellPx: number, tx: number, ty: number, size = 256): RgbaPicture {
    const key = tileKey(cellPx, size, tx, ty);
    const cached = this.tiles.get(key);
    if (cached) {
      this.tiles.delete(key);
      this.tiles.set(key, cached);
      if (cached.dirty.length > 0) {
        const image = { ...cached.image, data: new Uint8ClampedArray(cached.image.data) };
        for (const box of cached.dirty) {
          const clip: PixelBox = [box[0] - tx * size, box[1] - ty * size, box[2] - tx * size, box[3] - ty * size];
          this.paintInto(image, cellPx, { offX: -tx * size, offY: -ty * size, clip });
        }
        cached.image = image;
        cached.dirty = [];
        this.stats.tilesRepaired++;
      }
      return cached.image;
    }
    const image = this.renderRegion(cellPx, tx * size, ty * size, size, size);
    this.stats.tilesRendered++;
    this.tiles.set(key, { image, cellPx, tx, ty, size, dirty: [] });
    this.tileBytes += image.data.byteLength;
    for (const [old, tile] of this.tiles) {
      if (this.tileBytes + (this.reduced?.bytes ?? 0) <= this.scene.options.tileCacheBytes || old === key) break;
      this.tiles.delete(old);
      this.tileBytes -= tile.image.data.byteLength;
    }
    return image;
  }

  /** A new w × h picture of the backdrop with the piece drawn so that its pixel (x, y) is the origin. */
  renderRegion(cellPx: number, x: number, y: number, w: number, h: number): RgbaPicture {
    checkPictureSize(w, h);
    const picture = newRgbaImage(w, h, this.scene.options.backdrop);
    this.paintInto(picture, cellPx, { offX: -x, offY: -y, backdrop: null });
    return picture;
  }

  /** Draws the piece into `picture` at (offX, offY), only inside `clip`; small cells come from the reduced picture. */
  paintInto(picture: RgbaPicture, cellPx: number, options: PaintIntoOptions = {}): void {
    const offX = Math.round(options.offX ?? 0);
    const offY = Math.round(options.offY ?? 0);
    if (!(Number.isFinite(offX) && Number.isFinite(offY)))
      throw new RangeError(`finished look: the piece cannot be drawn at ${offX}, ${offY}`);
    const box = intersectBoxes(
      (options.clip ?? [0, 0, picture.width, picture.height]).map(Math.round) as unknown as PixelBox,
      [0, 0, picture.width, picture.height],
    );
    if (!box) return;
    const backdrop = options.backdrop === undefined ? this.scene.options.backdrop : options.backdrop;
    if (cellPx < this.mipBelowPx) {
      const mip = this.mip(cellPx)!;
      const g = this.geometry(cellPx);
      resampleInto(
        mip.image,
        picture,
        box[0],
        box[1],
        box[2],
        box[3],
        offX + g.ox,
        offY + g.oy,
        mip.cellPx / g.c,
        mip.originX,
        mip.originY,
        backdrop ?? undefined,
      );
      return;
    }
    this.paintBands(picture, cellPx, offX, offY, box, backdrop, false);
  }

  private paintBands(
    picture: RgbaPicture,
    cellPx: number,
    offX: number,
    offY: number,
    box: PixelBox,
    background: PaintBackground,
    stamps: boolean,
  ): void {
    const scale = this.scale(cellPx);
    for (let y = box[1]; y < box[3]; y += BAND_ROWS)
      paintDirect(this.scene, scale, {
        picture,
        offX,
        offY,
        box: [box[0], y, box[2], Math.min(box[3], y + BAND_ROWS)],
        background,
        stamps,
      });
  }

  /** The whole piece; past the limits the cell size shrinks to fit and the result says it was downscaled. */
  export(options: ExportOptions): FinishedExport {
    const maxPixels = Math.min(MAX_RGBA_PIXELS, options.maxPixels ?? MAX_RGBA_PIXELS);
    const maxSide = Math.min(MAX_RGBA_SIDE, options.maxSide ?? MAX_RGBA_SIDE);
    if (!(Number.isFinite(options.cellPx) && maxPixels >= 1 && maxSide >= 1))
      throw new RangeError("finished look: export needs a finite cell size and positive limits");
    let cellPx = Math.max(0.5, options.cellPx);
    let g = this.geometry(cellPx);
    let downscaled = false;
    if (g.width * g.height > maxPixels || g.width > maxSide || g.height > maxSide) {
      cellPx *= Math.min(Math.sqrt(maxPixels / (g.width * g.height)), maxSide / g.width, maxSide / g.height) * 0.995;
      g = this.geometry(cellPx);
      downscaled = true;
    }
    checkPictureSize(g.width, g.height);
    const transparent = options.background === "transparent";
    const image = newRgbaImage(
      g.width,
      g.height,
      transparent ? undefined : this.scene.options.backdrop,
      transparent ? 0 : 255,
    );
    const box: PixelBox = [0, 0, g.width, g.height];
    if (cellPx < this.mipBelowPx) this.paintInto(image, cellPx, { backdrop: null });
    else this.paintBands(image, cellPx, 0, 0, box, null, g.width * g.height > STAMP_ABOVE_PIXELS);
    return { image, cellPx, downscaled };
  }

  hasMip(): boolean {
    return this.reduced?.everCompleted ?? false;
  }

  /** The reduced picture at the level for `cellPx`, built within the deadline (fully without one). */
  mip(cellPx: number, deadline?: number, allowIncomplete = false): MipPicture | null {
    if (!this.reduced) {
      const c = this.mipCellPx;
      this.reduced = new ReducedPicture(c, this.geometry(c));
    }
    const reduced = this.reduced;
    const scale = this.scale(reduced.cellPx);
    const ready = scale.prepare(deadline) && prepareTextures(this.scene, scale, deadline);
    reduced.advance(
      (image, box) =>
        paintDirect(this.scene, scale, { picture: image, offX: 0, offY: 0, box, background: "clear", stamps: true }),
      ready,
      deadline,
    );
    return reduced.picture(cellPx, allowIncomplete);
  }

  mipChangesSince(version: number): PixelBox[] | null {
    return this.reduced ? this.reduced.changesSince(version) : null;
  }

  private geometry(cellPx: number): PieceGeometry {
    if (!(Number.isFinite(cellPx) && cellPx > 0))
      throw new RangeError(`finished look: a cell of ${cellPx} pixels cannot be drawn`);
    return sceneGeometry(this.scene, cellPx);
  }

  /** The scale cache of a size, made when missing; the three most recently used are kept. */
  private scale(cellPx: number): ScaleCache {
    const g = this.geometry(cellPx);
    const key = scaleKey(g);
    let scale = this.scales.get(key);
    if (scale) this.scales.delete(key);
    else scale = new ScaleCache(this.scene, g);
    this.scales.set(key, scale);
    while (this.scales.size > SCALES_KEPT) this.scales.delete(this.scales.keys().next().value!);
    return scale;
  }

  private dropTiles(): void {
    this.tiles.clear();
    this.tileBytes = 0;
  }
}
