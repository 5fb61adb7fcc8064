// The chart-photo screen's rules without a view: its steps, the working copy
// the key and check steps edit, the cells left to check, and the palette and
// cells a checked read becomes.
import type { Craft } from "../../base/vocabulary";
import type { ChartKeyEntry, ChartRead, GridCount, JoinedChart, Quad, Rgb } from "../../chart-read";
import type { PaletteEntry, PaletteKey, YarnInfo } from "../../document";
import { letterLabel, symbolizePalette } from "../../render";

export type StepId = "pages" | "grid" | "key" | "check";
export type StepState = "on" | "done" | "todo";
export type SourceKind = "photo" | "pdf";

/** The steps a source shows: a PDF starts by choosing its pages. */
export function stepsFor(kind: SourceKind): readonly StepId[] {
  return kind === "pdf" ? ["pages", "grid", "key", "check"] : ["grid", "key", "check"];
}

/** Each step's state while `current` shows: those before it are done. */
export function stepStates(kind: SourceKind, current: StepId): { readonly id: StepId; readonly state: StepState }[] {
  const steps = stepsFor(kind);
  const at = steps.indexOf(current);
  return steps.map((id, i) => ({ id, state: i < at ? "done" : i === at ? "on" : "todo" }));
}

export interface PickedYarn {
  readonly lineId: string;
  readonly shadeId: string;
  readonly name: string;
  readonly rgb: Rgb;
}

export interface KeyRow {
  readonly index: number;
  readonly symbolBitmap: Uint8Array | null;
  readonly color: Rgb | null;
  readonly standInColor: Rgb;
  readonly name: string;
  readonly nameTouched: boolean;
  readonly count: number;
  readonly fromKey: boolean;
  readonly empty: boolean;
  readonly yarn?: PickedYarn;
}

const STAND_INS: readonly (readonly [number, number, number])[] = [
  [178, 58, 48],
  [46, 92, 150],
  [240, 190, 60],
  [40, 110, 70],
  [140, 90, 170],
  [210, 130, 60],
  [90, 150, 150],
  [170, 60, 120],
  [110, 110, 60],
  [60, 60, 160],
];

/** The placeholder colour of a key position. */
export function standInColor(position: number): Rgb {
  const [r, g, b] = STAND_INS[position % STAND_INS.length];
  return { r, g, b };
}

/**
 * One row per key entry, by position, named "Color n" until the user names
 * it. An entry no cell uses (a shade of the rows a print repeats) is empty.
 */
export function keyRowsOf(key: readonly ChartKeyEntry[], colorName: (n: number) => string): KeyRow[] {
  return key.map((entry, index) => ({
    index,
    symbolBitmap: entry.symbolBitmap,
    color: entry.color,
    standInColor: standInColor(index),
    name: entry.label || colorName(index + 1),
    nameTouched: false,
    count: entry.count,
    fromKey: entry.fromKey,
    empty: Boolean(entry.empty) || entry.count === 0,
  }));
}

/** What a row shows: its yarn's colour, else its read colour, else its stand-in. */
export const shownColor = (row: KeyRow): Rgb => row.yarn?.rgb ?? row.color ?? row.standInColor;

/** The key with one row changed. */
export const withRow = (key: readonly KeyRow[], index: number, change: Partial<KeyRow>): KeyRow[] =>
  key.map((row) => (row.index === index ? { ...row, ...change } : row));

/** The key with a row's colour set by hand: a typed colour replaces the row's yarn. */
export function withColor(key: readonly KeyRow[], index: number, color: Rgb): KeyRow[] {
  return key.map((row) => {
    if (row.index !== index) return row;
    const { yarn: _dropped, ...rest } = row;
    return { ...rest, color };
  });
}

export interface WorkingCopy {
  readonly source: { readonly kind: SourceKind; readonly name: string };
  readonly result: ChartRead;
  readonly key: readonly KeyRow[];
  readonly craft: Craft;
  /** Cells the user has checked, by index. */
  readonly checked: ReadonlySet<number>;
}

/** The working copy of a read: its own copy of the cells, which the check step edits. */
export function workingCopyOf(
  source: WorkingCopy["source"],
  read: ChartRead,
  craft: Craft,
  colorName: (n: number) => string,
): WorkingCopy {
  return {
    source,
    result: { ...read, cells: Int16Array.from(read.cells), confidence: Float32Array.from(read.confidence) },
    key: keyRowsOf(read.key, colorName),
    craft,
    checked: new Set(),
  };
}

