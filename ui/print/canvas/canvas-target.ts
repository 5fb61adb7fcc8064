import type { OutlineCommand } from "../../base/outline";
import {
  type AnyCanvas,
  type AnyContext2d,
  type CanvasFactory,
  defaultCanvasFactory,
  getContext2d,
} from "../../render";
import type { TrueTypeFont } from "../fonts/true-type";
import type { SymbolPathSource } from "../pdf/uses";
import { chartSymbolPath } from "../symbols/symbol-paths";
import type { FontKey, PrintTarget, Rgb } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import type { ChartPreviewPicture } from "../info/preview";

export interface PrintCanvasOptions {
  /** Device pixels per point. */
  readonly scale: number;
  /** Makes the scratch canvases for pictures; the renderer's own by default. */
  readonly canvasFactory?: CanvasFactory;
  /** Outlines of the chart symbols; the built-in library by default. */
  readonly symbolPath?: SymbolPathSource;
}

/** What both a path object and a 2D context can be traced onto. */
type PathSink = Pick<Path2D, "moveTo" | "lineTo" | "bezierCurveTo" | "quadraticCurveTo" | "closePath">;

/** A traced outline: a reusable path object where the platform has them, else the commands replayed per call. */
type Outline = Path2D | ((sink: PathSink) => void);

const MIN_LINE_PX = 0.6;
const hasPath2d = typeof Path2D !== "undefined";

/** Traces a glyph's or a symbol's outline. */
function traceOutline(sink: PathSink, commands: readonly OutlineCommand[]): void {
  for (const c of commands) {
    if (c.c === "M") sink.moveTo(c.x, c.y);
    else if (c.c === "L") sink.lineTo(c.x, c.y);
    else if (c.c === "Q") sink.quadraticCurveTo(c.x1, c.y1, c.x, c.y);
    else if (c.c === "C") sink.bezierCurveTo(c.x1, c.y1, c.x2, c.y2, c.x, c.y);
    else sink.closePath();
  }
}

function outline(commands: readonly OutlineCommand[]): Outline {
  if (!hasPath2d) return (sink) => traceOutline(sink, commands);
  const path = new Path2D();
  traceOutline(path, commands);
  return path;
}

const css = ({ r, g, b }: Rgb) => `rgb(${channel(r)}, ${channel(g)}, ${channel(b)})`;
const channel = (v: number) => (v > 0 ? Math.min(Math.round(v), 255) : 0);
const isPixelCount = (v: number) => Number.isInteger(v) && v > 0;

// Glyph outlines per font object and glyph id, pictures per byte array: both
// outlive one target, so every page of a preview reuses them.
const glyphOutlines = new WeakMap<TrueTypeFont, Map<number, Outline>>();
const pictures = new WeakMap<Uint8Array, { readonly key: string; readonly canvas: AnyCanvas }>();

/**
 * The print target that paints onto a 2D canvas context: the preview, page
 * pictures and system printing. Text is drawn from the print fonts' own
 * glyph outlines, not the system's text drawing, so it sets exactly as the
 * PDF file does; one point is `scale` device pixels.
 */
export class PrintCanvasTarget implements PrintTarget {
  private readonly scale: number;
  private readonly factory: CanvasFactory;
  private readonly symbolPath: SymbolPathSource;
  private readonly symbols = new Map<number, Outline>();

  constructor(
    private readonly ctx: AnyContext2d,
    private readonly fonts: PrintFontSet,
    options: PrintCanvasOptions,
  ) {
    this.scale = options.scale;
    this.factory = options.canvasFactory ?? defaultCanvasFactory;
    this.symbolPath = options.symbolPath ?? chartSymbolPath;
    ctx.setTransform(this.scale, 0, 0, this.scale, 0, 0);
  }

  fillRect(x: number, y: number, w: number, h: number, rgb: Rgb, alpha = 1): void {
    if (!(w > 0 && h > 0)) return;
    this.withAlpha(alpha, () => {
      this.ctx.fillStyle = css(rgb);
      this.ctx.fillRect(x, y, w, h);
    });
  }

  strokeRect(x: number, y: number, w: number, h: number, rgb: Rgb, lineWidth: number): void {
    const { ctx } = this;
    ctx.strokeStyle = css(rgb);
    ctx.lineWidth = lineWidth;
    ctx.setLineDash([]);
    ctx.strokeRect(x, y, w, h);
  }

  line(x1: number, y1: number, x2: number, y2: number, rgb: Rgb, width: number, dash?: readonly number[]): void {
    const { ctx } = this;
    ctx.strokeStyle = css(rgb);
    ctx.lineWidth = Math.max(width, MIN_LINE_PX / this.scale);
    ctx.setLineDash(dash ? [...dash] : []);
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.lineTo(x2, y2);
    ctx.stroke();
  }

