import { PATCH, PATCH_BYTES } from "./patches";

/** A 24 x 24 grey template, 255 white. */
export type Template = Float32Array;

/** The score's deviation term of a window or template: its standard deviation + 8. */
const spread = (s: number, s2: number): number => {
  const mean = s / 256;
  return Math.sqrt(Math.max(0, s2 / 256 - mean * mean)) + 8;
};

/** The template's central 16 x 16 (offset 4) as (v - mean) / spread. */
export function templateVector(t: Template): Float32Array {
  const out = new Float32Array(256);
  let s = 0;
  let s2 = 0;
  for (let y = 0; y < 16; y++)
    for (let x = 0; x < 16; x++) {
      const v = t[(y + 4) * PATCH.cell + x + 4];
      out[y * 16 + x] = v;
      s += v;
      s2 += v * v;
    }
  const mean = s / 256;
  const k = 1 / spread(s, s2);
  for (let i = 0; i < 256; i++) out[i] = (out[i] - mean) * k;
  return out;
}

/**
 * Copies the patch's middle 20 x 20 (offset 5, where every window lies) into
 * `values` (at its place in the patch) and writes 1 / (spread x 256) of every
 * 16 x 16 window at offsets 7 - radius to 7 + radius into `norms` (row-major
 * by offset): the score's normaliser. The window sums slide along the rows
 * and then down the columns of row sums (whole numbers, so exact).
 */
function windowNorms(
  patches: Uint8Array,
  base: number,
  radius: number,
  values: Float64Array,
  rowSums: Int32Array,
  rowSquares: Int32Array,
  norms: Float64Array,
): void {
  const P = PATCH.patch;
  const lo = 7 - radius;
  const side = 2 * radius + 1;
  for (let y = 5; y < 25; y++) {
    const at = y * P;
    for (let x = 5; x < 25; x++) values[at + x] = patches[base + at + x];
    if (y < lo || y >= lo + 15 + side) continue;
    let s = 0;
    let s2 = 0;
    for (let x = lo; x < lo + 16; x++) {
      const v = values[at + x];
      s += v;
      s2 += v * v;
    }
    rowSums[y * 5] = s;
    rowSquares[y * 5] = s2;
    for (let i = 1; i < side; i++) {
      const out = values[at + lo + i - 1];
      const inn = values[at + lo + 15 + i];
      s += inn - out;
      s2 += inn * inn - out * out;
      rowSums[y * 5 + i] = s;
      rowSquares[y * 5 + i] = s2;
    }
  }
  for (let i = 0; i < side; i++) {
    let s = 0;
    let s2 = 0;
    for (let y = lo; y < lo + 16; y++) {
      s += rowSums[y * 5 + i];
      s2 += rowSquares[y * 5 + i];
    }
    norms[i] = 1 / (spread(s, s2) * 256);
    for (let j = 1; j < side; j++) {
      const out = (lo + j - 1) * 5 + i;
      const inn = (lo + 15 + j) * 5 + i;
      s += rowSums[inn] - rowSums[out];
      s2 += rowSquares[inn] - rowSquares[out];
      norms[j * side + i] = 1 / (spread(s, s2) * 256);
    }
  }
}

/** Up to three vectors interleaved into `out` (entry 3i + k is vector k's entry i), the first standing in for missing ones. */
function interleave(vectors: readonly Float64Array[], out: Float64Array): Float64Array {
  for (let k = 0; k < 3; k++) {
    const v = vectors[k] ?? vectors[0];
    for (let i = 0; i < 256; i++) out[3 * i + k] = v[i];
  }
  return out;
}

/**
 * The raw products of the window at (ox, oy) with three interleaved template
 * vectors: with the window's normaliser each is the dot product of the
 * window normalised to (v - mean) / (spread x 256) and the template vector
 * (the vector sums to 0, so the window's mean drops out). The three share one
 * pass over the window; each product sums its terms in the same order as alone.
 */
function windowDots(values: Float64Array, ox: number, oy: number, vectors: Float64Array, out: Float64Array): void {
  let da = 0;
  let db = 0;
  let dc = 0;
  for (let y = 0; y < 16; y++) {
    const row = (oy + y) * PATCH.patch + ox;
    let v = y * 48;
    for (let x = 0; x < 16; x++, v += 3) {
      const w = values[row + x];
      da += w * vectors[v];
      db += w * vectors[v + 1];
      dc += w * vectors[v + 2];
    }
  }
  out[0] = da;
  out[1] = db;
  out[2] = dc;
}

