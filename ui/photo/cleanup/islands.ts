/**
 * Confetti: small patches of one colour (a stray cell or two) that a
 * stitcher would have to start and end a colour for. `findIslands` lists
 * them; `mergeIslands` recolours each into the colour that borders it most.
 */
import type { Rgb } from "../../base/vocabulary";
import { checkCellGrid, deltaE2000, rgbToLab, type CellGrid, type Lab } from "../../document";
import { PhotoInputError } from "../errors";
import { runSteps, type Steps } from "../types";

export interface IslandOptions {
  /** 4 (edges) or 8 (edges and corners); default 4. */
  readonly connectivity?: number;
  /** Largest patch that counts as an island; default 1. */
  readonly maxIslandSize?: number;
  /** Keys whose islands stay as they are. */
  readonly frozenKeys?: Iterable<number>;
  /** Keys an island may not be recoloured into. */
  readonly refusedTargets?: Iterable<number>;
}

export interface Island {
  readonly key: number;
  /** Cell indices, ascending. */
  readonly cells: readonly number[];
}

export interface IslandList {
  readonly islands: readonly Island[];
  /** Cells in all listed islands. */
  readonly cellCount: number;
}

export interface IslandPaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly order?: number;
}

export interface IslandChange {
  readonly index: number;
  /** The key the cell had in the input. */
  readonly from: number;
  readonly to: number;
}

export interface IslandMergeReport {
  /** One record per changed cell, by index. */
  readonly changes: readonly IslandChange[];
  readonly islandsFound: number;
  readonly islandsMerged: number;
  readonly cellsChanged: number;
  /** Islands with no colour around them to take (only empty cells or refused keys). */
  readonly unresolved: number;
  /** Islands that earlier merges had joined to more than the largest island size. */
  readonly skippedGrown: number;
}

const FIND_STRIDE = 65_536;
const MERGE_STRIDE = 2_048;

interface Checked {
  readonly connectivity: 4 | 8;
  readonly maxIslandSize: number;
}

function checkOptions(grid: CellGrid, options: IslandOptions): Checked {
  const connectivity = options.connectivity ?? 4;
  const maxIslandSize = options.maxIslandSize ?? 1;
  if (connectivity !== 4 && connectivity !== 8) throw new PhotoInputError("islands", "connectivity must be 4 or 8");
  if (!Number.isInteger(maxIslandSize) || maxIslandSize < 1) {
    throw new PhotoInputError("islands", "maxIslandSize must be an integer ≥ 1");
  }
  checkCellGrid(grid);
  return { connectivity, maxIslandSize };
}

/** The neighbourhood of a connectivity as row steps and column steps. */
interface Neighbourhood {
  readonly dr: Int8Array;
  readonly dc: Int8Array;
}

function neighbourSteps(connectivity: 4 | 8): Neighbourhood {
  const dr = [-1, 0, 0, 1, -1, -1, 1, 1];
  const dc = [0, -1, 1, 0, -1, 1, -1, 1];
  return { dr: Int8Array.from(dr.slice(0, connectivity)), dc: Int8Array.from(dc.slice(0, connectivity)) };
}

/** Writes the indices of cell i's neighbours that lie inside the grid into `out`; answers how many. */
function neighboursOf(i: number, cols: number, rows: number, steps: Neighbourhood, out: Int32Array): number {
  const { dr, dc } = steps;
  const row = Math.floor(i / cols);
  const col = i - row * cols;
  let n = 0;
  for (let s = 0; s < dr.length; s++) {
    const r = row + dr[s];
    const c = col + dc[s];
    if (r >= 0 && r < rows && c >= 0 && c < cols) out[n++] = r * cols + c;
  }
  return n;
}

/** The neighbours of the cell `flood` is at (it never yields, so one list serves every call). */
const FLOOD_AROUND = new Int32Array(8);

/**
 * Floods the patch of `key` that holds `start` into `patch` (a scratch list
 * as long as the grid), marking its cells with `stamp`; stops once it has
 * more than `limit` cells. Answers how many cells it found.
 */