  polygon(points: readonly number[], rgb: Rgb, alpha = 1): void {
    if (points.length < 6) return;
    const { ctx } = this;
    this.withAlpha(alpha, () => {
      ctx.beginPath();
      ctx.moveTo(points[0], points[1]);
      for (let i = 2; i + 1 < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
      ctx.closePath();
      ctx.fillStyle = css(rgb);
      ctx.fill();
    });
  }

  text(text: string, x: number, y: number, fontKey: FontKey, size: number, rgb: Rgb): void {
    if (text === "") return;
    const { ctx } = this;
    const font = this.fonts[fontKey];
    const unit = size / font.metrics.unitsPerEm;
    ctx.fillStyle = css(rgb);
    let pen = x;
    for (const ch of text) {
      const glyph = font.glyphId(ch.codePointAt(0)!);
      ctx.save();
      ctx.translate(pen, y);
      ctx.scale(unit, -unit);
      this.fillOutline(this.glyph(font, glyph), "nonzero");
      ctx.restore();
      pen += font.advance(glyph) * unit;
    }
  }

  symbol(symbolIndex: number, x: number, y: number, size: number, rgb: Rgb): void {
    if (!(size > 0)) return;
    let shape = this.symbols.get(symbolIndex);
    if (!shape) {
      shape = outline(this.symbolPath(symbolIndex));
      this.symbols.set(symbolIndex, shape);
    }
    const { ctx } = this;
    ctx.save();
    ctx.fillStyle = css(rgb);
    ctx.translate(x, y);
    ctx.scale(size / 100, size / 100);
    this.fillOutline(shape, "evenodd");
    ctx.restore();
  }

  cellsImage(x: number, y: number, w: number, h: number, cols: number, rows: number, rgb: Uint8Array): void {
    if (!(w > 0 && h > 0) || !isPixelCount(cols) || !isPixelCount(rows) || rgb.length < cols * rows * 3) return;
    const picture = this.picture(rgb, cols, rows, 3);
    const { ctx } = this;
    const smoothing = ctx.imageSmoothingEnabled;
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(picture, x, y, w, h);
    ctx.imageSmoothingEnabled = smoothing;
  }

  image(
    x: number,
    y: number,
    w: number,
    h: number,
    pixelWidth: number,
    pixelHeight: number,
    rgba: Uint8Array,
    alpha = 1,
  ): void {
    if (!(w > 0 && h > 0 && alpha > 0) || !isPixelCount(pixelWidth) || !isPixelCount(pixelHeight)) return;
    if (rgba.length < pixelWidth * pixelHeight * 4) return;
    const picture = this.picture(rgba, pixelWidth, pixelHeight, 4);
    this.withAlpha(alpha, () => this.ctx.drawImage(picture, x, y, w, h));
  }

  /** Alpha below 1 holds for this one operation; the context's own value comes back after it. */
  private withAlpha(alpha: number, draw: () => void): void {
    if (!(alpha < 1)) {
      draw();
      return;
    }
    const before = this.ctx.globalAlpha;
    this.ctx.globalAlpha = Math.max(0, alpha);
    draw();
    this.ctx.globalAlpha = before;
  }

  private fillOutline(shape: Outline, rule: CanvasFillRule): void {
    if (typeof shape !== "function") {
      this.ctx.fill(shape, rule);
      return;
    }
    this.ctx.beginPath();
    shape(this.ctx);
    this.ctx.fill(rule);
  }

  private glyph(font: TrueTypeFont, glyph: number): Outline {
    let byGlyph = glyphOutlines.get(font);
    if (!byGlyph) {
      byGlyph = new Map();
      glyphOutlines.set(font, byGlyph);
    }
    let shape = byGlyph.get(glyph);
    if (!shape) {
      shape = outline(font.outline(glyph));
      byGlyph.set(glyph, shape);
    }
    return shape;
  }

  private picture(bytes: Uint8Array, width: number, height: number, channels: 3 | 4): AnyCanvas {
    return pictureCanvas(bytes, width, height, channels, this.factory);
  }
}

/** The bytes as a canvas of one pixel each, made once per byte array (and size). */
function pictureCanvas(
  bytes: Uint8Array,
  width: number,
  height: number,
  channels: 3 | 4,
  factory: CanvasFactory,
): AnyCanvas {
  const key = `${width}x${height}x${channels}`;
  const cached = pictures.get(bytes);
  if (cached && cached.key === key) return cached.canvas;
  const canvas = factory.create(width, height);
  const ctx = getContext2d(canvas);
  const data = ctx.createImageData(width, height);
  const out = data.data;
  for (let i = 0, o = 0; o < out.length; i += channels, o += 4) {
    out[o] = bytes[i];
    out[o + 1] = bytes[i + 1];
    out[o + 2] = bytes[i + 2];
    out[o + 3] = channels === 4 ? bytes[i + 3] : 255;
  }
  ctx.putImageData(data, 0, 0);
  pictures.set(bytes, { key, canvas });
  return canvas;
}

/**
 * Makes the canvas of the chart's preview picture ahead of its first
 * drawing, so that drawing the cover does not also convert it: a large
 * chart's preview is over a million bytes. Only where canvases can be made
 * off the page; elsewhere the drawing makes it.
 */
export function prepareChartPreview(
  picture: ChartPreviewPicture | undefined,
  factory: CanvasFactory = defaultCanvasFactory,
): void {
  if (!picture || (typeof OffscreenCanvas === "undefined" && factory === defaultCanvasFactory)) return;
  pictureCanvas(picture.rgb, picture.cols, picture.rows, 3, factory);
}
