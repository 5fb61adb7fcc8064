/** Cells to palette keys: nearest colour in Oklab, or error diffusion in linear light. */
import type { Rgb } from "../../base/vocabulary";
import { OklabNearest, PackedColorMemo, linearCopy, linearToOklabInto, pack, paletteOklab } from "../color/oklab";
import type { Steps } from "../types";

/** Cells assigned between two yields for a palette of this size. */
export const assignStride = (paletteSize: number): number =>
  Math.max(4096, Math.min(65_536, Math.floor(4_194_304 / Math.max(1, paletteSize))));

/**
 * Every opaque cell takes the palette colour equal to its own (the first
 * such entry), else the nearest in Oklab (first on ties); others get 0.
 * Keys are palette index + 1. Answers are memoised per colour. Step-wise.
 */
export function* assignColors(
  colors: Uint8Array,
  lab: Float32Array,
  opaque: Uint8Array,
  palette: readonly Rgb[],
): Steps<Uint16Array> {
  const n = opaque.length;
  const keys = new Uint16Array(n);
  if (palette.length === 0) return keys;
  const nearest = new OklabNearest(paletteOklab(palette));
  const exact = new Map<number, number>();
  palette.forEach((c, p) => {
    const packed = pack(c.r, c.g, c.b);
    if (!exact.has(packed)) exact.set(packed, p);
  });
  const memo = PackedColorMemo.acquire();
  try {
    const stride = assignStride(palette.length);
    for (let i = 0; i < n; i++) {
      if (opaque[i]) {
        const packed = pack(colors[i * 3], colors[i * 3 + 1], colors[i * 3 + 2]);
        let p = memo.get(packed);
        if (p < 0) {
          p = exact.get(packed) ?? nearest.find(lab[i * 3], lab[i * 3 + 1], lab[i * 3 + 2]);
          memo.set(packed, p);
        }
        keys[i] = p + 1;
      }
      if ((i + 1) % stride === 0 && i + 1 < n) yield (i + 1) / n;
    }
  } finally {
    memo.release();
  }
  return keys;
}

const clampUnit = (v: number): number => (v > 0 ? (v < 1 ? v : 1) : 0);

/** The share of the error a dither passes on: 0..1, anything not finite as the whole error. */
export const ditherStrengthOf = (strength: number): number => (Number.isFinite(strength) ? clampUnit(strength) : 1);

/** Adds `share` of the error to cell `j`'s working colour when it is opaque. */
function spread(
  work: Float32Array,
  opaque: Uint8Array,
  j: number,
  er: number,
  eg: number,
  eb: number,
  share: number,
): void {
  if (!opaque[j]) return;
  work[j * 3] += er * share;
  work[j * 3 + 1] += eg * share;
  work[j * 3 + 2] += eb * share;
}

/**
 * Serpentine Floyd–Steinberg error diffusion in linear light: each opaque
 * cell takes the palette colour nearest its working colour in Oklab and
 * passes strength × the error on to opaque neighbours only. Yields after
 * every row.
 */
export function* ditherColors(
  colors: Uint8Array,
  opaque: Uint8Array,
  cols: number,
  rows: number,
  palette: readonly Rgb[],
  strength: number,
): Steps<Uint16Array> {
  const s = ditherStrengthOf(strength);
  const keys = new Uint16Array(cols * rows);
  const work = linearCopy(colors);
  const nearest = new OklabNearest(paletteOklab(palette));
  const palLin = linearCopy(Uint8Array.from(palette.flatMap((c) => [c.r, c.g, c.b])));
  const cellLab = new Float64Array(3);
  for (let row = 0; row < rows; row++) {
    const forward = row % 2 === 0;
    const dir = forward ? 1 : -1;
    const below = row + 1 < rows;
    for (let k = 0; k < cols; k++) {
      const col = forward ? k : cols - 1 - k;
      const i = row * cols + col;
      if (!opaque[i]) continue;
      const r = clampUnit(work[i * 3]);
      const g = clampUnit(work[i * 3 + 1]);
      const b = clampUnit(work[i * 3 + 2]);
      linearToOklabInto(r, g, b, cellLab, 0);
      const p = nearest.find(cellLab[0], cellLab[1], cellLab[2]);
      keys[i] = p + 1;
      if (s === 0) continue;
      const er = (r - palLin[p * 3]) * s;
      const eg = (g - palLin[p * 3 + 1]) * s;
      const eb = (b - palLin[p * 3 + 2]) * s;
      // The error's shares to the opaque neighbours ahead: 7/16 on, 3/16, 5/16 and 1/16 below behind, under and on.
      const ahead = col + dir >= 0 && col + dir < cols;
      if (ahead) spread(work, opaque, i + dir, er, eg, eb, 7 / 16);
      if (below) {
        if (col - dir >= 0 && col - dir < cols) spread(work, opaque, i + cols - dir, er, eg, eb, 3 / 16);
        spread(work, opaque, i + cols, er, eg, eb, 5 / 16);
        if (ahead) spread(work, opaque, i + cols + dir, er, eg, eb, 1 / 16);
      }
    }
    if (row + 1 < rows) yield (row + 1) / rows;
  }
  return keys;
}
