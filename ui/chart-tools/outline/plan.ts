/**
 * Auto-outline plans: the band around a shape in one colour (only empty
 * cells change when it lies outside; the rest is reported as blocked), or a
 * line wherever two colours meet, on the bigger colour's side.
 */
import type { GridOffset } from "../../base/vocabulary";
import type { CellChange } from "../../document";
import {
  checkGridSize,
  checkMaskLength,
  checkWidth,
  forNeighbours,
  outlineBand,
  spreadBand,
  type OutlineCorners,
  type OutlineSide,
} from "./band";

export interface OutlineGrid {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
}

/** A cell the outline recolours. */
export type OutlineChange = CellChange;

export interface BlockedPlace {
  readonly cells: number;
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
}

export interface OutlinePlan {
  readonly changes: readonly OutlineChange[];
  readonly bandCells: number;
  readonly shapeCells: number;
  /** Band cells that could not change, in 8-connected groups: most cells first, then top row, then left column. */
  readonly blocked: readonly BlockedPlace[];
  /** Part of an outside band would lie beyond the chart. */
  readonly offChart: boolean;
  /** Shape cells next to the band already have the outline colour. */
  readonly touchesSameColor: boolean;
}

const count = (mask: Uint8Array) => mask.reduce((n, v) => n + (v ? 1 : 0), 0);

function checkKey(key: number): void {
  if (!Number.isInteger(key) || key < 1) throw new RangeError("outline colour must be a palette key, not EMPTY.");
}

/** 1 for each cell (inside the selection, when given) that is neither 0 nor the background. */
export function designMask(
  grid: OutlineGrid,
  options: { readonly selection?: Uint8Array | undefined; readonly backgroundKey?: number | undefined } = {},
): Uint8Array {
  if (options.selection) checkMaskLength("selection", options.selection, grid.cols, grid.rows);
  return Uint8Array.from(grid.cells, (k, i) =>
    k !== 0 && k !== options.backgroundKey && (!options.selection || options.selection[i]) ? 1 : 0,
  );
}

/** Labels connected cells (the "all" neighbourhood) that `member` accepts and `same` keeps together. */
function areasOf(
  cols: number,
  rows: number,
  offset: GridOffset | undefined,
  member: (i: number) => boolean,
  same: (a: number, b: number) => boolean = () => true,
): { labels: Int32Array; areas: number[][] } {
  const labels = new Int32Array(cols * rows).fill(-1);
  const areas: number[][] = [];
  for (let start = 0; start < labels.length; start++) {
    if (labels[start] !== -1 || !member(start)) continue;
    const area = [start];
    labels[start] = areas.length;
    for (let k = 0; k < area.length; k++) {
      const i = area[k]!;
      forNeighbours(i, cols, rows, "all", offset, (j) => {
        if (labels[j] === -1 && member(j) && same(i, j)) {
          labels[j] = areas.length;
          area.push(j);
        }
      });
    }
    areas.push(area);
  }
  return { labels, areas };
}

/** The shape without its parts that touch the chart's edge. */
export function dropEdgeShapes(shape: Uint8Array, cols: number, rows: number, offset?: GridOffset): Uint8Array {
  const out = shape.slice();
  const { areas } = areasOf(cols, rows, offset, (i) => shape[i] === 1);
  for (const area of areas) {
    const onEdge = area.some((i) => {
      const c = i % cols;
      const r = (i - c) / cols;
      return c === 0 || r === 0 || c === cols - 1 || r === rows - 1;
    });
    if (onEdge) for (const i of area) out[i] = 0;
  }
  return out;
}

/** The key (0 included) of the largest connected area of one key; equal sizes: the lower key. */
export function dominantColour(
  grid: OutlineGrid,
  options: { readonly connectivity?: 4 | 8; readonly offset?: GridOffset } = {},
): number | undefined {
  const { cols, rows, cells } = grid;
  let best: [number, number] | undefined;
  const seen = new Uint8Array(cells.length);
  const mode = options.connectivity === 4 ? "edge" : "all";
  for (let start = 0; start < cells.length; start++) {
    if (seen[start]) continue;
    const key = cells[start]!;
    const area = [start];
    seen[start] = 1;
    for (let k = 0; k < area.length; k++) {
      forNeighbours(area[k]!, cols, rows, mode, options.offset, (j) => {
        if (!seen[j] && cells[j] === key) {
          seen[j] = 1;
          area.push(j);
        }
      });
    }
    if (!best || area.length > best[1] || (area.length === best[1] && key < best[0])) best = [key, area.length];
  }
  return best?.[0];
}

