/**
 * The two colour passes of the planner: retiring colours that use a sliver
 * of a skein into a near kept colour, and merging used colours that are
 * nearly the same. Both recolour the working copy in place and mark the
 * cells they recoloured.
 */
import { deltaE2000, rgbToLab, type Lab } from "../../document";
import type { EnhancePaletteEntry, EnhanceMerge, EnhanceRetirement } from "./types";

export interface ColourPassInput {
  readonly cells: Uint16Array;
  /** 1 for every cell a colour pass recoloured. */
  readonly recolored: Uint8Array;
  readonly palette: readonly EnhancePaletteEntry[];
  /** Keys neither pass may take away (the background and the colours other layers show). */
  readonly frozen: ReadonlySet<number>;
  /** Keys nothing may be recoloured into. */
  readonly refused: ReadonlySet<number>;
}

function countKeys(cells: Uint16Array): Map<number, number> {
  const counts = new Map<number, number>();
  for (const k of cells) if (k !== 0) counts.set(k, (counts.get(k) ?? 0) + 1);
  return counts;
}

function labs(palette: readonly EnhancePaletteEntry[]): Map<number, Lab> {
  return new Map(palette.map((e) => [e.key, rgbToLab(e.rgb)]));
}

function recolor(input: ColourPassInput, into: ReadonlyMap<number, number>): void {
  if (into.size === 0) return;
  const { cells, recolored } = input;
  // A table by key is much faster than a map lookup per cell on big charts; -1 keeps the key.
  const table = new Int32Array(65_536).fill(-1);
  for (const [from, to] of into) table[from] = to;
  for (let i = 0; i < cells.length; i++) {
    const to = table[cells[i]];
    if (to >= 0) {
      cells[i] = to;
      recolored[i] = 1;
    }
  }
}

/** Retires every colour needing less than `skeinFraction` of a skein into its nearest kept colour, when near enough. */
export function retireColours(
  input: ColourPassInput,
  yardsPerCell: number,
  wastePercent: number,
  skeinFraction: number,
  maxDeltaE: number,
): EnhanceRetirement[] {
  const counts = countKeys(input.cells);
  if (counts.size < 2) return [];
  const entries = new Map(input.palette.map((e) => [e.key, e]));
  const lab = labs(input.palette);
  const candidates: { key: number; cells: number; yards: number; fraction: number }[] = [];
  const candidateKeys = new Set<number>();
  for (const [key, cells] of counts) {
    const perSkein = entries.get(key)?.yardsPerSkein;
    if (perSkein === undefined || !(perSkein > 0) || input.frozen.has(key)) continue;
    const yards = cells * yardsPerCell * (1 + wastePercent / 100);
    if (yards / perSkein < skeinFraction) {
      candidates.push({ key, cells, yards, fraction: yards / perSkein });
      candidateKeys.add(key);
    }
  }
  const targets = [...counts.keys()]
    .filter((k) => !candidateKeys.has(k) && !input.refused.has(k) && lab.has(k))
    .sort((a, b) => a - b);
  if (candidates.length === 0 || targets.length === 0) return [];
  candidates.sort((a, b) => a.fraction - b.fraction || a.key - b.key);
  const retirements: EnhanceRetirement[] = [];
  const into = new Map<number, number>();
  for (const c of candidates) {
    const own = lab.get(c.key);
    if (!own) continue;
    let best = -1;
    let bestD = Infinity;
    for (const t of targets) {
      const d = deltaE2000(own, lab.get(t)!);
      if (d < bestD) {
        best = t;
        bestD = d;
      }
    }
    if (best >= 0 && bestD < maxDeltaE) {
      retirements.push({
        key: c.key,
        into: best,
        cells: c.cells,
        yards: c.yards,
        skeinFraction: c.fraction,
        deltaE: bestD,
      });
      into.set(c.key, best);
    }
  }
  recolor(input, into);
  return retirements;
}

/** Merges used colours nearer than `mergeDeltaE`, nearest pairs first; the colour with fewer cells goes. */
export function mergeColours(input: ColourPassInput, mergeDeltaE: number): EnhanceMerge[] {
  const counts = countKeys(input.cells);
  const lab = labs(input.palette);
  const used = [...counts.keys()].filter((k) => lab.has(k)).sort((a, b) => a - b);
  const pairs: { a: number; b: number; d: number }[] = [];
  for (let x = 0; x < used.length; x++) {
    for (let y = x + 1; y < used.length; y++) {
      const d = deltaE2000(lab.get(used[x])!, lab.get(used[y])!);
      if (d < mergeDeltaE) pairs.push({ a: used[x], b: used[y], d });
    }
  }
  pairs.sort((p, q) => p.d - q.d || p.a - q.a || p.b - q.b);
  const into = new Map<number, number>();
  const merges: EnhanceMerge[] = [];
  const allowed = (source: number, target: number) => !input.frozen.has(source) && !input.refused.has(target);
  for (const { a, b, d } of pairs) {
    if (into.has(a) || into.has(b)) continue;
    const ca = counts.get(a)!;
    const cb = counts.get(b)!;
    // Equal counts: the higher key (b) goes into the lower.
    let [source, target] = ca < cb ? [a, b] : [b, a];
    if (!allowed(source, target)) [source, target] = [target, source];
    if (!allowed(source, target)) continue;
    for (const [k, t] of into) if (t === source) into.set(k, target);
    into.set(source, target);
    merges.push({ key: source, into: target, deltaE: d, cells: counts.get(source)! });
    counts.set(target, counts.get(target)! + counts.get(source)!);
  }
  recolor(input, into);
  return merges;
}