function flood(
  cells: Uint16Array,
  cols: number,
  rows: number,
  steps: Neighbourhood,
  start: number,
  marks: Int32Array,
  stamp: number,
  limit: number,
  patch: Int32Array,
): number {
  const key = cells[start];
  const around = FLOOD_AROUND;
  let count = 1;
  patch[0] = start;
  marks[start] = stamp;
  for (let k = 0; k < count && count <= limit; k++) {
    for (let s = 0, n = neighboursOf(patch[k], cols, rows, steps, around); s < n; s++) {
      const j = around[s];
      if (marks[j] !== stamp && cells[j] === key) {
        marks[j] = stamp;
        patch[count++] = j;
      }
    }
  }
  return count;
}

/**
 * Floods every patch of the grid once, in row-major order of its first cell
 * (the patch's smallest index), and hands each island to `found` with its
 * cells in `patch[0..count)`. Islands of one cell need no flood: they are the
 * cells none of whose neighbours shares their key. Yields every 65,536 cells.
 */
function* scanIslands(
  grid: CellGrid,
  checked: Checked,
  found: (start: number, count: number, patch: Int32Array) => void,
): Steps<void> {
  const { cols, rows, cells } = grid;
  const steps = neighbourSteps(checked.connectivity);
  const lone = checked.maxIslandSize === 1;
  const marks = lone ? null : new Int32Array(cells.length);
  const patch = new Int32Array(lone ? 1 : cells.length);
  const around = new Int32Array(8);
  for (let start = 0; start < cells.length; start++) {
    const key = cells[start];
    if (key !== 0 && marks === null) {
      let alone = true;
      for (let s = 0, n = neighboursOf(start, cols, rows, steps, around); s < n && alone; s++)
        alone = cells[around[s]] !== key;
      if (alone) {
        patch[0] = start;
        found(start, 1, patch);
      }
    } else if (key !== 0 && marks![start] === 0) {
      const count = flood(cells, cols, rows, steps, start, marks!, 1, Infinity, patch);
      if (count <= checked.maxIslandSize) found(start, count, patch);
    }
    if ((start + 1) % FIND_STRIDE === 0 && start + 1 < cells.length) yield (start + 1) / cells.length;
  }
}

function* islandsOf(grid: CellGrid, checked: Checked): Steps<IslandList> {
  const islands: Island[] = [];
  let cellCount = 0;
  yield* scanIslands(grid, checked, (start, count, patch) => {
    islands.push({ key: grid.cells[start], cells: Array.from(patch.subarray(0, count)).sort((a, b) => a - b) });
    cellCount += count;
  });
  return { islands, cellCount };
}

/** Every patch of one non-zero key with at most maxIslandSize cells, by its first cell. Step-wise. */
export function findIslands(grid: CellGrid, options: IslandOptions = {}): Steps<IslandList> {
  return islandsOf(grid, checkOptions(grid, options));
}

/** `findIslands` run to its end. */
export function findSmallIslands(grid: CellGrid, options: IslandOptions = {}): IslandList {
  return runSteps(findIslands(grid, options));
}

