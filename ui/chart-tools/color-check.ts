/**
 * The colour check: pairs of chart colours that touch and that people with
 * weak red, green or blue vision (or a grey photocopy) may not tell apart,
 * although normal eyes do. Pairs that are close for everyone are a matter of
 * taste, not of vision, and are left out.
 */
import type { GridOffset, Rgb } from "../base/vocabulary";
import {
  adjacencyMode,
  cellNeighbours,
  checkCellGrid,
  colorPairKey,
  deltaE2000,
  labToRgb,
  rgbToLab,
  visionLab,
  type CellGrid,
  type ColorVisionKind,
  type Lab,
} from "../document";

export const COLOR_VISION_KINDS: readonly ColorVisionKind[] = ["protan", "deutan", "tritan", "gray"];

export interface ColorCheckSettings {
  /** Two colours closer than this (CIEDE2000) are hard to tell apart. */
  readonly minDeltaE: number;
  /** A pair must touch in at least this many places to be reported. */
  readonly minSharedEdges: number;
}

export const DEFAULT_COLOR_CHECK_SETTINGS: ColorCheckSettings = { minDeltaE: 10, minSharedEdges: 1 };

/** Each field when it is valid, else its default. */
export function normalizeColorCheckSettings(value: unknown): ColorCheckSettings {
  const v = (value && typeof value === "object" ? value : {}) as Record<string, unknown>;
  const { minDeltaE, minSharedEdges } = v;
  return {
    minDeltaE:
      typeof minDeltaE === "number" && minDeltaE >= 0 && minDeltaE <= 100
        ? minDeltaE
        : DEFAULT_COLOR_CHECK_SETTINGS.minDeltaE,
    minSharedEdges:
      Number.isInteger(minSharedEdges) && (minSharedEdges as number) >= 1 && (minSharedEdges as number) <= 1_000_000
        ? (minSharedEdges as number)
        : DEFAULT_COLOR_CHECK_SETTINGS.minSharedEdges,
  };
}

export interface CheckPaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly symbolId?: string;
}

export interface ColorCheckPair {
  /** The smaller key. */
  readonly a: number;
  readonly b: number;
  /** The kinds for which the pair is hard, in kind order. */
  readonly kinds: readonly ColorVisionKind[];
  readonly normalDeltaE: number;
  /** The pair's distance under each checked kind. */
  readonly simulated: Partial<Record<ColorVisionKind, number>>;
  readonly sharedEdges: number;
  /** Both colours have a symbol and the symbols differ. */
  readonly symbolsDiffer: boolean;
  /** The colour to suggest changing: the one with fewer cells; equal counts, the higher key. */
  readonly change: number;
}

export interface ColorCheckResult {
  readonly pairs: readonly ColorCheckPair[];
  /** Hard pairs left out because the user dismissed them. */
  readonly dismissedCount: number;
  readonly colorsUsed: number;
  readonly kinds: readonly ColorVisionKind[];
}

export interface ColorCheckInput {
  readonly grid: CellGrid;
  readonly palette: readonly CheckPaletteEntry[];
  readonly settings: ColorCheckSettings;
  readonly offset?: GridOffset;
  /** Pair keys the user accepted. */
  readonly dismissed?: ReadonlySet<number>;
  readonly kinds?: readonly ColorVisionKind[];
}

/**
 * Calls `visit(low, high)` once for every pair of touching cells (seen from
 * the lower index) that hold two different non-zero keys.
 */
function forEachContact(grid: CellGrid, offset: GridOffset | undefined, visit: (i: number, j: number) => void): void {
  const { cols, rows, cells } = grid;
  const mode = adjacencyMode(offset);
  for (let row = 0, i = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++, i++) {
      const k = cells[i];
      if (k === 0) continue;
      for (const [dr, dc] of cellNeighbours(offset, mode, row, col)) {
        const r = row + dr;
        const c = col + dc;
        if (r < 0 || r >= rows || c < 0 || c >= cols) continue;
        const j = r * cols + c;
        if (j > i && cells[j] !== 0 && cells[j] !== k) visit(i, j);
      }
    }
  }
}

/** Lab values per key and kind, each worked out once. */
function labCache(palette: readonly CheckPaletteEntry[]): (key: number, kind: ColorVisionKind | null) => Lab {
  const rgbOf = new Map(palette.map((e) => [e.key, e.rgb]));
  const cache = new Map<string, Lab>();
  return (key, kind) => {
    const id = `${key}:${kind ?? ""}`;
    let lab = cache.get(id);
    if (!lab) {
      const rgb = rgbOf.get(key)!;
      lab = kind === null ? rgbToLab(rgb) : visionLab(rgb, kind);
      cache.set(id, lab);
    }
    return lab;
  };
}

