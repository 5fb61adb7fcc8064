// The charts of one piece printed for several sizes: no chart for a piece
// of one colour, a short sample strip for a band of stripes, else the sizes
// nested into as few charts as their colours allow, each size's outline a
// size line. Pure: the charts given are never changed, and every merged
// chart is read back size by size before it is returned.
import {
  chartNumbering,
  ChartLimits,
  NoStitchMask,
  paletteKey,
  readNoStitch,
  writeNoStitch,
  type PaletteEntry,
  type Pattern,
} from "../../document";
import { colorLabels, enWording, normalizeInstructionFormat, type InstructionResult } from "../../instructions";
import { materialIdentity } from "../garment/materials";
import { stripeBand } from "./multi-size-rows";

/** Where a size's artwork was placed in its chart, in cells. */
export interface SizePlacement {
  readonly targetX: number;
  readonly targetY: number;
  readonly width: number;
  readonly height: number;
}

/** One size of a piece: its chart, its label and, for placed artwork, where it sits. Lists run smallest first. */
export interface SizedChart {
  readonly pattern: Pattern;
  readonly label: string;
  readonly placement?: SizePlacement;
}

/** A run of worked cells of one storage row, columns `lo` to `hi` inclusive. */
export interface SizeSpan {
  readonly row: number;
  readonly lo: number;
  readonly hi: number;
}

/** A size's outline on a merged chart: its own runs and where its chart starts. */
export interface SizeLine {
  readonly label: string;
  readonly spans: readonly SizeSpan[];
  readonly offsetX: number;
  readonly offsetY: number;
}

/** Sizes nested into one chart, with the largest size's artwork rectangle. */
export interface CombinedSizeChart {
  readonly pattern: Pattern;
  readonly lines: readonly SizeLine[];
  readonly graphic?: { readonly x: number; readonly y: number; readonly width: number; readonly height: number };
}

export type SizeChartKind = "plain" | "strip" | "design";

const EMPTY = "empty";
const STRIP_ROWS = 10;

/**
 * A chart's cells and no-stitch marks, read without touching the chart:
 * reading a stored record for the first time moves the colours under its
 * marks, so a stored one is read from a copy.
 */
function workedCells(pattern: Pattern): { cells: Uint16Array; mask: Uint8Array | null } {
  const copy = { ...pattern, cells: pattern.cells.slice(), extensions: { ...pattern.extensions } };
  const marks = readNoStitch(copy);
  return { cells: copy.cells, mask: marks && marks.count > 0 ? marks.mask : null };
}

/** The material identity of every palette key, "empty" for 0. */
function identities(pattern: Pattern): Map<number, string> {
  const out = new Map<number, string>([[0, EMPTY]]);
  for (const entry of pattern.palette) if (entry.key !== 0) out.set(entry.key, materialIdentity(entry));
  return out;
}

function identityOf(ids: ReadonlyMap<number, string>, key: number): string {
  const id = ids.get(key);
  if (id === undefined) throw new Error("chart colour has no palette entry");
  return id;
}

/** A chart read once: per cell the index of its material identity in a shared list, −1 where not worked. */
interface ReadChart {
  readonly cols: number;
  readonly rows: number;
  readonly ids: Int32Array;
}

function readChart(pattern: Pattern, numbers: Map<string, number>): ReadChart {
  const { cells, mask } = workedCells(pattern);
  const byKey = identities(pattern);
  // The number of each key's material, looked up by key; −2 until a cell uses the key.
  const keyNumbers = new Int32Array(65536).fill(-2);
  const ids = new Int32Array(cells.length);
  for (let i = 0; i < cells.length; i++) {
    if (mask && mask[i] !== 0) {
      ids[i] = -1;
      continue;
    }
    const key = cells[i];
    if (keyNumbers[key] === -2) {
      const id = identityOf(byKey, key);
      if (!numbers.has(id)) numbers.set(id, numbers.size);
      keyNumbers[key] = numbers.get(id)!;
    }
    ids[i] = keyNumbers[key];
  }
  return { cols: pattern.grid.cols, rows: pattern.grid.rows, ids };
}

