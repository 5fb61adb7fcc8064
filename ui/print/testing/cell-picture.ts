// A chart painted as a picture for tests to look at: every cell a square of
// its palette colour (empty cells light grey), backstitch drawn over them,
// written as an RGB PNG file.
import { deflateSync } from "node:zlib";
import { readBackstitch, type Pattern } from "../../document";

const EMPTY = [236, 236, 236] as const;

/** The chart's pixels, `px` × `px` per cell, three bytes a pixel. */
export function paintChart(chart: Pattern, px: number): { width: number; height: number; rgb: Uint8Array } {
  const { cols, rows } = chart.grid;
  const width = cols * px;
  const height = rows * px;
  const rgb = new Uint8Array(width * height * 3);
  const colours = new Map(chart.palette.map((entry) => [entry.key as number, entry.rgb]));
  const put = (x: number, y: number, [r, g, b]: readonly number[]) => {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    rgb.set([r, g, b], (y * width + x) * 3);
  };
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const colour = colours.get(chart.cells[Math.floor(y / px) * cols + Math.floor(x / px)]);
      put(x, y, colour ? [colour.r, colour.g, colour.b] : EMPTY);
    }
  }
  for (const line of readBackstitch(chart).lines()) {
    const colour = colours.get(line.key);
    const ink = colour ? [colour.r, colour.g, colour.b] : [0, 0, 0];
    const steps = Math.max(Math.abs(line.x1 - line.x0), Math.abs(line.y1 - line.y0)) * px;
    for (let k = 0; k <= steps; k++) {
      const x = Math.round(((line.x0 + ((line.x1 - line.x0) * k) / steps) * px) / 2);
      const y = Math.round(((line.y0 + ((line.y1 - line.y0) * k) / steps) * px) / 2);
      for (const [dx, dy] of [
        [0, 0],
        [1, 0],
        [0, 1],
        [1, 1],
      ])
        put(x + dx - 1, y + dy - 1, ink);
    }
  }
  return { width, height, rgb };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function chunk(type: string, data: Uint8Array): Buffer {
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  let crc = 0xffffffff;
  for (const byte of body) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE((crc ^ 0xffffffff) >>> 0, 8 + data.length);
  return out;
}

/** An 8-bit RGB PNG file of the pixels. */
export function rgbPng(width: number, height: number, rgb: Uint8Array): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++)
    Buffer.from(rgb.subarray(y * width * 3, (y + 1) * width * 3)).copy(raw, y * (width * 3 + 1) + 1);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw)),
    chunk("IEND", new Uint8Array(0)),
  ]);
}
