// The picture a time-lapse keeps between frames: the chart as it is at the
// current unit, laid out in the frame, in the finished look or as flat colour
// cells, repainted only where cells changed.
import type { CellRect, Craft, Rgb } from "../../base/vocabulary";
import type { Fabric, Gauge, PaletteEntry } from "../../document";
import { FinishedLookRenderer, newRgbaImage, type RenderSource, type RgbaPicture } from "../../render";

/** The chart as the replay has it now; its cells are written in place between frames. */
export interface LiveChart {
  cols: number;
  rows: number;
  cellAspect: number;
  cells: Uint16Array;
  palette: readonly PaletteEntry[];
}

/** What the finished look reads besides the live chart. */
export interface FinishedSetting {
  readonly craft: Craft;
  readonly fabric?: Fabric;
  readonly gauge?: Gauge;
  readonly seed?: number;
}

const MARGIN_SHARE = 0.07;
/** Flat cells this tall or taller show a one-pixel gap on their right and bottom. */
const GAP_FROM_PX = 8;
const SHRINK_TRIES = 8;

/** ABGR: how a little-endian Uint32Array lays out RGBA bytes. */
const word = (c: Rgb): number => (0xff000000 | (c.b << 16) | (c.g << 8) | c.r) >>> 0;

export class ChartCanvas {
  readonly picture: RgbaPicture;
  private readonly words: Uint32Array;
  private readonly backdropWord: number;
  private readonly colours = new Uint32Array(65536);
  private renderer: FinishedLookRenderer | null = null;
  private cellPx = 0;
  private offX = 0;
  private offY = 0;
  private cellW = 0;
  private cellH = 0;

  constructor(
    width: number,
    height: number,
    private readonly backdrop: Rgb,
    private readonly finished: FinishedSetting | null,
  ) {
    this.picture = newRgbaImage(width, height, backdrop);
    this.words = new Uint32Array(this.picture.data.buffer);
    this.backdropWord = word(backdrop);
  }

  /** Lays the chart out again and paints all of it. */
  layout(live: LiveChart): void {
    this.words.fill(this.backdropWord);
    this.renderer = null;
    if (live.cols <= 0 || live.rows <= 0) return;
    const { width, height } = this.picture;
    const margin = Math.round(Math.min(width, height) * MARGIN_SHARE);
    const innerW = width - 2 * margin;
    const innerH = height - 2 * margin;
    if (this.finished) this.layoutFinished(live, innerW, innerH);
    else this.layoutFlat(live, innerW, innerH);
  }

  /** Repaints what the cells of `rect` (changed in place since the last paint) reach. */
  repaint(live: LiveChart, rect: CellRect): void {
    if (this.renderer) this.repaintFinished(rect);
    else if (this.cellW > 0) this.repaintFlat(live, rect);
  }

  private layoutFinished(live: LiveChart, innerW: number, innerH: number): void {
    const { craft, fabric, gauge, seed } = this.finished!;
    const source: RenderSource = {
      grid: { cols: live.cols, rows: live.rows, cellAspect: live.cellAspect },
      cells: live.cells,
      palette: live.palette,
      craft,
      ...(fabric ? { fabric } : {}),
      ...(gauge ? { gauge } : {}),
    };
    const renderer = new FinishedLookRenderer(source, {
      backdrop: this.backdrop,
      minStitchPx: 3,
      ...(seed !== undefined ? { seed } : {}),
    });
    const at100 = renderer.pieceSize(100);
    let cellPx = Math.min(innerW / (at100.width / 100), innerH / (at100.height / 100));
    let piece = renderer.pieceSize(cellPx);
    for (let i = 0; i < SHRINK_TRIES && (piece.width > innerW || piece.height > innerH); i++) {
      cellPx *= 0.99;
      piece = renderer.pieceSize(cellPx);
    }
    this.renderer = renderer;
    this.cellPx = cellPx;
    this.offX = Math.floor((this.picture.width - piece.width) / 2);
    this.offY = Math.floor((this.picture.height - piece.height) / 2);
    renderer.paintInto(this.picture, cellPx, { offX: this.offX, offY: this.offY });
  }