/**
 * "plain" when every size's worked cells hold one key at most (0 counts),
 * "strip" when every size is a band of stripes of more than 10 rows without
 * no-stitch cells, else "design".
 */
export function sizeChartKind(sizes: readonly { pattern: Pattern; result: InstructionResult }[]): SizeChartKind {
  const plain = sizes.every(({ pattern }) => {
    const { cells, mask } = workedCells(pattern);
    const keys = new Set<number>();
    for (let i = 0; i < cells.length && keys.size < 2; i++) if (!mask || mask[i] === 0) keys.add(cells[i]);
    return keys.size <= 1;
  });
  if (plain) return "plain";
  const striped = sizes.every(({ pattern, result }) => {
    if (pattern.grid.rows <= STRIP_ROWS || workedCells(pattern).mask) return false;
    const wording = enWording();
    const format = normalizeInstructionFormat(pattern.instructions.format, wording).format;
    return stripeBand(result, colorLabels(result, format.colorLabel, wording)) !== undefined;
  });
  return striped ? "strip" : "design";
}

/** The first rows worked (the last storage rows when rows count from the bottom), at most 10, all columns. */
export function sampleStrip(chart: Pattern): Pattern {
  const { cols, rows } = chart.grid;
  const keep = Math.min(STRIP_ROWS, rows);
  const from = chartNumbering(chart).rows === "bottomUp" ? rows - keep : 0;
  return {
    ...chart,
    grid: { ...chart.grid, rows: keep },
    cells: chart.cells.slice(from * cols, (from + keep) * cols),
    extensions: { ...chart.extensions },
  };
}

/** The colours of a strip's rows with its reading directions and start corner; throws unless every row repeats row 0. */
export function stripSignature(chart: Pattern): string {
  const { cells, mask } = workedCells(chart);
  if (mask) throw new Error("sample strip contains unworked cells");
  const ids = identities(chart);
  const { cols, rows } = chart.grid;
  const first = Array.from(cells.subarray(0, cols), (key) => identityOf(ids, key));
  for (let r = 1; r < rows; r++)
    for (let c = 0; c < cols; c++)
      if (identityOf(ids, cells[r * cols + c]) !== first[c])
        throw new Error("sample strip colour round-trip failed: rows do not repeat");
  return JSON.stringify([first, chartNumbering(chart), chart.instructions.startCorner]);
}

/** One sample strip per colour sequence, labelled with every size that has it; each sample read back first. */
export function groupSampleStrips(sizes: readonly SizedChart[]): { pattern: Pattern; labels: string[] }[] {
  const groups = new Map<string, { pattern: Pattern; labels: string[] }>();
  for (const size of sizes) {
    const signature = stripSignature(size.pattern);
    const group = groups.get(signature);
    if (group) {
      group.labels.push(size.label);
      continue;
    }
    const sample = sampleStrip(size.pattern);
    if (stripSignature(sample) !== signature)
      throw new Error(`sample strip colour round-trip failed for ${size.label}`);
    groups.set(signature, { pattern: sample, labels: [size.label] });
  }
  return [...groups.values()];
}

/** The runs of worked cells, row by row, left to right; no-stitch cells end a run. */
export function sizeSpans(chart: Pattern): SizeSpan[] {
  const { mask } = workedCells(chart);
  const { cols, rows } = chart.grid;
  const spans: SizeSpan[] = [];
  for (let r = 0; r < rows; r++) {
    let start = -1;
    for (let c = 0; c <= cols; c++) {
      const worked = c < cols && (!mask || mask[r * cols + c] === 0);
      if (worked && start < 0) start = c;
      else if (!worked && start >= 0) {
        spans.push({ row: r, lo: start, hi: c - 1 });
        start = -1;
      }
    }
  }
  return spans;
}

