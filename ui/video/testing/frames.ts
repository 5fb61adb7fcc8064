// Frames like a time-lapse of a chart being stitched, for the web view's
// encoder tests and the benchmark: a grid of 20-pixel cells on linen, filled
// row by row in a palette of 12 colours as the video runs, with the newest
// cells drawn lighter. The same frames are painted in the web view and, for
// the yardstick, in Node.

const CELL = 20;
const PALETTE = [
  0xffb0413e, 0xff4f7a28, 0xff2a5d8f, 0xffe0b040, 0xff7b3f99, 0xff2f2f2f, 0xffd98a6a, 0xff8fbf9f, 0xfff2e6c9,
  0xff5a3b22, 0xffc7d9f0, 0xff993355,
];

/** ABGR as a little-endian Uint32Array lays out RGBA bytes. */
const abgr = (rgb: number) => 0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff);
const COLOURS = PALETTE.map(abgr);
const LINEN = abgr(0xf4efe4);
const GRID = abgr(0xc8c0b0);
const NEW = abgr(0xffffff);

/** The colour of a cell: a picture of diagonal bands and rings, so the filled chart is not flat. */
function cellColour(column: number, row: number): number {
  const ring = Math.floor(Math.hypot(column - 27, row - 48) / 4);
  return COLOURS[(ring + Math.floor((column + row) / 9)) % COLOURS.length];
}

/**
 * The frames of one video, painted into one buffer: each frame repaints only
 * the cells that changed since the last, as a time-lapse renderer would, so
 * that painting costs little beside the encoding being measured. Frames go
 * forward; asking for an earlier one repaints the whole picture. The bytes
 * answered are overwritten by the next frame (the encoder copies them).
 */
export class TimelapseFrames {
  private readonly pixels: Uint32Array;
  private readonly columns: number;
  private readonly rows: number;
  private filled = -1;

  constructor(
    private readonly frames: number,
    private readonly width: number,
    private readonly height: number,
  ) {
    this.pixels = new Uint32Array(width * height);
    this.columns = Math.ceil(width / CELL);
    this.rows = Math.ceil(height / CELL);
  }

  /** Frame `t`, width × height RGBA bytes. */
  frame(t: number): Uint8Array {
    const filled = Math.round(((t + 1) / this.frames) * this.columns * this.rows);
    const fresh = this.columns / 2;
    if (filled < this.filled || this.filled < 0) {
      this.paint(0, this.columns * this.rows, filled);
    } else {
      this.paint(Math.max(0, Math.floor(this.filled - fresh)), filled, filled);
    }
    this.filled = filled;
    return new Uint8Array(this.pixels.buffer);
  }

  /** Repaints the cells from index `from` up to `to` as they look with `filled` cells done. */
  private paint(from: number, to: number, filled: number): void {
    const { columns, width, height, pixels } = this;
    for (let index = from; index < Math.min(to, columns * this.rows); index++) {
      const row = Math.floor(index / columns);
      const column = index % columns;
      const colour = index >= filled ? LINEN : filled - index <= columns / 2 ? NEW : cellColour(column, row);
      const x0 = column * CELL;
      const x1 = Math.min(width, x0 + CELL);
      for (let y = row * CELL; y < Math.min(height, row * CELL + CELL); y++) {
        const line = y * width;
        pixels.fill(y % CELL === 0 ? GRID : colour, line + x0, line + x1);
        pixels[line + x0] = GRID;
      }
    }
  }
}
