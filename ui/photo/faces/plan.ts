/** The face-detector runs over a picture and the tensors they take. */
import type { FaceRun } from "../../base/services/types";
import type { RgbaPicture } from "../types";

/**
 * The two detectors: input side `size`, the output layers' `strides`, anchors
 * a cell of each layer (`perLayer`) and the anchor count. `size` and `anchors`
 * are the native side's input size and anchor count of the same model.
 */
export const FACE_MODELS = {
  full: { size: 192, strides: [4], perLayer: 1, anchors: 2304 },
  short: { size: 128, strides: [8, 16, 16, 16], perLayer: 2, anchors: 896 },
} as const;

export type FaceModelName = keyof typeof FACE_MODELS;

export interface FaceSettings {
  readonly fullThreshold: number;
  readonly shortThreshold: number;
  readonly tileThreshold: number;
  /** The smallest kept face side, as a percentage of the picture's longer side. */
  readonly minFacePercent: number;
}

export const FACE_DEFAULTS: FaceSettings = {
  fullThreshold: 0.6,
  shortThreshold: 0.75,
  tileThreshold: 0.7,
  minFacePercent: 1.5,
};

/** Pictures whose longer side reaches this get four tile runs besides the two whole-picture runs. */
const TILED_FROM = 400;
const TILE_SHARE = 0.6;

/** To the nearest integer, halves up. */
const roundHalfUp = (v: number): number => Math.floor(v + 0.5);

/** Tensor columns and rows a run fills. */
export function filledSize(run: FaceRun): { cols: number; rows: number } {
  return {
    cols: Math.max(1, roundHalfUp(run.width * run.scale)),
    rows: Math.max(1, roundHalfUp(run.height * run.scale)),
  };
}

function faceRun(
  model: FaceModelName,
  x: number,
  y: number,
  width: number,
  height: number,
  threshold: number,
): FaceRun {
  const size = FACE_MODELS[model].size;
  const scale = size / Math.max(width, height);
  const cols = Math.max(1, roundHalfUp(width * scale));
  const rows = Math.max(1, roundHalfUp(height * scale));
  return {
    model,
    threshold,
    x,
    y,
    width,
    height,
    scale,
    ox: Math.floor((size - cols) / 2),
    oy: Math.floor((size - rows) / 2),
  };
}

/**
 * The runs over a turned picture of `width` × `height`: the full-range and
 * the short-range model over the whole picture, then, for a longer side of
 * 400 pixels or more, the full-range model over four corner tiles of 0.6 of
 * each side.
 */
export function planFaceRuns(width: number, height: number, settings: FaceSettings = FACE_DEFAULTS): FaceRun[] {
  if (!(width >= 1 && height >= 1)) throw new Error(`a picture of ${width} × ${height} has no pixels to search`);
  const runs = [
    faceRun("full", 0, 0, width, height, settings.fullThreshold),
    faceRun("short", 0, 0, width, height, settings.shortThreshold),
  ];
  if (Math.max(width, height) >= TILED_FROM) {
    const tw = Math.floor(TILE_SHARE * width);
    const th = Math.floor(TILE_SHARE * height);
    for (const [x, y] of [
      [0, 0],
      [0, height - th],
      [width - tw, 0],
      [width - tw, height - th],
    ]) {
      runs.push(faceRun("full", x, y, tw, th, settings.tileThreshold));
    }
  }
  return runs;
}

/**
 * One run's tensor: 3 × S × S floats in planes (red, green, blue), −1 where
 * the picture does not reach, colours as value / 127.5 − 1 (opacity
 * ignored). A tensor pixel covering at most one source pixel each way samples
 * bilinearly; a larger one takes the plain mean of every source pixel its
 * span touches. A run over a rectangle with no area keeps every value −1.
 */
export function buildFaceTensor(picture: RgbaPicture, run: FaceRun): Float32Array {
  const size = FACE_MODELS[run.model].size;
  const plane = size * size;
  const out = new Float32Array(3 * plane).fill(-1);
  if (!(run.width > 0 && run.height > 0)) return out;
  const { width: W, height: H, data } = picture;
  const { cols, rows } = filledSize(run);
  const sx = run.width / cols;
  const sy = run.height / rows;
  const store = (i: number, j: number, r: number, g: number, b: number) => {
    const at = (j + run.oy) * size + (i + run.ox);
    out[at] = r / 127.5 - 1;
    out[plane + at] = g / 127.5 - 1;
    out[2 * plane + at] = b / 127.5 - 1;
  };
  if (sx <= 1 && sy <= 1) {
    for (let j = 0; j < rows; j++) {
      const py = Math.min(Math.max(run.y + j * sy + sy / 2 - 0.5, 0), H - 1);
      const y0 = Math.floor(py);
      const y1 = Math.min(H - 1, y0 + 1);
      const fy = py - y0;
      for (let i = 0; i < cols; i++) {
        const px = Math.min(Math.max(run.x + i * sx + sx / 2 - 0.5, 0), W - 1);
        const x0 = Math.floor(px);
        const x1 = Math.min(W - 1, x0 + 1);
        const fx = px - x0;
        const a = (y0 * W + x0) * 4;
        const b = (y0 * W + x1) * 4;
        const c = (y1 * W + x0) * 4;
        const d = (y1 * W + x1) * 4;
        const mix = (k: number) =>
          (data[a + k] * (1 - fx) + data[b + k] * fx) * (1 - fy) + (data[c + k] * (1 - fx) + data[d + k] * fx) * fy;
        store(i, j, mix(0), mix(1), mix(2));
      }
    }
    return out;
  }
  const colFrom = new Int32Array(cols);
  const colTo = new Int32Array(cols);
  for (let i = 0; i < cols; i++) {
    const x0 = run.x + i * sx;
    colFrom[i] = Math.floor(x0);
    colTo[i] = Math.min(W, Math.ceil(x0 + sx));
  }
  // One read a pixel: red in the low byte (the platforms are little-endian).
  const pixels =
    data.byteOffset % 4 === 0
      ? new Uint32Array(data.buffer, data.byteOffset, W * H)
      : new Uint32Array(new Uint8Array(data).buffer, 0, W * H);
  for (let j = 0; j < rows; j++) {
    const y0 = run.y + j * sy;
    const rowFrom = Math.floor(y0);
    const rowTo = Math.min(H, Math.ceil(y0 + sy));
    for (let i = 0; i < cols; i++) {
      let r = 0;
      let g = 0;
      let b = 0;
      for (let y = rowFrom; y < rowTo; y++) {
        const end = y * W + colTo[i];
        for (let p = y * W + colFrom[i]; p < end; p++) {
          const v = pixels[p];
          r += v & 0xff;
          g += (v >>> 8) & 0xff;
          b += (v >>> 16) & 0xff;
        }
      }
      const count = Math.max(0, rowTo - rowFrom) * Math.max(0, colTo[i] - colFrom[i]);
      if (count > 0) store(i, j, r / count, g / count, b / count);
    }
  }
  return out;
}

/** Every run's tensor of the picture in one array, in run order. */
export function buildFaceTensors(picture: RgbaPicture, settings: FaceSettings = FACE_DEFAULTS) {
  const runs = planFaceRuns(picture.width, picture.height, settings);
  let total = 0;
  for (const run of runs) total += 3 * FACE_MODELS[run.model].size ** 2;
  const tensors = new Float32Array(total);
  let offset = 0;
  for (const run of runs) {
    const tensor = buildFaceTensor(picture, run);
    tensors.set(tensor, offset);
    offset += tensor.length;
  }
  return { runs, tensors, width: picture.width, height: picture.height };
}