/** Below this a cell's read is unsure. */
export const UNSURE_BELOW = 0.5;

/** The cells still to check, least sure first. */
export function unsureCells(read: ChartRead, checked: ReadonlySet<number>): number[] {
  const cells: number[] = [];
  for (let i = 0; i < read.confidence.length; i++)
    if (read.confidence[i] < UNSURE_BELOW && !checked.has(i)) cells.push(i);
  return cells.sort((a, b) => read.confidence[a] - read.confidence[b] || a - b);
}

/** Too many unsure cells for the read to be trusted without a full look. */
export const isHardToRead = (unsure: number, cells: number, share: number): boolean =>
  cells > 0 && unsure / cells > share;

/** The working copy with a cell set to a key row and marked checked. */
export function checkCell(copy: WorkingCopy, cell: number, index?: number): WorkingCopy {
  if (index !== undefined) copy.result.cells[cell] = index;
  return { ...copy, checked: new Set(copy.checked).add(cell) };
}

/**
 * What a stepper's press asks the read for: the new count on its side and
 * the other side's count as shown. Null while either count is unknown, so a
 * stepper never sends a grid of no rows or no columns.
 */
export function stepperGrid(
  shown: { readonly cols: number; readonly rows: number } | null,
  side: "cols" | "rows",
  delta: -1 | 1,
): GridCount | null {
  if (!shown || shown.cols < 1 || shown.rows < 1) return null;
  const next = Math.max(1, shown[side] + delta);
  return side === "cols" ? { cols: next, rows: shown.rows } : { cols: shown.cols, rows: next };
}

/**
 * A joined chart as a read: symbols when some entry has a bitmap and no
 * colour; the grid and mesh in cell units (mesh point (r, c) at (c, r)).
 */
export function readOfJoined(joined: JoinedChart): ChartRead {
  const { cols, rows } = joined;
  const mesh = new Float32Array((rows + 1) * (cols + 1) * 2);
  for (let r = 0; r <= rows; r++)
    for (let c = 0; c <= cols; c++) {
      const at = (r * (cols + 1) + c) * 2;
      mesh[at] = c;
      mesh[at + 1] = r;
    }
  const corners: Quad = [
    { x: 0, y: 0 },
    { x: cols, y: 0 },
    { x: cols, y: rows },
    { x: 0, y: rows },
  ];
  return {
    mode: joined.key.some((e) => e.symbolBitmap && !e.color) ? "symbol" : "color",
    grid: { cols, rows, corners, mesh, sizeConfidence: 1 },
    key: joined.key,
    cells: Int16Array.from(joined.cells),
    confidence: Float32Array.from(joined.confidence),
    pageQuad: corners,
    pageFound: false,
    keyFound: joined.key.some((e) => e.fromKey),
    timings: { page: 0, grid: 0, cells: 0, key: 0, match: 0 },
  };
}

/**
 * The chart's palette and cells: one entry per key row that is not empty, in
 * order, lettered A, B, … Z, AA, …; a cell of an empty row, or of an index
 * without a row, is left blank (0). Symbols are given as a new chart's are.
 */
export function chartOf(copy: WorkingCopy): { palette: PaletteEntry[]; cells: Uint16Array } {
  const keyOf = new Map<number, number>();
  const palette: PaletteEntry[] = [];
  for (const row of copy.key) {
    if (row.empty) continue;
    const n = palette.length;
    keyOf.set(row.index, n + 1);
    const yarn: YarnInfo | undefined = row.yarn && {
      brand: "",
      colorName: row.yarn.name,
      colorCode: row.yarn.shadeId,
      lineId: row.yarn.lineId,
    };
    palette.push({
      key: (n + 1) as PaletteKey,
      name: row.name,
      abbrev: letterLabel(n),
      rgb: shownColor(row),
      symbolId: "",
      order: n,
      nameAuto: !row.nameTouched && !row.yarn,
      ...(yarn ? { yarn } : {}),
    });
  }
  const cells = Uint16Array.from(copy.result.cells, (index) => keyOf.get(index) ?? 0);
  return { palette: symbolizePalette(palette, cells), cells };
}