function* mergeSteps(
  grid: CellGrid,
  palette: readonly IslandPaletteEntry[],
  options: IslandOptions,
  checked: Checked,
): Steps<IslandMergeReport> {
  const { cols, rows } = grid;
  const starts: number[] = [];
  yield* scanIslands(grid, checked, (start) => starts.push(start));
  yield 0;
  const cells = grid.cells.slice();
  const frozen = new Set(options.frozenKeys ?? []);
  const refused = new Set(options.refusedTargets ?? []);
  const prefer = tieBreak(palette);

  const steps = neighbourSteps(checked.connectivity);
  const around = new Int32Array(8);
  const patchMarks = new Int32Array(cells.length);
  const borderMarks = new Int32Array(cells.length);
  const scratch = new Int32Array(cells.length);
  // Bordering cells per key for the island at hand, and the keys met in the order met.
  const keyCounts = new Int32Array(65_536);
  const met: number[] = [];
  let merged = 0;
  let unresolved = 0;
  let skippedGrown = 0;
  for (let n = 0; n < starts.length; n++) {
    if (n > 0 && n % MERGE_STRIDE === 0) yield n / starts.length;
    const start = starts[n];
    const key = grid.cells[start];
    const stamp = n + 1;
    if (cells[start] !== key || frozen.has(key)) continue;
    const size = flood(cells, cols, rows, steps, start, patchMarks, stamp, checked.maxIslandSize, scratch);
    if (size > checked.maxIslandSize) {
      skippedGrown++;
      continue;
    }
    met.length = 0;
    for (let p = 0; p < size; p++) {
      for (let s = 0, count = neighboursOf(scratch[p], cols, rows, steps, around); s < count; s++) {
        const j = around[s];
        if (patchMarks[j] === stamp || borderMarks[j] === stamp) continue;
        borderMarks[j] = stamp;
        const k = cells[j];
        if (k === 0 || k === key || refused.has(k)) continue;
        if (keyCounts[k]++ === 0) met.push(k);
      }
    }
    let best = -1;
    let bestCount = 0;
    for (const k of met) {
      const count = keyCounts[k];
      keyCounts[k] = 0;
      if (best < 0 || count > bestCount || (count === bestCount && prefer(key, k, best))) {
        best = k;
        bestCount = count;
      }
    }
    if (best < 0) {
      unresolved++;
      continue;
    }
    for (let p = 0; p < size; p++) cells[scratch[p]] = best;
    merged++;
  }

  const changes: IslandChange[] = [];
  for (let i = 0; i < cells.length; i++) {
    if (cells[i] !== grid.cells[i]) changes.push({ index: i, from: grid.cells[i], to: cells[i] });
  }
  return {
    changes,
    islandsFound: starts.length,
    islandsMerged: merged,
    cellsChanged: changes.length,
    unresolved,
    skippedGrown,
  };
}

/**
 * Whether bordering key k beats key `than` for an island of key `own` when
 * both border it equally: the colour nearer the island's (CIEDE2000), then
 * the lower palette order, then the lower key. Keys outside the palette are
 * infinitely far. Distances are worked out once per pair of keys.
 */
function tieBreak(palette: readonly IslandPaletteEntry[]): (own: number, k: number, than: number) => boolean {
  const entries = new Map<number, { lab: Lab; order: number }>();
  for (const e of palette) entries.set(e.key, { lab: rgbToLab(e.rgb), order: e.order ?? e.key });
  const distances = new Map<number, number>();
  const distance = (a: number, b: number): number => {
    const pair = a * 65_536 + b;
    let d = distances.get(pair);
    if (d === undefined) {
      const ea = entries.get(a);
      const eb = entries.get(b);
      d = ea && eb ? deltaE2000(ea.lab, eb.lab) : Infinity;
      distances.set(pair, d);
    }
    return d;
  };
  const orderOf = (key: number): number => entries.get(key)?.order ?? key;
  return (own, k, than) => {
    const dk = distance(own, k);
    const dt = distance(own, than);
    if (dk !== dt) return dk < dt;
    const ok = orderOf(k);
    const ot = orderOf(than);
    return ok !== ot ? ok < ot : k < than;
  };
}

/**
 * Recolours every island, in the order found, into the key that borders it
 * most, on a copy of the cells; answers the changes. Islands that earlier
 * merges have grown past the size are left alone. Step-wise.
 */
export function mergeIslands(
  grid: CellGrid,
  palette: readonly IslandPaletteEntry[],
  options: IslandOptions = {},
): Steps<IslandMergeReport> {
  return mergeSteps(grid, palette, options, checkOptions(grid, options));
}

/** `mergeIslands` run to its end. */
export function mergeSmallIslands(
  grid: CellGrid,
  palette: readonly IslandPaletteEntry[],
  options: IslandOptions = {},
): IslandMergeReport {
  return runSteps(mergeIslands(grid, palette, options));
}