/** Where each size's chart starts relative to the largest: on the artwork when both are placed, else centred across and bottom-aligned. */
export function placeSizes(sizes: readonly SizedChart[]): { size: SizedChart; x: number; y: number }[] {
  if (sizes.length === 0) throw new Error("combined chart needs a size");
  const largest = sizes[sizes.length - 1];
  const R = largest.pattern.grid;
  return sizes.map((size) => {
    const own = size.pattern.grid;
    const [a, b] = [largest.placement, size.placement];
    if (a && b) return { size, x: a.targetX - b.targetX, y: a.targetY - b.targetY };
    return { size, x: Math.floor((R.cols - own.cols) / 2), y: R.rows - own.rows };
  });
}

interface Placed {
  readonly size: SizedChart;
  readonly x: number;
  readonly y: number;
}

/** Two placed sizes conflict where both work a cell in different materials; the first such cell settles it. */
function conflicts(a: Placed & { read: ReadChart }, b: Placed & { read: ReadChart }): boolean {
  const left = Math.max(a.x, b.x);
  const top = Math.max(a.y, b.y);
  const right = Math.min(a.x + a.read.cols, b.x + b.read.cols);
  const bottom = Math.min(a.y + a.read.rows, b.y + b.read.rows);
  const [ida, idb] = [a.read.ids, b.read.ids];
  for (let y = top; y < bottom; y++) {
    const rowA = (y - a.y) * a.read.cols - a.x;
    const rowB = (y - b.y) * b.read.cols - b.x;
    for (let x = left; x < right; x++) {
      const ia = ida[rowA + x];
      const ib = idb[rowB + x];
      if (ia !== ib && ia >= 0 && ib >= 0) return true;
    }
  }
  return false;
}

/**
 * The fewest groups of pairwise agreeing sizes: depth first, each size in
 * every open group it agrees with before a new group, every branch cut as
 * soon as it has as many groups as the best split found.
 */
function fewestGroups(count: number, clash: (a: number, b: number) => boolean): number[][] {
  let best: number[][] = Array.from({ length: count }, (_, i) => [i]);
  const groups: number[][] = [];
  const visit = (i: number): void => {
    if (i === count) {
      best = groups.map((g) => [...g]);
      return;
    }
    for (const group of groups) {
      if (group.some((j) => clash(i, j))) continue;
      group.push(i);
      visit(i + 1);
      group.pop();
    }
    if (groups.length + 1 < best.length) {
      groups.push([i]);
      visit(i + 1);
      groups.pop();
    }
  };
  visit(0);
  return best;
}

/** A palette mapped from the largest size down: each material keeps its key when free, else the smallest free one. */
function mergedPalette(group: readonly Placed[]): { palette: PaletteEntry[]; keyOf: Map<string, number> } {
  const keyOf = new Map<string, number>([[EMPTY, 0]]);
  const used = new Set<number>([0]);
  const palette: PaletteEntry[] = [];
  let free = 1;
  for (const { size } of [...group].reverse()) {
    for (const entry of size.pattern.palette) {
      if (entry.key === 0) continue;
      const id = materialIdentity(entry);
      if (keyOf.has(id)) continue;
      let key: number = entry.key;
      if (used.has(key)) {
        while (used.has(free)) free++;
        key = free;
      }
      if (key > 65535 || palette.length >= ChartLimits.maxPaletteEntries)
        throw new Error("combined chart palette is full");
      used.add(key);
      keyOf.set(id, key);
      palette.push({ ...entry, key: paletteKey(key) });
    }
  }
  return { palette, keyOf };
}

