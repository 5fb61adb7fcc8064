import type { CellRect, Rgb } from "../../base/vocabulary";
import { contrastRatio, toCssHex } from "../source/color";
import { lutBands, lutCss, lutInk, lutRgb, lutWord, type PaletteLut } from "../source/palette-lut";
import { DEFAULT_FONT_FAMILY, type DisplayMode } from "../source/settings";
import type { NoStitchPaint } from "../source/theme";
import type { AnyContext2d } from "../tiles/canvas";
import { PICTURE_MAX_CELL, type CellPictures } from "./cell-pictures";
import { drawStitchGlyph } from "./glyphs";
import { paintFractional } from "./paint-fractional";
import { paintNoStitch, type CellBoxes } from "./no-stitch";
import type { SpriteAtlas } from "./sprite-atlas";
import { baseOf, drawsSymbols, type StitchStyle } from "./style";
import { drawSymbolLabel, drawSymbolPath, symbolLabel } from "./symbol-draw";
import type { SymbolPathCache } from "./symbol-path-cache";
import { halfEdges, type CellSource, type PaintTarget } from "./target";

export interface CellPaintSettings {
  readonly mode: DisplayMode;
  /** The caller's decision: the mode shows symbols and cells are large enough. */
  readonly showSymbols: boolean;
  /** Symbol colour of the symbols mode (black or white against the backdrop). */
  readonly symbolInk: string;
  readonly backdrop: Rgb;
  readonly virtualStyle: StitchStyle;
  readonly fabricCss: string | null;
  readonly fontFamily?: string;
  readonly noStitch: NoStitchPaint | null;
  /** Draw no base: the symbol layer over the finished look. */
  readonly skipBase?: boolean;
}

export interface PaintCaches {
  readonly symbols: SymbolPathCache;
  readonly atlas?: SpriteAtlas | null;
  /** Finished cell pixels, for a target with identity transform and no clip (a tile). */
  readonly pictures?: CellPictures | null;
}

export interface PaintCounts {
  cells: number;
  fills: number;
  sprites: number;
  fractional?: number;
}

/** Cells up to this size (device pixels per side) are drawn once into the atlas and copied. */
export const ATLAS_MAX_CELL = 128;

/** Symbol colour and outline per key, decided once per painting call. */
type SymbolInk = (key: number) => { color: string; outline: string | null };

function symbolInkFor(settings: CellPaintSettings, lut: PaletteLut): SymbolInk {
  const cache = new Map<number, { color: string; outline: string | null }>();
  return (key) => {
    let ink = cache.get(key);
    if (!ink) {
      if (settings.mode === "symbols") ink = { color: settings.symbolInk, outline: null };
      else if (settings.mode === "coloredSymbols") {
        const poor = contrastRatio(lutRgb(lut, key), settings.backdrop) < 1.6;
        ink = { color: lutCss(lut, key), outline: poor ? settings.symbolInk : null };
      } else ink = { color: lutInk(lut, key), outline: null };
      cache.set(key, ink);
    }
    return ink;
  };
}

/**
 * Paints a rectangle of cells: fabric, colour blocks or stitch glyphs,
 * symbols, no-stitch marks and part stitches, in that order. Every cell edge
 * comes from one array of rounded half-cell edges, so neighbours share their
 * boundary pixel and tiles painted apart meet without seams.
 */