export function runColorCheck(input: ColorCheckInput): ColorCheckResult {
  const { grid, palette, settings, offset } = input;
  const kinds = input.kinds ?? COLOR_VISION_KINDS;
  checkCellGrid(grid);
  const edges = new Map<number, number>();
  forEachContact(grid, offset, (i, j) => {
    const pair = colorPairKey(grid.cells[i], grid.cells[j]);
    edges.set(pair, (edges.get(pair) ?? 0) + 1);
  });
  const cellCounts = new Map<number, number>();
  for (const k of grid.cells) if (k !== 0) cellCounts.set(k, (cellCounts.get(k) ?? 0) + 1);
  const entries = new Map(palette.map((e) => [e.key, e]));
  const lab = labCache(palette);
  const pairs: ColorCheckPair[] = [];
  let dismissedCount = 0;
  for (const [pair, sharedEdges] of edges) {
    const a = Math.floor(pair / 65536);
    const b = pair % 65536;
    const ea = entries.get(a);
    const eb = entries.get(b);
    if (sharedEdges < settings.minSharedEdges || !ea || !eb) continue;
    const normalDeltaE = deltaE2000(lab(a, null), lab(b, null));
    if (normalDeltaE < settings.minDeltaE) continue;
    const simulated: Partial<Record<ColorVisionKind, number>> = {};
    const hard: ColorVisionKind[] = [];
    for (const kind of kinds) {
      const d = deltaE2000(lab(a, kind), lab(b, kind));
      simulated[kind] = d;
      if (d < settings.minDeltaE) hard.push(kind);
    }
    if (hard.length === 0) continue;
    if (input.dismissed?.has(pair)) {
      dismissedCount++;
      continue;
    }
    const countA = cellCounts.get(a) ?? 0;
    const countB = cellCounts.get(b) ?? 0;
    pairs.push({
      a,
      b,
      kinds: hard,
      normalDeltaE,
      simulated,
      sharedEdges,
      symbolsDiffer: !!ea.symbolId && !!eb.symbolId && ea.symbolId !== eb.symbolId,
      change: countA < countB ? a : countB < countA ? b : b,
    });
  }
  pairs.sort((p, q) => q.sharedEdges - p.sharedEdges || p.a - q.a || p.b - q.b);
  return { pairs, dismissedCount, colorsUsed: cellCounts.size, kinds };
}

/** Whether two colours are clear for everyone, and for which kinds they are hard. */
export function checkColorPair(
  rgbA: Rgb,
  rgbB: Rgb,
  settings: ColorCheckSettings,
  kinds: readonly ColorVisionKind[] = COLOR_VISION_KINDS,
): { clear: boolean; hardFor: ColorVisionKind[] } {
  if (deltaE2000(rgbToLab(rgbA), rgbToLab(rgbB)) < settings.minDeltaE) return { clear: false, hardFor: [...kinds] };
  const hardFor = kinds.filter((k) => deltaE2000(visionLab(rgbA, k), visionLab(rgbB, k)) < settings.minDeltaE);
  return { clear: hardFor.length === 0, hardFor };
}

/** The verdict on a colour being changed against its partner: clear, too close for everyone, or still hard for the kinds named. */
export type ClearVerdict =
  | { readonly verdict: "clear" }
  | { readonly verdict: "everyone" }
  | { readonly verdict: "hard"; readonly hardFor: readonly ColorVisionKind[] };

export function clearVerdict(rgb: Rgb, partner: Rgb, settings: ColorCheckSettings): ClearVerdict {
  if (deltaE2000(rgbToLab(rgb), rgbToLab(partner)) < settings.minDeltaE) return { verdict: "everyone" };
  const { clear, hardFor } = checkColorPair(rgb, partner, settings);
  return clear ? { verdict: "clear" } : { verdict: "hard", hardFor };
}

/** The non-zero keys other than `key` that touch it somewhere, ascending. */
export function touchingKeys(grid: CellGrid, key: number, offset?: GridOffset): number[] {
  const found = new Set<number>();
  forEachContact(grid, offset, (i, j) => {
    if (grid.cells[i] === key) found.add(grid.cells[j]);
    else if (grid.cells[j] === key) found.add(grid.cells[i]);
  });
  return [...found].sort((a, b) => a - b);
}

export interface ShadeCandidate {
  readonly id: string;
  readonly rgb: Rgb;
}

export interface ShadeSuggestion extends ShadeCandidate {
  /** How far the candidate moves the colour (CIEDE2000). */
  readonly shift: number;
  /** The smallest simulated distance to the partner over the kinds. */
  readonly worstToPartner: number;
}