/** One group merged into a new chart spanning its placed sizes, with a line per size and the read-back check. */
function mergeGroup(group: readonly Placed[]): CombinedSizeChart {
  const left = Math.min(...group.map((p) => p.x));
  const top = Math.min(...group.map((p) => p.y));
  const cols = Math.max(...group.map((p) => p.x + p.size.pattern.grid.cols)) - left;
  const rows = Math.max(...group.map((p) => p.y + p.size.pattern.grid.rows)) - top;
  if (cols > ChartLimits.maxCols || rows > ChartLimits.maxRows)
    throw new RangeError(`combined chart is larger than ${ChartLimits.maxCols} × ${ChartLimits.maxRows}`);
  const largest = group[group.length - 1];
  const { palette, keyOf } = mergedPalette(group);
  const cells = new Uint16Array(cols * rows);
  const mask = new Uint8Array(cols * rows).fill(1);
  for (const placed of group) {
    const { cells: own, mask: ownMask } = workedCells(placed.size.pattern);
    const ids = identities(placed.size.pattern);
    const { cols: w, rows: h } = placed.size.pattern.grid;
    for (let r = 0; r < h; r++)
      for (let c = 0; c < w; c++) {
        const i = r * w + c;
        if (ownMask && ownMask[i] !== 0) continue;
        const key = keyOf.get(identityOf(ids, own[i]))!;
        const at = (placed.y - top + r) * cols + placed.x - left + c;
        if (mask[at] === 0 && cells[at] !== key)
          throw new Error("combined chart has conflicting colours; split sizes first");
        cells[at] = key;
        mask[at] = 0;
      }
  }
  const base = largest.size.pattern;
  const pattern: Pattern = {
    ...base,
    meta: { ...base.meta },
    grid: { ...base.grid, cols, rows },
    palette,
    cells,
    instructions: { ...base.instructions },
    extensions: { ...base.extensions },
  };
  writeNoStitch(pattern, new NoStitchMask(cols, rows, mask));
  const lines = group.map(
    (p): SizeLine => ({
      label: p.size.label,
      spans: sizeSpans(p.size.pattern),
      offsetX: p.x - left,
      offsetY: p.y - top,
    }),
  );
  const placement = largest.size.placement;
  const combined: CombinedSizeChart = placement
    ? {
        pattern,
        lines,
        graphic: {
          x: placement.targetX + largest.x - left,
          y: placement.targetY + largest.y - top,
          width: placement.width,
          height: placement.height,
        },
      }
    : { pattern, lines };
  readBack(combined, group);
  return combined;
}

/** Every worked cell of every size, through its line's offsets, is worked in the merged chart in the same material. */
function readBack(combined: CombinedSizeChart, group: readonly Placed[]): void {
  if (combined.lines.length !== group.length) throw new Error("combined chart colour round-trip: missing size");
  const merged = workedCells(combined.pattern);
  const mergedIds = identities(combined.pattern);
  const { cols, rows } = combined.pattern.grid;
  group.forEach((placed, n) => {
    const line = combined.lines[n];
    const { label } = placed.size;
    if (line.label !== label) throw new Error("combined chart colour round-trip: wrong size");
    const own = workedCells(placed.size.pattern);
    const ids = identities(placed.size.pattern);
    const w = placed.size.pattern.grid.cols;
    for (const { row, lo, hi } of line.spans)
      for (let c = lo; c <= hi; c++) {
        const r = row + line.offsetY;
        const x = c + line.offsetX;
        const at = r * cols + x;
        const inside = r >= 0 && r < rows && x >= 0 && x < cols;
        if (
          !inside ||
          (merged.mask && merged.mask[at] !== 0) ||
          mergedIds.get(merged.cells[at]) !== identityOf(ids, own.cells[row * w + c])
        )
          throw new Error(`combined chart colour round-trip failed for ${label} at ${row},${c}`);
      }
  });
}

/** For every pair of sizes, placed, whether they work some cell in different materials (each pair compared once). */
export function sizeConflicts(sizes: readonly SizedChart[]): boolean[][] {
  const numbers = new Map<string, number>();
  const placed = placeSizes(sizes).map((p) => ({ ...p, read: readChart(p.size.pattern, numbers) }));
  const clash = placed.map(() => placed.map(() => false));
  for (let a = 0; a < placed.length; a++)
    for (let b = a + 1; b < placed.length; b++) clash[a][b] = clash[b][a] = conflicts(placed[a], placed[b]);
  return clash;
}

/** The sizes nested into as few merged charts as their colours allow, in the order the groups were opened. */
export function combineSizeCharts(sizes: readonly SizedChart[]): CombinedSizeChart[] {
  const clash = sizeConflicts(sizes);
  const placed = placeSizes(sizes);
  return fewestGroups(placed.length, (a, b) => clash[a][b]).map((group) => mergeGroup(group.map((i) => placed[i])));
}