  private repaintFinished(rect: CellRect): void {
    const renderer = this.renderer!;
    const padded = { col: rect.col - 1, row: rect.row - 1, cols: rect.cols + 2, rows: rect.rows + 2 };
    const { offX, offY } = this;
    if (renderer.invalidate(padded)) {
      renderer.paintInto(this.picture, this.cellPx, { offX, offY });
      return;
    }
    const box = renderer.changedPixels(this.cellPx, padded);
    if (box)
      renderer.paintInto(this.picture, this.cellPx, {
        offX,
        offY,
        clip: [box[0] + offX, box[1] + offY, box[2] + offX, box[3] + offY],
      });
  }

  private layoutFlat(live: LiveChart, innerW: number, innerH: number): void {
    this.cellH = Math.min(innerH / live.rows, innerW / (live.cols * live.cellAspect));
    this.cellW = this.cellH * live.cellAspect;
    this.offX = Math.floor((this.picture.width - live.cols * this.cellW) / 2);
    this.offY = Math.floor((this.picture.height - live.rows * this.cellH) / 2);
    this.colours.fill(this.backdropWord);
    for (const entry of live.palette) if (entry.key > 0 && entry.key < 65536) this.colours[entry.key] = word(entry.rgb);
    this.paintFlat(live, 0, live.cols - 1, 0, live.rows - 1, [0, 0, this.picture.width, this.picture.height]);
  }

  /** The pixels of the changed cells, cleared, then every cell reaching into them painted again in order, clipped. */
  private repaintFlat(live: LiveChart, rect: CellRect): void {
    const c0 = Math.max(0, rect.col);
    const r0 = Math.max(0, rect.row);
    const c1 = Math.min(live.cols - 1, rect.col + rect.cols - 1);
    const r1 = Math.min(live.rows - 1, rect.row + rect.rows - 1);
    if (c1 < c0 || r1 < r0) return;
    const { w, h } = this.flatCellSize();
    const box: [number, number, number, number] = [
      Math.max(0, Math.round(this.offX + c0 * this.cellW)),
      Math.max(0, Math.round(this.offY + r0 * this.cellH)),
      Math.min(this.picture.width, Math.round(this.offX + c1 * this.cellW + w)),
      Math.min(this.picture.height, Math.round(this.offY + r1 * this.cellH + h)),
    ];
    this.fillBox(box, this.backdropWord);
    // Cells smaller than a pixel are drawn a pixel wide and overlap: every cell reaching into the box is painted again.
    const reach = (to: number, off: number, cell: number, size: number) => [
      Math.floor((to - off - size) / cell) - 1,
      Math.ceil((to - off) / cell) + 1,
    ];
    const [cFrom] = reach(box[0], this.offX, this.cellW, w);
    const [, cTo] = reach(box[2], this.offX, this.cellW, w);
    const [rFrom] = reach(box[1], this.offY, this.cellH, h);
    const [, rTo] = reach(box[3], this.offY, this.cellH, h);
    this.paintFlat(
      live,
      Math.max(0, cFrom),
      Math.min(live.cols - 1, cTo),
      Math.max(0, rFrom),
      Math.min(live.rows - 1, rTo),
      box,
    );
  }

  private flatCellSize(): { w: number; h: number } {
    const gap = this.cellH >= GAP_FROM_PX ? 1 : 0;
    return { w: Math.max(1, this.cellW - gap), h: Math.max(1, this.cellH - gap) };
  }

  /** Paints cells c0..c1 × r0..r1 in row order, each at (offX + col × cell width, offY + row × cell height), inside the box. */
  private paintFlat(
    live: LiveChart,
    c0: number,
    c1: number,
    r0: number,
    r1: number,
    box: readonly [number, number, number, number],
  ): void {
    const { w, h } = this.flatCellSize();
    for (let row = r0; row <= r1; row++) {
      const top = this.offY + row * this.cellH;
      const y0 = Math.max(box[1], Math.round(top));
      const y1 = Math.min(box[3], Math.round(top + h));
      if (y1 <= y0) continue;
      for (let col = c0; col <= c1; col++) {
        const left = this.offX + col * this.cellW;
        const x0 = Math.max(box[0], Math.round(left));
        const x1 = Math.min(box[2], Math.round(left + w));
        if (x1 > x0) this.fillBox([x0, y0, x1, y1], this.colours[live.cells[row * live.cols + col]]);
      }
    }
  }

  private fillBox(box: readonly [number, number, number, number], colour: number): void {
    const { width } = this.picture;
    for (let y = box[1]; y < box[3]; y++) this.words.fill(colour, y * width + box[0], y * width + box[2]);
  }
}