/**
 * The raw products of one template vector with the five windows at
 * offsets 5 to 9 across and `oy` down, written to `out` from `at`: one pass
 * over their rows, each value read once and kept while the windows slide
 * over it. Each product sums its terms in the same order as `windowDots`.
 */
function rowDots(values: Float64Array, oy: number, vector: Float64Array, out: Float64Array, at: number): void {
  let d0 = 0;
  let d1 = 0;
  let d2 = 0;
  let d3 = 0;
  let d4 = 0;
  for (let y = 0; y < 16; y++) {
    const row = (oy + y) * PATCH.patch + 5;
    let w0 = values[row];
    let w1 = values[row + 1];
    let w2 = values[row + 2];
    let w3 = values[row + 3];
    const v0 = y * 16;
    for (let x = 0; x < 16; x++) {
      const w4 = values[row + x + 4];
      const v = vector[v0 + x];
      d0 += w0 * v;
      d1 += w1 * v;
      d2 += w2 * v;
      d3 += w3 * v;
      d4 += w4 * v;
      w0 = w1;
      w1 = w2;
      w2 = w3;
      w3 = w4;
    }
  }
  out[at] = d0;
  out[at + 1] = d1;
  out[at + 2] = d2;
  out[at + 3] = d3;
  out[at + 4] = d4;
}

/** Per matched cell: the winning template (-1 for none), the two highest scores and the winning shift (12: none). */
export interface MatchResult {
  readonly labels: Int32Array;
  readonly best: Float32Array;
  readonly second: Float32Array;
  readonly shift: Uint8Array;
}

/** The shift code of offset (dx, dy): (dy + 2) x 5 + (dx + 2). */
export const NO_SHIFT = 12;
export const shiftOf = (code: number) => ({ dx: (code % 5) - 2, dy: Math.floor(code / 5) - 2 });

/**
 * Matches the listed cells (patch indices) against the templates: the
 * central window against all of them, then every window shifted by up to
 * `radius` against the three best, each template keeping its highest score.
 */
export const matchCells = (
  patches: Uint8Array,
  cells: ArrayLike<number>,
  templates: readonly Template[],
  radius = 2,
): MatchResult => matchVectors(patches, cells, templates.map(templateVector), radius);

/** Scratch space of one cell's matching: its values and the sums of each row's windows (five a row). */
const scratch = {
  values: new Float64Array(PATCH_BYTES),
  rowSums: new Int32Array(PATCH.patch * 5),
  rowSquares: new Int32Array(PATCH.patch * 5),
};

/** Template vectors in double precision, made once per vector. */
const wideVectors = new WeakMap<Float32Array, Float64Array>();
function wideVector(v: Float32Array): Float64Array {
  let wide = wideVectors.get(v);
  if (!wide) wideVectors.set(v, (wide = Float64Array.from(v)));
  return wide;
}

