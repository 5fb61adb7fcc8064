// Tests only: piece charts and regions made in code, a placement's corners
// in garment units, and placements painted flat into a picture file.
import { writeFileSync } from "node:fs";
import { crc32, deflateSync } from "node:zlib";
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, newRgbaImage, type RgbaPicture } from "../../render";
import type { GarmentRegion, PieceChart, PiecePlacement, ScenePoint } from "./types";

/**
 * A chart whose key at each cell names the cell: key 1 + col + cols × row,
 * coloured (col, row, 0), so a stitch's colour tells which cell it came from.
 * Options replace any field; `noStitch` cells are marked as worked nowhere.
 */
export function namedChart(
  cols: number,
  rows: number,
  options: Partial<PieceChart> & { readonly noStitch?: readonly (readonly [col: number, row: number])[] } = {},
): PieceChart {
  const cells = new Uint16Array(cols * rows);
  const rgb = new Map<number, Rgb>();
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const key = 1 + col + cols * row;
      cells[row * cols + col] = key;
      rgb.set(key, { r: col, g: row, b: 0 });
    }
  }
  const place = new Uint8Array(cols * rows).fill(1);
  for (const [col, row] of options.noStitch ?? []) place[row * cols + col] = 0;
  const { noStitch: _marks, ...rest } = options;
  return {
    pieceId: "back",
    cols,
    rows,
    cells,
    place,
    rgb,
    stitchW: 0.25,
    stitchH: 0.25,
    numbering: "topDown",
    rowOrder: "leftToRight",
    leftHanded: false,
    ribbed: false,
    ...rest,
  };
}

/** The chart cell a stitch of a `namedChart` came from. */
export const cellOfStitch = (placement: PiecePlacement, i: number) => ({
  col: placement.rgb[i * 3],
  row: placement.rgb[i * 3 + 1],
});

export function region(polygon: readonly ScenePoint[], options: Partial<GarmentRegion> = {}): GarmentRegion {
  return { id: "region", pieceId: "back", copy: 0, z: 0, polygon, ...options };
}

export const rectangle = (x0: number, y0: number, x1: number, y1: number): ScenePoint[] => [
  [x0, y0],
  [x1, y0],
  [x1, y1],
  [x0, y1],
];

/** A w × h rectangle centred at (cx, cy), turned by `angle` radians. */
export function turnedRectangle(w: number, h: number, angle: number, cx = 0, cy = 0): ScenePoint[] {
  const [cos, sin] = [Math.cos(angle), Math.sin(angle)];
  return rectangle(-w / 2, -h / 2, w / 2, h / 2).map(([x, y]) => [x * cos - y * sin + cx, x * sin + y * cos + cy]);
}

/** `count` points round an ellipse, counter-clockwise from angle `from` to `to` (a whole turn by default). */
export function ellipse(
  rx: number,
  ry: number,
  count: number,
  cx = 0,
  cy = 0,
  from = 0,
  to = 2 * Math.PI,
): ScenePoint[] {
  const whole = Math.abs(to - from - 2 * Math.PI) < 1e-12;
  return Array.from({ length: count }, (_, i) => {
    const angle = from + ((to - from) * i) / (whole ? count : count - 1);
    return [cx + rx * Math.cos(angle), cy + ry * Math.sin(angle)];
  });
}

/** Corner k (0 top-left … 3 bottom-left) of stitch i, in frame coordinates. */
export const corner = (placement: PiecePlacement, i: number, k: number): ScenePoint => [
  placement.quads[i * 8 + k * 2],
  placement.quads[i * 8 + k * 2 + 1],
];

/** A frame point of the placement in garment units. */
export function toGarment(placement: PiecePlacement, [x, y]: ScenePoint): ScenePoint {
  const [cos, sin] = [Math.cos(placement.theta), Math.sin(placement.theta)];
  return [x * cos - y * sin + placement.fx, y * cos + x * sin + placement.fy];
}

/** The stitch indices of worked row r. */
export const stitchesOfRow = (placement: PiecePlacement, r: number): number[] =>
  Array.from({ length: placement.rowEnds[r + 1] - placement.rowEnds[r] }, (_, k) => placement.rowEnds[r] + k);

/** A frame point of a placement as a picture pixel. */
export type FlatCamera = (placement: PiecePlacement, point: ScenePoint) => [number, number];