/** "lighter-N" and "darker-N" for N = 4, 8, ..., 40, where the lightness stays inside 0..100. */
export function lightnessSteps(rgb: Rgb): ShadeCandidate[] {
  const lab = rgbToLab(rgb);
  const out: ShadeCandidate[] = [];
  for (let n = 4; n <= 40; n += 4) {
    if (lab.L + n <= 100) out.push({ id: `lighter-${n}`, rgb: labToRgb({ ...lab, L: lab.L + n }) });
    if (lab.L - n >= 0) out.push({ id: `darker-${n}`, rgb: labToRgb({ ...lab, L: lab.L - n }) });
  }
  return out;
}

export interface ShadeRequest {
  readonly target: Rgb;
  readonly partner: Rgb;
  readonly settings: ColorCheckSettings;
  readonly kinds?: readonly ColorVisionKind[];
  readonly maxShift?: number;
  readonly candidates?: readonly ShadeCandidate[];
  /** Colours that touch the target in the chart. */
  readonly neighbours?: readonly Rgb[];
  readonly limit?: number;
}

/** Nearby colours that make a hard pair clear without making a clear neighbour hard. */
export function suggestDistinctShades(request: ShadeRequest): ShadeSuggestion[] {
  const { target, partner, settings } = request;
  const kinds = request.kinds ?? COLOR_VISION_KINDS;
  const maxShift = request.maxShift ?? 30;
  const targetLab = rgbToLab(target);
  const clearNeighbours = (request.neighbours ?? []).filter((n) => checkColorPair(target, n, settings, kinds).clear);
  const out: ShadeSuggestion[] = [];
  for (const c of request.candidates ?? lightnessSteps(target)) {
    const shift = deltaE2000(targetLab, rgbToLab(c.rgb));
    if (shift > maxShift || !checkColorPair(c.rgb, partner, settings, kinds).clear) continue;
    if (clearNeighbours.some((n) => !checkColorPair(c.rgb, n, settings, kinds).clear)) continue;
    const worstToPartner = Math.min(...kinds.map((k) => deltaE2000(visionLab(c.rgb, k), visionLab(partner, k))));
    out.push({ ...c, rgb: { ...c.rgb }, shift, worstToPartner });
  }
  out.sort(
    (p, q) => p.shift - q.shift || q.worstToPartner - p.worstToPartner || (p.id < q.id ? -1 : p.id > q.id ? 1 : 0),
  );
  return out.slice(0, request.limit ?? 8);
}

export interface ContactMask {
  readonly bounds: { readonly col: number; readonly row: number; readonly cols: number; readonly rows: number };
  /** One byte per cell of the bounds, 1 where a and b touch. */
  readonly mask: Uint8Array;
  readonly cells: number;
}

/** The cells where keys a and b touch, or null when they never do. */
export function pairContactMask(grid: CellGrid, a: number, b: number, offset?: GridOffset): ContactMask | null {
  const marked = new Uint8Array(grid.cells.length);
  forEachContact(grid, offset, (i, j) => {
    const ki = grid.cells[i];
    const kj = grid.cells[j];
    if ((ki === a && kj === b) || (ki === b && kj === a)) marked[i] = marked[j] = 1;
  });
  let minC = Infinity;
  let minR = Infinity;
  let maxC = -1;
  let maxR = -1;
  let cells = 0;
  for (let i = 0; i < marked.length; i++) {
    if (!marked[i]) continue;
    const r = Math.floor(i / grid.cols);
    const c = i - r * grid.cols;
    minC = Math.min(minC, c);
    maxC = Math.max(maxC, c);
    minR = Math.min(minR, r);
    maxR = Math.max(maxR, r);
    cells++;
  }
  if (cells === 0) return null;
  const bounds = { col: minC, row: minR, cols: maxC - minC + 1, rows: maxR - minR + 1 };
  const mask = new Uint8Array(bounds.cols * bounds.rows);
  for (let r = 0; r < bounds.rows; r++) {
    for (let c = 0; c < bounds.cols; c++) mask[r * bounds.cols + c] = marked[(r + minR) * grid.cols + c + minC];
  }
  return { bounds, mask, cells };
}

/** The lens that shows a pair at its worst: the non-grey kind where it is closest (grey only when that is all). */
export function worstLens(pair: Pick<ColorCheckPair, "kinds" | "simulated">): ColorVisionKind {
  const coloured = pair.kinds.filter((k) => k !== "gray");
  const pool = coloured.length > 0 ? coloured : pair.kinds;
  let best: ColorVisionKind | null = null;
  let bestD = Infinity;
  for (const k of pool) {
    const d = pair.simulated[k] ?? Infinity;
    if (best === null || d < bestD) {
      best = k;
      bestD = d;
    }
  }
  return best ?? "deutan";
}
