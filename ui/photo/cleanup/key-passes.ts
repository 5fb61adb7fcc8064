/**
 * Clean-up passes on assigned keys: bands (a cell keyed to a colour that
 * lies between its neighbours' colours), notches (a cell biting into a
 * straight edge) and the merge of rare or indistinct palette colours.
 */
import type { Rgb } from "../../base/vocabulary";
import { deltaE2000, rgbToLab } from "../../document";
import type { Steps } from "../types";
import { DIRECTIONS, passRowStride } from "./edge-pass";
import type { EdgeCleanSettings } from "./edge-settings";

/**
 * A cell on an edge whose palette colour lies on the line between the
 * palette colours of the cells on either side takes the side nearer its own
 * picture colour. Reads a snapshot of the keys; answers how many changed.
 * Step-wise.
 */
export function* cleanColorBands(
  keys: Uint16Array,
  cellLab: Float32Array,
  paletteLab: Float32Array,
  cols: number,
  rows: number,
  settings: EdgeCleanSettings,
  held: Uint8Array,
): Steps<number> {
  const snap = keys.slice();
  const contrast2 = settings.minContrast ** 2;
  const offLine2 = settings.maxOffLine ** 2;
  const pal = (key: number, q: number) => paletteLab[(key - 1) * 3 + q];
  // Squared distance of every pair of palette colours, worked out once (cells ask for the same pairs again and again).
  const keyCount = paletteLab.length / 3 + 1;
  const pairD = new Float64Array(keyCount * keyCount);
  for (let a = 1; a < keyCount; a++) {
    for (let b = 1; b < keyCount; b++) {
      let D = 0;
      for (let q = 0; q < 3; q++) D += (pal(b, q) - pal(a, q)) ** 2;
      pairD[a * keyCount + b] = D;
    }
  }
  const keyAt = (row: number, col: number): number =>
    row < 0 || row >= rows || col < 0 || col >= cols ? -1 : snap[row * cols + col];
  // The side's key continues one step beyond it (or the side is on the grid edge).
  const sideIsFlat = (row: number, col: number, key: number): boolean => {
    const beyond = keyAt(row, col);
    return beyond < 0 || beyond === key;
  };
  const stride = passRowStride(cols);
  let count = 0;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const i = row * cols + col;
      const own = snap[i];
      if (own === 0 || held[i]) continue;
      // Inside an area of its own key (neighbours off the grid do not count).
      if (
        (row === 0 || snap[i - cols] === own) &&
        (row === rows - 1 || snap[i + cols] === own) &&
        (col === 0 || snap[i - 1] === own) &&
        (col === cols - 1 || snap[i + 1] === own)
      ) {
        continue;
      }
      let bestA = 0;
      let bestB = 0;
      let bestD = 0;
      for (let direction = 0; direction < DIRECTIONS.length; direction++) {
        const [dr, dc] = DIRECTIONS[direction];
        for (let k = 1; k <= settings.reach; k++) {
          const a = keyAt(row - dr * k, col - dc * k);
          const b = keyAt(row + dr * k, col + dc * k);
          if (a <= 0 || b <= 0 || a === b) break;
          if (a === own || b === own) continue;
          if (settings.flatness > 0) {
            if (
              !sideIsFlat(row - dr * (k + 1), col - dc * (k + 1), a) ||
              !sideIsFlat(row + dr * (k + 1), col + dc * (k + 1), b)
            )
              continue;
          }
          const D = pairD[a * keyCount + b];
          if (D < contrast2 || D <= bestD) continue;
          let dot = 0;
          for (let q = 0; q < 3; q++) dot += (pal(own, q) - pal(a, q)) * (pal(b, q) - pal(a, q));
          const t = dot / D;
          if (t < 0 || t > 1) continue;
          let off = 0;
          for (let q = 0; q < 3; q++) off += (pal(own, q) - (pal(a, q) + t * (pal(b, q) - pal(a, q)))) ** 2;
          if (off > offLine2 * D) continue;
          bestA = a;
          bestB = b;
          bestD = D;
        }
      }
      if (bestD === 0) continue;
      let da = 0;
      let db = 0;
      for (let q = 0; q < 3; q++) {
        da += (cellLab[i * 3 + q] - pal(bestA, q)) ** 2;
        db += (cellLab[i * 3 + q] - pal(bestB, q)) ** 2;
      }
      keys[i] = da <= db ? bestA : bestB;
      count++;
    }
    if ((row + 1) % stride === 0 && row + 1 < rows) yield (row + 1) / rows;
  }
  return count;
}

/**
 * A cell three of whose four neighbours share a key takes that key, unless
 * it is the tip of a line one cell wide. Border cells and cells next to
 * empty cells stay. Reads a snapshot; answers how many changed. Step-wise.
 */
