// The light of a draped piece: slow value noise over the picture with a
// gentle fall from the top left, sampled per stitch on large pieces and per
// pixel on small ones, and the small wobble that moves each stitch.
import { hash32, valueNoise } from "../raster/random";
import type { LightMap } from "./blit";
import type { PieceGeometry, PixelBox } from "./geometry";
import type { FinishedScene } from "./scene";

export interface LightField {
  /** One light value per stitch (long waves) rather than a map per pixel. */
  readonly perStitch: boolean;
  /** Wave length in cells. */
  readonly waveCells: number;
  /** Node spacing in pixels. */
  readonly spacing: number;
  node(i: number, j: number): number;
}

/** The light field of a scene at one size. */
export function lightField(scene: FinishedScene, g: PieceGeometry): LightField {
  const { cols, rows, cellAspect } = scene.source.grid;
  const waveCells = Math.min(48, Math.max(6, Math.min(cols * cellAspect, rows) / 3));
  const o = waveCells * g.ch;
  const spacing = o >= 256 ? 32 : o >= 128 ? 16 : o >= 64 ? 8 : 4;
  const amplitude = scene.options.edge.kind === "hoop" ? 0.03 : 0.085;
  const seed = scene.options.seed;
  const s1 = hash32(seed, 61469);
  const s2 = hash32(seed, 61485);
  return {
    perStitch: waveCells >= 20,
    waveCells,
    spacing,
    node(i, j) {
      const x = i * spacing;
      const y = j * spacing;
      const u = (x - g.ox) / o;
      const v = (y - g.oy) / o;
      const noise = 0.65 * valueNoise(u, v, s1) + 0.35 * valueNoise(2.3 * u + 7.1, 2.3 * v + 3.3, s2);
      return 1 + (noise - 0.5) * 2 * amplitude + (1 - (x - g.ox) / g.chartW - (y - g.oy) / g.chartH) * 0.05;
    },
  };
}

/** The field between its nodes at a point of the picture. */
export function lightAtPoint(field: LightField, x: number, y: number): number {
  const fx = x / field.spacing;
  const fy = y / field.spacing;
  const i = Math.floor(fx);
  const j = Math.floor(fy);
  const u = fx - i;
  const v = fy - j;
  const top = field.node(i, j) * (1 - u) + field.node(i + 1, j) * u;
  const bottom = field.node(i, j + 1) * (1 - u) + field.node(i + 1, j + 1) * u;
  return top * (1 - v) + bottom * v;
}

/**
 * The light of each pixel of `box` (piece pixels `offX`, `offY` from the
 * target's), bilinear between the field's nodes, each node computed once.
 */
export function lightMapOf(field: LightField, box: PixelBox, offX: number, offY: number): LightMap {
  const w = box[2] - box[0];
  const h = box[3] - box[1];
  const G = field.spacing;
  const i0 = Math.floor((box[0] - offX) / G);
  const j0 = Math.floor((box[1] - offY) / G);
  const ni = Math.floor((box[2] - offX) / G) - i0 + 2;
  const nj = Math.floor((box[3] - offY) / G) - j0 + 2;
  const nodes = new Float64Array(ni * nj);
  for (let j = 0; j < nj; j++) for (let i = 0; i < ni; i++) nodes[j * ni + i] = field.node(i0 + i, j0 + j);
  const values = new Float32Array(w * h);
  for (let y = 0; y < h; y++) {
    const fy = (box[1] + y + 0.5 - offY) / G - j0;
    const j = Math.min(nj - 2, Math.floor(fy));
    const v = fy - j;
    for (let x = 0; x < w; x++) {
      const fx = (box[0] + x + 0.5 - offX) / G - i0;
      const i = Math.min(ni - 2, Math.floor(fx));
      const u = fx - i;
      const at = j * ni + i;
      const top = nodes[at] * (1 - u) + nodes[at + 1] * u;
      const bottom = nodes[at + ni] * (1 - u) + nodes[at + ni + 1] * u;
      values[y * w + x] = top * (1 - v) + bottom * v;
    }
  }
  return { x0: box[0], y0: box[1], w, h, values };
}

/** How far drape moves the stitch of a cell, in whole pixels: up to 0.16 of a cell each way. */
export function drapeShift(seed: number, g: PieceGeometry, col: number, row: number): readonly [number, number] {
  return [
    Math.round((valueNoise(col / 7, row / 7, (seed ^ 23130) >>> 0) - 0.5) * 0.32 * g.cw),
    Math.round((valueNoise(col / 7 + 13.7, row / 7 + 5.1, (seed ^ 42405) >>> 0) - 0.5) * 0.32 * g.ch),
  ];
}
