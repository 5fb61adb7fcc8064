import { PATCH } from "./patches";
import {
  innerTemplate,
  matchCells,
  matchVectors,
  templateFromCells,
  templateSimilarity,
  templateVector,
  type Template,
} from "./match";

/** A distinct symbol: its template and how many cells carry it. */
export interface SymbolGroup {
  readonly t: Template;
  readonly count: number;
}

/** Cells seeded at most (about 2,500 looked at) and templates started from them. */
const SEED_CELLS = 2500;
const MAX_SEEDS = 48;
/** Seed candidates matched in one call while no new seed turns up. */
const SEED_BATCH = 64;

/**
 * The distinct symbols of the listed (non-blank) cells: seeds from every
 * k-th cell by ink (a new one when no template scores 0.62 with shifts of
 * 1), then up to four rounds that rebuild each well-used template from its
 * cells and drop those more alike than 0.86 to a larger one. Largest first.
 */
export function symbolGroups(patches: Uint8Array, cells: readonly number[], ink: Float32Array): SymbolGroup[] {
  const step = Math.max(1, Math.floor(cells.length / SEED_CELLS));
  const byInk = [...cells].sort((a, b) => ink[b] - ink[a] || a - b);
  const candidates = byInk.filter((_, k) => k % step === 0);
  let templates: Template[] = [];
  const vectors: Float32Array[] = [];
  // Each candidate is matched against the seeds before it: a batch runs up to its first new seed, the next starts after it.
  for (let i = 0; i < candidates.length && templates.length < MAX_SEEDS; ) {
    let next = 0;
    if (templates.length > 0) {
      const batch = candidates.slice(i, i + SEED_BATCH);
      next = matchVectors(patches, batch, vectors, 1).best.findIndex((b) => b < 0.62);
      if (next < 0) {
        i += batch.length;
        continue;
      }
    }
    templates.push(innerTemplate(patches, candidates[i + next]));
    vectors.push(templateVector(templates[templates.length - 1]));
    i += next + 1;
  }
  const minCells = Math.max(2, Math.floor(0.001 * cells.length));
  let groups: SymbolGroup[] = [];
  for (let round = 0; round < 4; round++) {
    const match = matchCells(patches, cells, templates);
    const members = templates.map(() => ({ cells: [] as number[], shifts: [] as number[] }));
    match.labels.forEach((l, k) => {
      members[l].cells.push(cells[k]);
      members[l].shifts.push(match.shift[k]);
    });
    const rebuilt = members
      .filter((m) => m.cells.length >= minCells)
      .map((m) => ({ t: templateFromCells(patches, m.cells, m.shifts), count: m.cells.length }))
      .sort((a, b) => b.count - a.count);
    const kept: SymbolGroup[] = [];
    for (const g of rebuilt) if (!kept.some((k) => templateSimilarity(g.t, k.t) > 0.86)) kept.push(g);
    const unchanged = kept.length === templates.length;
    groups = kept;
    templates = kept.map((g) => g.t);
    if (kept.length === 0 || (round > 0 && unchanged)) break;
  }
  return groups;
}

/** A symbol's extent in a template (its larger box side / 24) and its box centre (/ 24); 0.5 each when blank. */
export function symbolExtent(t: Template): { extent: number; cx: number; cy: number } {
  let lo = Infinity;
  let hi = -Infinity;
  for (const v of t) {
    lo = Math.min(lo, v);
    hi = Math.max(hi, v);
  }
  const mid = (lo + hi) / 2;
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (let y = 2; y <= 21; y++)
    for (let x = 2; x <= 21; x++)
      if (t[y * PATCH.cell + x] < mid) {
        x0 = Math.min(x0, x);
        x1 = Math.max(x1, x);
        y0 = Math.min(y0, y);
        y1 = Math.max(y1, y);
      }
  if (x0 === Infinity) return { extent: 0.5, cx: 0.5, cy: 0.5 };
  return {
    extent: Math.max(x1 - x0 + 1, y1 - y0 + 1) / PATCH.cell,
    cx: (x0 + x1 + 1) / 2 / PATCH.cell,
    cy: (y0 + y1 + 1) / 2 / PATCH.cell,
  };
}
