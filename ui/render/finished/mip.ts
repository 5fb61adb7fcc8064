// The reduced picture of a large piece: level 0 holds the piece at the mip
// cell size (about 4 million pixels at most), built in bands of 24 rows
// within the caller's deadline (a band of the widest piece paints in about
// 4 ms, so a slice runs little past its deadline); each deeper level halves
// the one above and is brought up to date only where the change log says the
// piece changed.
import { newRgbaImage, type RgbaPicture } from "../raster/picture";
import { downsampleHalf } from "../raster/scale";
import { intersectBoxes, unionBoxes, type PieceGeometry, type PixelBox } from "./geometry";

export const MIP_BAND_ROWS = 24;
export const MIP_LOG_ENTRIES = 256;
/** More logged boxes than this are answered as their union. */
export const MIP_CHANGES_LISTED = 48;

export interface MipPicture {
  readonly image: RgbaPicture;
  readonly level: number;
  readonly cellPx: number;
  /** The chart origin in the image. */
  readonly originX: number;
  readonly originY: number;
  readonly version: number;
  readonly complete: boolean;
}

/** Paints a box of level 0 (transparent background, stamps allowed). */
export type MipPainter = (image: RgbaPicture, box: PixelBox) => void;

export class ReducedPicture {
  readonly levels: RgbaPicture[];
  private readonly levelVersions: number[] = [0];
  rowsBuilt = 0;
  everCompleted = false;
  version = 0;
  private log: { version: number; box: PixelBox }[] = [];
  /** Changes after this version are all in the log. */
  private logFrom = 0;
  private pending: PixelBox[] = [];

  constructor(
    readonly cellPx: number,
    readonly geometry: PieceGeometry,
  ) {
    this.levels = [newRgbaImage(geometry.width, geometry.height, undefined, 0)];
  }

  get bytes(): number {
    return this.levels.reduce((sum, level) => sum + level.data.byteLength, 0);
  }

  get complete(): boolean {
    return this.rowsBuilt >= this.geometry.height;
  }

  markDirty(box: PixelBox): void {
    this.pending.push(box);
  }

  /** Starts over from row 0; what was built stays shown until its band is repainted. */
  rebuild(): void {
    this.rowsBuilt = 0;
    this.pending = [];
  }

  private record(box: PixelBox): void {
    this.version++;
    this.log.push({ version: this.version, box });
    if (this.log.length > MIP_LOG_ENTRIES) this.logFrom = this.log.shift()!.version;
  }

  /** Repaints pending boxes (their part already built), then bands until done or, after the first, past the deadline. */
  advance(paint: MipPainter, ready: boolean, deadline?: number): void {
    const image = this.levels[0];
    for (const box of this.pending) {
      const part = intersectBoxes(box, [0, 0, image.width, this.rowsBuilt]);
      if (!part) continue;
      paint(image, part);
      this.record(part);
    }
    this.pending = [];
    if (!ready) return;
    let bands = 0;
    while (!this.complete) {
      if (deadline !== undefined && bands > 0 && performance.now() > deadline) break;
      const band: PixelBox = [0, this.rowsBuilt, image.width, Math.min(image.height, this.rowsBuilt + MIP_BAND_ROWS)];
      paint(image, band);
      this.record(band);
      this.rowsBuilt = band[3];
      bands++;
    }
    if (this.complete) this.everCompleted = true;
  }

  /** The level for a cell size: the deepest whose cells are at least that size, kept at 2 pixels a side or more. */
  picture(cellPx: number, allowIncomplete: boolean): MipPicture | null {
    const g = this.geometry;
    if (!this.everCompleted) {
      if (!allowIncomplete) return null;
      return {
        image: this.levels[0],
        level: 0,
        cellPx: this.cellPx,
        originX: g.ox,
        originY: g.oy,
        version: this.version,
        complete: false,
      };
    }
    const side = Math.max(g.width, g.height);
    let k = 0;
    while (this.cellPx / 2 ** (k + 1) >= cellPx && side >> (k + 1) >= 2) k++;
    for (let level = 1; level <= k; level++) this.updateLevel(level);
    const f = 2 ** k;
    return {
      image: this.levels[k],
      level: k,
      cellPx: this.cellPx / f,
      originX: g.ox / f,
      originY: g.oy / f,
      version: this.version,
      complete: this.complete,
    };
  }

  private updateLevel(level: number): void {
    const above = this.levels[level - 1];
    const current = this.levels[level];
    if (!current) {
      const image = newRgbaImage(Math.ceil(above.width / 2), Math.ceil(above.height / 2), undefined, 0);
      downsampleHalf(above, image);
      this.levels[level] = image;
      this.levelVersions[level] = this.version;
      return;
    }
    const since = this.levelVersions[level];
    if (since >= this.version) return;
    const changes = this.changesSince(since);
    if (changes === null) downsampleHalf(above, current);
    else {
      const f = 2 ** level;
      for (const box of changes) {
        const x0 = Math.floor(box[0] / f);
        const y0 = Math.floor(box[1] / f);
        downsampleHalf(above, current, {
          x: x0,
          y: y0,
          width: Math.ceil(box[2] / f) - x0,
          height: Math.ceil(box[3] / f) - y0,
        });
      }
    }
    this.levelVersions[level] = this.version;
  }

  /** Boxes changed after version v, their union past 48; [] when current; null when v is older than the log. */
  changesSince(v: number): PixelBox[] | null {
    if (v < this.logFrom || v > this.version) return null;
    const boxes = this.log.filter((entry) => entry.version > v).map((entry) => entry.box);
    if (boxes.length <= MIP_CHANGES_LISTED) return boxes;
    return [boxes.reduce(unionBoxes)];
  }
}