export function* cleanNotches(keys: Uint16Array, cols: number, rows: number, held: Uint8Array): Steps<number> {
  const snap = keys.slice();
  const stride = passRowStride(cols);
  let count = 0;
  for (let row = 1; row < rows - 1; row++) {
    for (let col = 1; col < cols - 1; col++) {
      const i = row * cols + col;
      const own = snap[i];
      if (own === 0 || held[i]) continue;
      const u = snap[i - cols];
      const d = snap[i + cols];
      const l = snap[i - 1];
      const r = snap[i + 1];
      if (u === 0 || d === 0 || l === 0 || r === 0) continue;
      let m: number;
      let odd: number; // the odd neighbour's index
      if (u === d && d === l) [m, odd] = [u, i + 1];
      else if (u === d && d === r) [m, odd] = [u, i - 1];
      else if (u === l && l === r) [m, odd] = [u, i + cols];
      else if (d === l && l === r) [m, odd] = [d, i - cols];
      else continue;
      if (own === m || snap[odd] === m) continue;
      if (snap[odd] === own) {
        // The cell ends a line; beside the odd neighbour, across the line, both sides are m: one cell wide.
        const across = odd === i - cols || odd === i + cols ? 1 : cols;
        if (snap[odd - across] === m && snap[odd + across] === m) continue;
      }
      keys[i] = m;
      count++;
    }
    if ((row + 1) % stride === 0 && row + 1 < rows - 1) yield (row + 1) / rows;
  }
  return count;
}

/**
 * Merges palette colours that are too close to tell apart (below
 * minDistinct) and rare colours close to another (below rareDeltaE) into the
 * colour with more cells. A group only absorbs another when every colour of
 * it may merge with the survivor, so chains of small steps never pull a
 * colour far away. Rewrites keys of cells not held; answers how many.
 */
export function mergeRareColors(
  keys: Uint16Array,
  palette: readonly Rgb[],
  settings: EdgeCleanSettings,
  held: Uint8Array,
): number {
  const n = palette.length;
  const counts = new Float64Array(n + 1);
  let colored = 0;
  for (const k of keys) {
    if (k === 0) continue;
    counts[k]++;
    colored++;
  }
  const rareLimit = Math.max(3, Math.ceil(settings.rareShare * colored));
  const rare = (k: number) => settings.rareShare > 0 && counts[k] <= rareLimit;
  const labs = palette.map(rgbToLab);
  const used: number[] = [];
  for (let k = 1; k <= n; k++) if (counts[k] > 0) used.push(k);
  // Each ordered pair's distance worked out once: the merge asks again for every member it moves.
  const known = new Float64Array((n + 1) * (n + 1)).fill(-1);
  const dist = (a: number, b: number) => {
    const at = a * (n + 1) + b;
    if (known[at] < 0) known[at] = deltaE2000(labs[a - 1], labs[b - 1]);
    return known[at];
  };
  const mayMerge = (a: number, b: number): boolean => {
    const d = dist(a, b);
    return d < settings.minDistinct || ((rare(a) || rare(b)) && d < settings.rareDeltaE);
  };
  const pairs: { a: number; b: number; d: number }[] = [];
  for (let x = 0; x < used.length; x++) {
    for (let y = x + 1; y < used.length; y++) {
      const a = used[x];
      const b = used[y];
      if (mayMerge(a, b)) pairs.push({ a, b, d: dist(a, b) });
    }
  }
  pairs.sort((p, q) => p.d - q.d || p.a - q.a || p.b - q.b);

  const parent = Int32Array.from({ length: n + 1 }, (_, k) => k);
  const members = new Map<number, number[]>(used.map((k) => [k, [k]]));
  const size = counts.slice();
  const root = (k: number): number => {
    while (parent[k] !== k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (const { a, b } of pairs) {
    const ra = root(a);
    const rb = root(b);
    if (ra === rb) continue;
    const [survivor, absorbed] = size[ra] > size[rb] || (size[ra] === size[rb] && ra < rb) ? [ra, rb] : [rb, ra];
    const absorbedMembers = members.get(absorbed)!;
    if (!absorbedMembers.every((m) => mayMerge(m, survivor))) continue;
    parent[absorbed] = survivor;
    size[survivor] += size[absorbed];
    members.get(survivor)!.push(...absorbedMembers);
    members.delete(absorbed);
  }
  let rewritten = 0;
  for (let i = 0; i < keys.length; i++) {
    if (keys[i] === 0 || held[i]) continue;
    const r = root(keys[i]);
    if (r !== keys[i]) {
      keys[i] = r;
      rewritten++;
    }
  }
  return rewritten;
}