/** `matchCells` with the templates already as template vectors. */
export function matchVectors(
  patches: Uint8Array,
  cells: ArrayLike<number>,
  vectors: readonly Float32Array[],
  radius = 2,
): MatchResult {
  const n = cells.length;
  const result = {
    labels: new Int32Array(n).fill(-1),
    best: new Float32Array(n),
    second: new Float32Array(n).fill(-1),
    shift: new Uint8Array(n).fill(NO_SHIFT),
  };
  const T = vectors.length;
  if (T === 0) return result;
  const wide = vectors.map(wideVector);
  const plain = new Float64Array(T);
  const kept = new Float64Array(T);
  const dots = new Float64Array(3);
  const { values, rowSums, rowSquares } = scratch;
  const side = 2 * radius + 1;
  const norms = new Float64Array(side * side);
  const centre = radius * side + radius;
  const top = Math.min(3, T);
  const order = new Int32Array(top);
  // Every shifted window's raw product with each of the three best: 25 per template, row-major by offset.
  const products = new Float64Array(75);
  const threes = Array.from({ length: Math.ceil(T / 3) }, (_, q) =>
    interleave(wide.slice(3 * q, 3 * q + 3), new Float64Array(768)),
  );
  for (let k = 0; k < n; k++) {
    windowNorms(patches, cells[k] * PATCH_BYTES, radius, values, rowSums, rowSquares, norms);
    const norm = norms[centre];
    for (let q = 0; q < threes.length; q++) {
      windowDots(values, 7, 7, threes[q], dots);
      for (let j = 0; j < Math.min(3, T - 3 * q); j++) kept[3 * q + j] = plain[3 * q + j] = dots[j] * norm;
    }
    // The three best by unshifted score, the first on ties.
    for (let o = 0; o < top; o++) {
      let pick = -1;
      for (let t = 0; t < T; t++)
        if ((o < 1 || t !== order[0]) && (o < 2 || t !== order[1]) && (pick < 0 || plain[t] > plain[pick])) pick = t;
      order[o] = pick;
      for (let dy = -radius; dy <= radius; dy++) rowDots(values, 7 + dy, wide[pick], products, o * 25 + (dy + 2) * 5);
    }
    let shiftBest = -Infinity;
    let shiftCode = NO_SHIFT;
    for (let dy = -radius; dy <= radius; dy++)
      for (let dx = -radius; dx <= radius; dx++) {
        if (dx === 0 && dy === 0) continue;
        const shiftedNorm = norms[(dy + radius) * side + dx + radius];
        for (let o = 0; o < top; o++) {
          const t = order[o];
          const score = products[o * 25 + (dy + 2) * 5 + dx + 2] * shiftedNorm;
          if (score > kept[t]) kept[t] = score;
          if (score > shiftBest) {
            shiftBest = score;
            shiftCode = (dy + 2) * 5 + (dx + 2);
          }
        }
      }
    let win = 0;
    for (let t = 1; t < T; t++) if (kept[t] > kept[win]) win = t;
    let second = -1;
    for (let t = 0; t < T; t++) if (t !== win && (second === -1 || kept[t] > second)) second = kept[t];
    result.labels[k] = win;
    result.best[k] = kept[win];
    result.second[k] = T > 1 ? second : -1;
    result.shift[k] = kept[win] > plain[win] ? shiftCode : NO_SHIFT;
  }
  return result;
}

/** The mean over the cells of their patches' inner 24 x 24, each read at its shift (a code of `shiftOf`, so inside the patch). */
export function templateFromCells(patches: Uint8Array, cells: ArrayLike<number>, shifts: ArrayLike<number>): Template {
  const C = PATCH.cell;
  const out = new Float32Array(C * C);
  const n = cells.length;
  for (let k = 0; k < n; k++) {
    const { dx, dy } = shiftOf(shifts[k]);
    const corner = cells[k] * PATCH_BYTES + (PATCH.margin + dy) * PATCH.patch + PATCH.margin + dx;
    for (let y = 0; y < C; y++) {
      const from = corner + y * PATCH.patch;
      const to = y * C;
      for (let x = 0; x < C; x++) out[to + x] += patches[from + x];
    }
  }
  if (n) for (let i = 0; i < out.length; i++) out[i] /= n;
  return out;
}

/** A template pasted (rounded, clamped) into the middle of a white 30 x 30 patch. */
export function patchOf(t: Template): Uint8Array {
  const out = new Uint8Array(PATCH_BYTES).fill(255);
  for (let y = 0; y < PATCH.cell; y++)
    for (let x = 0; x < PATCH.cell; x++)
      out[(y + PATCH.margin) * PATCH.patch + x + PATCH.margin] = Math.min(
        255,
        Math.max(0, Math.round(t[y * PATCH.cell + x])),
      );
  return out;
}

/** How alike two templates are: the first pasted into a white patch and matched against the second (radius 2). */
export const templateSimilarity = (a: Template, b: Template): number => matchCells(patchOf(a), [0], [b], 2).best[0];

/** A matched cell's confidence: the lead over the second score and the best score's height. */
export const symbolConfidence = (best: number, second: number): number =>
  Math.min(1, Math.max(0, (best - second) / 0.22)) * Math.min(1, Math.max(0, (best - 0.2) / 0.4));

/** The inner 24 x 24 of a patch as a template. */
export function innerTemplate(patches: Uint8Array, cell: number): Template {
  return templateFromCells(patches, [cell], [NO_SHIFT]);
}