export function paintCells(
  target: PaintTarget,
  source: CellSource,
  lut: PaletteLut,
  rect: CellRect,
  settings: CellPaintSettings,
  caches: PaintCaches,
): PaintCounts {
  const counts: PaintCounts = { cells: 0, fills: 0, sprites: 0 };
  const r = clipToGrid(rect, source);
  if (!r) return counts;
  const { ctx, offset } = target;
  const xs = halfEdges(r.col, r.cols, target.cw, target.originCol, target.shiftX);
  const ys = halfEdges(r.row, r.rows, target.ch, target.originRow, target.shiftY);
  const boxes: CellBoxes = {
    left: (col, row) => xs[2 * (col - r.col) + (offset === "rows" ? row & 1 : 0)],
    right: (col, row) => xs[2 * (col - r.col + 1) + (offset === "rows" ? row & 1 : 0)],
    top: (row, col) => ys[2 * (row - r.row) + (offset === "columns" ? col & 1 : 0)],
    bottom: (row, col) => ys[2 * (row - r.row + 1) + (offset === "columns" ? col & 1 : 0)],
  };
  const base = baseOf(settings.mode, settings.showSymbols, settings.skipBase);
  const symbols = drawsSymbols(settings.mode, settings.showSymbols);
  const ink = symbolInkFor(settings, lut);
  const font = settings.fontFamily ?? DEFAULT_FONT_FAMILY;
  let fill = "";
  const setFill = (css: string): void => {
    if (css !== fill) ctx.fillStyle = fill = css;
  };

  if (base === "virtual" && settings.virtualStyle === "cross" && settings.fabricCss) {
    ctx.fillStyle = fill = settings.fabricCss;
    // the cells' extent: a staggered axis reaches half a cell further
    const right = xs[2 * r.cols + (offset === "rows" ? 1 : 0)];
    const bottom = ys[2 * r.rows + (offset === "columns" ? 1 : 0)];
    ctx.fillRect(xs[0], ys[0], right - xs[0], bottom - ys[0]);
    counts.fills++;
  }

  /** A cell's glyph or symbol: where it goes, its atlas key and how to draw it at an origin. */
  interface Job {
    readonly x: number;
    readonly y: number;
    readonly w: number;
    readonly h: number;
    readonly key: string;
    readonly draw: (c: AnyContext2d, px: number, py: number) => void;
  }
  const glyphJob = (col: number, row: number, key: number): Job | null => {
    const bands = lutBands(lut, key);
    const color = bands ? bands[(col + row) % bands.length] : lutRgb(lut, key);
    const x = boxes.left(col, row);
    const y = boxes.top(row, col);
    const w = boxes.right(col, row) - x;
    const h = boxes.bottom(row, col) - y;
    if (w <= 0 || h <= 0) return null;
    return {
      x,
      y,
      w,
      h,
      key: `g|${settings.virtualStyle}|${toCssHex(color)}|${w}x${h}`,
      draw: (c, px, py) => drawStitchGlyph(c, settings.virtualStyle, px, py, w, h, color),
    };
  };
  const symbolJob = (col: number, row: number, key: number): Job | null => {
    const x = boxes.left(col, row);
    const y = boxes.top(row, col);
    return cellSymbolJob(caches, lut, key, x, y, boxes.right(col, row) - x, boxes.bottom(row, col) - y, ink(key), font);
  };
  const rowSkipped = (row: number): boolean => ys[2 * (row - r.row) + 2] === ys[2 * (row - r.row)];

  const atlas = caches.atlas;
  const pictures = caches.pictures;
  if (
    pictures &&
    base === "blocks" &&
    offset === "none" &&
    Math.max(target.cw, target.ch) <= PICTURE_MAX_CELL &&
    !lut.variegatedRgb.some(Boolean)
  ) {
    const sized = (key: number, w: number, h: number) => cellSymbolJob(caches, lut, key, 0, 0, w, h, ink(key), font);
    const withSymbols = {
      prepare: (key: number, w: number, h: number) => {
        const job = sized(key, w, h);
        if (job && atlas && fitsAtlas(job)) atlas.get(job.key, w, h, (c) => job.draw(c, 0, 0));
      },
      paint: (c: AnyContext2d, key: number, x: number, y: number, w: number, h: number) => {
        c.fillStyle = lutCss(lut, key);
        c.fillRect(x, y, w, h);
        const job = sized(key, w, h);
        if (job && !(fitsAtlas(job) && copySprite(c, atlas, { ...job, x, y }))) job.draw(c, x, y);
      },
    };
    const stamp = [lut, settings.mode, symbols, settings.symbolInk, settings.backdrop, font];
    const rect = { keys: source.cells, stride: source.cols, ...r, xs, ys };
    pictures.put(ctx, rect, stamp, symbols ? withSymbols : { word: (key) => lutWord(lut, key) });
    for (let row = r.row; row < r.row + r.rows; row++) if (!rowSkipped(row)) counts.cells += r.cols;
  } else {
    // Sprites are all drawn into the atlas before any is copied out: writing to
    // a canvas that was just read from makes the platform copy all of it.
    if (atlas && (base === "virtual" || symbols)) {
      for (let row = r.row; row < r.row + r.rows; row++) {
        if (rowSkipped(row)) continue;
        for (let col = r.col; col < r.col + r.cols; col++) {
          const key = source.cells[row * source.cols + col];
          if (key === 0) continue;
          for (const job of [
            base === "virtual" ? glyphJob(col, row, key) : null,
            symbols ? symbolJob(col, row, key) : null,
          ]) {
            if (job && fitsAtlas(job)) atlas.get(job.key, job.w, job.h, (c) => job.draw(c, 0, 0));
          }
        }
      }
    }
    const place = (job: Job | null): void => {
      if (!job) return;
      if (fitsAtlas(job) && copySprite(ctx, atlas, job)) counts.sprites++;
      else job.draw(ctx, job.x, job.y);
    };

    for (let row = r.row; row < r.row + r.rows; row++) {
      if (rowSkipped(row)) continue;
      counts.cells += r.cols;
      const rowStart = row * source.cols;
      if (base === "blocks") {
        let col = r.col;
        while (col < r.col + r.cols) {
          const key = source.cells[rowStart + col];
          if (key === 0) {
            col++;
            continue;
          }
          const top = boxes.top(row, col);
          const height = boxes.bottom(row, col) - top;
          const bands = lutBands(lut, key);
          if (bands) {
            const x0 = boxes.left(col, row);
            const w = boxes.right(col, row) - x0;
            const n = Math.min(bands.length, w);
            let start = 0;
            for (let p = 0; p < n; p++) {
              const end = p === n - 1 ? w : Math.round(((p + 1) * w) / n);
              setFill(toCssHex(bands[(p + ((col + row) % bands.length)) % bands.length]));
              ctx.fillRect(x0 + start, top, end - start, height);
              counts.fills++;
              start = end;
            }
            col++;
            continue;
          }
          let end = col + 1;
          if (offset !== "columns") {
            while (end < r.col + r.cols && source.cells[rowStart + end] === key) end++;
          }
          setFill(lutCss(lut, key));
          ctx.fillRect(boxes.left(col, row), top, boxes.right(end - 1, row) - boxes.left(col, row), height);
          counts.fills++;
          col = end;
        }
      } else if (base === "virtual") {
        for (let col = r.col; col < r.col + r.cols; col++) {
          const key = source.cells[rowStart + col];
          if (key !== 0) place(glyphJob(col, row, key));
        }
        fill = "";
      }
      if (symbols) {
        for (let col = r.col; col < r.col + r.cols; col++) {
          const key = source.cells[rowStart + col];
          if (key !== 0) place(symbolJob(col, row, key));
        }
        fill = "";
      }
    }
  }

  if (source.noStitch && settings.noStitch) {
    paintNoStitch(target, source, lut, r, boxes, settings.noStitch, settings.noStitch.showUnder && base !== "none");
  }
  if (source.fractional && source.fractional.size > 0) {
    counts.fractional = paintFractional(ctx, source, lut, r, boxes, {
      fill: base !== "none",
      symbols,
      lineWidth: Math.max(0.5, 0.05 * Math.min(target.cw, target.ch)),
      lineColor: (key) => (settings.mode === "coloredSymbols" ? lutCss(lut, key) : settings.symbolInk),
      ink: (key) => ink(key).color,
      draw: (key, x, y, w, h, color) =>
        cellSymbolJob(caches, lut, key, x, y, w, h, { color, outline: null }, font)?.draw(ctx, x, y),
    });
  }
  return counts;
}

