// A design drawn as a picture, thread by thread, on a transparent
// background: what the photo conversion squares off into a chart.
import type { Rgb } from "../../base/vocabulary";
import { EmbroideryReadError } from "./errors";
import { designExtents } from "./measure";
import type { EmbroideryDesign } from "./types";
import { CMD } from "./types";

/** Straight-alpha RGBA bytes, rows top to bottom (the photo conversion's picture). */
export interface EmbroideryPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray;
}

export interface DrawOptions {
  /** Pixels along the longer side (at least 16; default 1,200). */
  readonly longEdge?: number;
  /** The thread's width in 0.1 mm (at least 1; default 4). */
  readonly threadWidthUnits?: number;
}

/** The most pixels a drawing may have. */
export const MAX_DRAWN_PIXELS = 67_108_864;

/**
 * The stand-in colour of block `i` for designs that store none: hues a
 * golden angle apart, so neighbouring blocks never look alike, at a fixed
 * chroma lifted off black.
 */
export function substituteColor(i: number): Rgb {
  const h = ((i * 137.508) % 360) / 60;
  const c = 0.62;
  const x = c * (1 - Math.abs((h % 2) - 1));
  const [r, g, b] =
    h < 1 ? [c, x, 0] : h < 2 ? [x, c, 0] : h < 3 ? [0, c, x] : h < 4 ? [0, x, c] : h < 5 ? [x, 0, c] : [c, 0, x];
  const channel = (v: number) => Math.round((v + 0.22) * 255);
  return { r: channel(r), g: channel(g), b: channel(b) };
}

/** Stamps discs of one diameter into a picture. */
class Stamp {
  private readonly reach: number;
  private readonly radius2: number;
  private rgba = [0, 0, 0, 255];

  constructor(
    private readonly picture: EmbroideryPicture,
    diameter: number,
  ) {
    this.reach = Math.ceil(diameter / 2);
    this.radius2 = (diameter / 2) ** 2;
  }

  color(rgb: Rgb): void {
    this.rgba = [rgb.r, rgb.g, rgb.b, 255];
  }

  point(px: number, py: number): void {
    const { width, height, data } = this.picture;
    const cx = Math.round(px);
    const cy = Math.round(py);
    const r = this.reach;
    for (let dy = -r; dy <= r; dy++) {
      const y = cy + dy;
      if (y < 0 || y >= height) continue;
      for (let dx = -r; dx <= r; dx++) {
        const x = cx + dx;
        if (x < 0 || x >= width || dx * dx + dy * dy > this.radius2) continue;
        data.set(this.rgba, (y * width + x) * 4);
      }
    }
  }

  /** k + 1 evenly spaced discs from p to q inclusive, k the distance rounded up (at least 1). */
  line(px: number, py: number, qx: number, qy: number): void {
    const k = Math.max(1, Math.ceil(Math.hypot(qx - px, qy - py)));
    for (let j = 0; j <= k; j++) this.point(px + ((qx - px) * j) / k, py + ((qy - py) * j) / k);
  }
}

/**
 * Draws the sewn thread: each run of stitches as joined discs in its block's
 * colour (the file's thread, else a stand-in). Jumps, trims, stops and colour
 * changes lift the needle, so nothing is drawn along them. The scale fits the
 * design to the long edge but keeps the thread at most an eighth of it, so a
 * tiny design is drawn smaller rather than with a huge thread.
 */
export function drawEmbroideryDesign(design: EmbroideryDesign, options: DrawOptions = {}): EmbroideryPicture {
  const longEdge = Math.max(16, Math.trunc(options.longEdge ?? 1200));
  const t = Math.max(1, options.threadWidthUnits ?? 4);
  const { minX, maxX, minY, maxY } = designExtents(design.stitches);
  const a = Math.max(1, maxX - minX);
  const b = Math.max(1, maxY - minY);
  const scale = Math.min(longEdge / Math.max(a, b), longEdge / (8 * t));
  const d = Math.max(1, t * scale);
  const m = Math.ceil(d) + 2;
  const width = Math.max(1, Math.ceil(a * scale) + 2 * m);
  const height = Math.max(1, Math.ceil(b * scale) + 2 * m);
  if (width * height > MAX_DRAWN_PIXELS) {
    throw new EmbroideryReadError(
      "tooBig",
      `render would be ${width}x${height}, over the ${MAX_DRAWN_PIXELS} pixel cap`,
    );
  }
  const picture: EmbroideryPicture = { width, height, data: new Uint8ClampedArray(width * height * 4) };
  const stamp = new Stamp(picture, d);
  const colorOf = (block: number) => (design.hasThreadColors ? design.threads[block].rgb : substituteColor(block));

  const { x, y, cmd, length } = design.stitches;
  let block = 0;
  let previous = false;
  let px = 0;
  let py = 0;
  stamp.color(colorOf(0));
  for (let i = 0; i < length; i++) {
    const c = cmd[i];
    if (c === CMD.end) break;
    if (c === CMD.colorChange) {
      block = Math.min(block + 1, design.colorBlocks - 1);
      stamp.color(colorOf(block));
    }
    if (c !== CMD.stitch) {
      previous = false;
      continue;
    }
    const qx = (x[i] - minX) * scale + m;
    const qy = (maxY - y[i]) * scale + m;
    if (previous) stamp.line(px, py, qx, qy);
    else stamp.point(qx, qy);
    previous = true;
    px = qx;
    py = qy;
  }
  return picture;
}