/**
 * The placements painted flat, fitted into the picture with a margin: each
 * outline filled pale, then every stitch as its quad in its colour.
 */
export function paintFlat(
  placements: readonly PiecePlacement[],
  width: number,
  height: number,
): { readonly picture: RgbaPicture; readonly pixel: FlatCamera } {
  const picture = newRgbaImage(width, height, { r: 250, g: 248, b: 244 });
  const points = placements.flatMap((p) =>
    Array.from({ length: p.ring.length / 2 }, (_, i) => toGarment(p, [p.ring[2 * i], p.ring[2 * i + 1]])),
  );
  const xs = points.map(([x]) => x);
  const ys = points.map(([, y]) => y);
  const [minX, maxX, minY, maxY] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  const margin = 0.06 * Math.min(width, height);
  const scale = Math.min((width - 2 * margin) / (maxX - minX), (height - 2 * margin) / (maxY - minY));
  const pixel: FlatCamera = (p, point) => {
    const [gx, gy] = toGarment(p, point);
    return [width / 2 + (gx - (minX + maxX) / 2) * scale, height / 2 - (gy - (minY + maxY) / 2) * scale];
  };
  const ringPixels = (p: PiecePlacement, ring: Float32Array) =>
    Array.from({ length: ring.length / 2 }, (_, i) => pixel(p, [ring[2 * i], ring[2 * i + 1]])).flat();
  const pale = { r: 222, g: 216, b: 206 };
  for (const p of placements) {
    fillPolygons(picture, [ringPixels(p, p.ring), ...p.holes.map((hole) => ringPixels(p, hole))], pale, 1, "evenodd");
    for (let i = 0; i < p.n; i++) {
      const quad = [0, 1, 2, 3].flatMap((k) => pixel(p, corner(p, i, k)));
      fillPolygons(picture, [quad], { r: p.rgb[i * 3], g: p.rgb[i * 3 + 1], b: p.rgb[i * 3 + 2] });
    }
  }
  return { picture, pixel };
}

/** The picture as a PNG file: 8-bit RGBA, no filter, one deflate stream. */
export function writePng(path: string, picture: RgbaPicture): void {
  const { width, height, data } = picture;
  const chunk = (type: string, body: Uint8Array) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, "latin1");
    out.set(body, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) rows.set(data.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  writeFileSync(
    path,
    Buffer.concat([
      signature,
      chunk("IHDR", header),
      chunk("IDAT", deflateSync(rows)),
      chunk("IEND", new Uint8Array(0)),
    ]),
  );
}

/** A placement made by hand from frame quads (8 numbers a stitch) and colours, rows of `perRow` stitches. */
export function handPlacement(
  quads: readonly number[],
  colours: readonly Rgb[],
  options: Partial<PiecePlacement> & { readonly perRow?: number } = {},
): PiecePlacement {
  const n = quads.length / 8;
  const perRow = options.perRow ?? n;
  const rows = Math.ceil(n / perRow);
  const xs = quads.filter((_, k) => k % 2 === 0);
  const ys = quads.filter((_, k) => k % 2 === 1);
  const [w, h] = [Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)];
  const { perRow: _perRow, ...rest } = options;
  return {
    id: "hand",
    pieceId: "back",
    copy: 0,
    z: 0,
    hidden: false,
    missing: false,
    outline: false,
    shade: 1,
    theta: 0,
    fx: 0,
    fy: 0,
    w,
    h,
    ring: Float32Array.from([-w / 2, h / 2, w / 2, h / 2, w / 2, -h / 2, -w / 2, -h / 2]),
    holes: [],
    n,
    quads: Float32Array.from(quads),
    rgb: Uint8Array.from(colours.flatMap((c) => [c.r, c.g, c.b])),
    rowEnds: Uint32Array.from({ length: rows + 1 }, (_, r) => Math.min(n, r * perRow)),
    rows,
    ribbed: false,
    fillRgb: null,
    ...rest,
  };
}

/** The quad of a frame rectangle, top-left, top-right, bottom-right, bottom-left (y up). */
export const frameQuad = (x0: number, y0: number, x1: number, y1: number): number[] => [x0, y1, x1, y1, x1, y0, x0, y0];