function clipToGrid(rect: CellRect, source: CellSource): CellRect | null {
  const col = Math.max(0, rect.col);
  const row = Math.max(0, rect.row);
  const cols = Math.min(source.cols, rect.col + rect.cols) - col;
  const rows = Math.min(source.rows, rect.row + rect.rows) - row;
  return cols > 0 && rows > 0 ? { col, row, cols, rows } : null;
}

const fitsAtlas = (job: { w: number; h: number }): boolean =>
  job.w <= ATLAS_MAX_CELL && job.h <= ATLAS_MAX_CELL && Number.isInteger(job.w) && Number.isInteger(job.h);

/** Copies a job's sprite from the atlas (drawing it first when new); false when the atlas cannot take it. */
function copySprite(
  ctx: AnyContext2d,
  atlas: SpriteAtlas | null | undefined,
  job: {
    x: number;
    y: number;
    w: number;
    h: number;
    key: string;
    draw: (c: AnyContext2d, px: number, py: number) => void;
  },
): boolean {
  if (!atlas) return false;
  const sprite = atlas.get(job.key, job.w, job.h, (c) => job.draw(c, 0, 0));
  if (!sprite) return false;
  ctx.drawImage(sprite.canvas, sprite.x, sprite.y, job.w, job.h, job.x, job.y, job.w, job.h);
  return true;
}

/** A key's symbol path or, without one, its short label, as a drawing job in a w × h box. */
function cellSymbolJob(
  caches: PaintCaches,
  lut: PaletteLut,
  key: number,
  x: number,
  y: number,
  w: number,
  h: number,
  ink: { color: string; outline: string | null },
  font: string,
) {
  if (w <= 0 || h <= 0) return null;
  const entry = key < lut.size ? lut.entries[key] : undefined;
  const path = entry?.symbolId ? caches.symbols.path(entry.symbolId) : null;
  const label = path ? "" : symbolLabel(entry);
  const what = path ? `p:${entry?.symbolId}` : `l:${label}`;
  return {
    x,
    y,
    w,
    h,
    key: `s|${what}|${ink.color}|${ink.outline ?? ""}|${font}|${w}x${h}`,
    draw: (c: AnyContext2d, px: number, py: number): void => {
      if (path) drawSymbolPath(c, path, px, py, w, h, ink.color, ink.outline);
      else drawSymbolLabel(c, label, px, py, w, h, ink.color, ink.outline, font);
    },
  };
}