function groupBlocked(blocked: Uint8Array, cols: number, rows: number): BlockedPlace[] {
  const { areas } = areasOf(cols, rows, undefined, (i) => blocked[i] === 1);
  return areas
    .map((area) => {
      const cs = area.map((i) => i % cols);
      const rs = area.map((i) => Math.floor(i / cols));
      const col = Math.min(...cs);
      const row = Math.min(...rs);
      return { cells: area.length, col, row, cols: Math.max(...cs) - col + 1, rows: Math.max(...rs) - row + 1 };
    })
    .sort((a, b) => b.cells - a.cells || a.row - b.row || a.col - b.col);
}

export interface PlanOutlineInput {
  readonly grid: OutlineGrid;
  readonly shape: Uint8Array;
  readonly key: number;
  readonly width: number;
  readonly widthRows?: number | undefined;
  readonly side: OutlineSide;
  readonly corners: OutlineCorners;
  readonly offset?: GridOffset | undefined;
  readonly backgroundKey?: number | undefined;
  /** 1 = this cell must not change. */
  readonly locked?: Uint8Array | undefined;
  readonly lockedKeys?: ReadonlySet<number> | undefined;
}

export function planOutline(input: PlanOutlineInput): OutlinePlan {
  const { grid, shape, key, side } = input;
  const { cols, rows, cells } = grid;
  checkKey(key);
  checkGridSize(cols, rows);
  checkMaskLength("shape", shape, cols, rows);
  if (input.locked) checkMaskLength("locked", input.locked, cols, rows);
  const band = outlineBand(shape, cols, rows, {
    width: input.width,
    widthRows: input.widthRows,
    side,
    corners: input.corners,
    offset: input.offset,
  });
  const blocked = new Uint8Array(cells.length);
  const changes: OutlineChange[] = [];
  let touchesSameColor = false;
  for (let i = 0; i < cells.length; i++) {
    if (!band[i]) continue;
    const k = cells[i]!;
    const empty = k === 0 || k === input.backgroundKey;
    if (input.locked?.[i] || input.lockedKeys?.has(k) || (side === "outside" && !empty)) {
      if (side === "outside") blocked[i] = 1;
      continue;
    }
    if (k !== key) changes.push({ index: i, from: k, to: key });
    if (!touchesSameColor)
      forNeighbours(
        i,
        cols,
        rows,
        "all",
        input.offset,
        (j) => (touchesSameColor ||= shape[j] === 1 && !band[j] && cells[j] === key),
      );
  }
  const widthRows = input.widthRows ?? input.width;
  const offChart =
    side === "outside" &&
    shape.some((s, i) => {
      if (!s) return false;
      const c = i % cols;
      const r = (i - c) / cols;
      return r < widthRows || r >= rows - widthRows || c < input.width || c >= cols - input.width;
    });
  return {
    changes,
    bandCells: count(band),
    shapeCells: count(shape),
    blocked: groupBlocked(blocked, cols, rows),
    offChart,
    touchesSameColor,
  };
}

export interface PlanShapesInput {
  readonly grid: OutlineGrid;
  readonly key: number;
  readonly width: number;
  readonly corners: OutlineCorners;
  readonly offset?: GridOffset | undefined;
  readonly minArea: number;
}

/** A line wherever two colours meet, drawn inside the bigger area (equal sizes: the lower key's). */
export function planShapesOutline(input: PlanShapesInput): OutlinePlan {
  const { grid, key, width } = input;
  const { cols, rows, cells } = grid;
  checkKey(key);
  checkWidth("width", width);
  const minArea = Math.max(1, Math.trunc(input.minArea));
  const { labels, areas } = areasOf(
    cols,
    rows,
    input.offset,
    () => true,
    (a, b) => cells[a] === cells[b],
  );
  const counted = areas.map((a) => a.length >= minArea);
  const outranks = (a: number, b: number) =>
    areas[a]!.length > areas[b]!.length ||
    (areas[a]!.length === areas[b]!.length && cells[areas[a]![0]!]! < cells[areas[b]![0]!]!);
  const mode = input.corners === "square" ? "all" : "edge";
  const distance = spreadBand(
    cols,
    rows,
    width,
    mode,
    input.offset,
    (i) => {
      const own = labels[i]!;
      if (!counted[own]) return false;
      let starts = false;
      forNeighbours(
        i,
        cols,
        rows,
        "all",
        input.offset,
        (j) => (starts ||= labels[j] !== own && counted[labels[j]!]! && outranks(own, labels[j]!)),
      );
      return starts;
    },
    (from, to) => labels[to] === labels[from],
  );
  const changes: OutlineChange[] = [];
  let bandCells = 0;
  distance.forEach((d, i) => {
    if (!d) return;
    bandCells++;
    if (cells[i] !== key) changes.push({ index: i, from: cells[i]!, to: key });
  });
  const shapeCells = areas.reduce((n, a, l) => n + (counted[l] ? a.length : 0), 0);
  return { changes, bandCells, shapeCells, blocked: [], offChart: false, touchesSameColor: false };
}
