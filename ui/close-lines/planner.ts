/**
 * Close lines: repairs a broken outline. Line ends that face each other a
 * cell or two apart are bridged, corner-only steps become edge joins (not in
 * corner-to-corner crafts, where corners join tiles), and on request dark
 * line-like colours touching the outline join it. Letter holes and dots stay.
 */
import { deltaE2000, rgbToLab } from "../document";
import { labelAreas, NEIGHBOURS8 } from "./areas";
import { enclosedGapCells, findOutlineColour, isEdgeCell } from "./outline";
import type { CloseLinesChange, CloseLinesPaletteEntry, CloseLinesReport } from "./types";

/** Whether a diagonal-only step is a break to fill or a join to keep. */
export type DiagonalRule = "connect" | "corner";

export interface CloseLinesPlanInput {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly palette: readonly CloseLinesPaletteEntry[];
  /** 0 = find it. */
  readonly outlineKey: number;
  readonly mergeDarks: boolean;
  readonly diagonal: DiagonalRule;
  /** Bridge gaps between facing line ends (default on). */
  readonly closeGaps?: boolean;
  /** Longest gap bridged: ends up to reach + 1 cells apart. */
  readonly reach?: number;
  readonly mask?: Uint8Array | undefined;
  readonly frozen?: Uint8Array | undefined;
  /** The outline's enclosed gaps in `cells` (`enclosedGapCells`), when the caller has worked them out already. */
  readonly enclosed?: Uint8Array | undefined;
}

/** The planned cells and the report's figures, with the confidence unrounded. */
export interface CloseLinesPlan extends Omit<CloseLinesReport, "ambiguous"> {
  readonly cells: Uint16Array;
  readonly changes: readonly CloseLinesChange[];
}

/** Dark colours this close to the outline (CIEDE2000) may join it. */
const MERGE_DELTA_E = 24;

interface LineEnd {
  readonly index: number;
  readonly col: number;
  readonly row: number;
  readonly dx: number;
  readonly dy: number;
  readonly line: number;
}

class Board {
  readonly cells: Uint16Array;
  private readonly mayChangeMask: Uint8Array;

  constructor(
    readonly input: CloseLinesPlanInput,
    readonly key: number,
  ) {
    this.cells = input.cells.slice();
    const { frozen, mask } = input;
    const mayChange = (this.mayChangeMask = new Uint8Array(this.cells.length));
    const guarded = input.enclosed ?? enclosedGapCells(input.cells, input.cols, input.rows, key);
    for (let i = 0; i < mayChange.length; i++) mayChange[i] = guarded[i] || frozen?.[i] || (mask && !mask[i]) ? 0 : 1;
  }

  mayChange(i: number): boolean {
    return this.mayChangeMask[i] === 1;
  }

  isLine(i: number): boolean {
    return this.cells[i] === this.key;
  }

  at(col: number, row: number): number {
    const { cols, rows } = this.input;
    return col < 0 || row < 0 || col >= cols || row >= rows ? -1 : row * cols + col;
  }

  /** How many 8-neighbours are outline cells, counting no further than `stop`. */
  lineNeighbourCount(i: number, stop = 8): number {
    const { cols } = this.input;
    const col = i % cols;
    const row = (i - col) / cols;
    let count = 0;
    for (let d = 0; d < NEIGHBOURS8.length && count < stop; d++) {
      const j = this.at(col + NEIGHBOURS8[d]![0], row + NEIGHBOURS8[d]![1]);
      if (j >= 0 && this.isLine(j)) count++;
    }
    return count;
  }

  lineNeighbours(i: number): number[] {
    const { cols } = this.input;
    const col = i % cols;
    const row = (i - col) / cols;
    return NEIGHBOURS8.map(([dc, dr]) => this.at(col + dc, row + dr)).filter((j) => j >= 0 && this.isLine(j));
  }
}

function mergeDarks(board: Board, palette: readonly CloseLinesPaletteEntry[]): number {
  const { cols, rows } = board.input;
  const cells = board.cells;
  const outline = palette.find((e) => e.key === board.key)!;
  const outlineLab = rgbToLab(outline.rgb);
  // The cells of every colour that may join, gathered in one pass (a merge changes only the merged colour's cells).
  const before = new Int32Array(65536);
  for (let i = 0; i < cells.length; i++) before[cells[i]!]++;
  const joining = palette.filter(
    (entry) =>
      entry.key !== board.key &&
      (before[entry.key] ?? 0) >= 3 &&
      deltaE2000(rgbToLab(entry.rgb), outlineLab) <= MERGE_DELTA_E,
  );
  const cellsOf: number[][] = [];
  for (const entry of joining) cellsOf[entry.key] = [];
  for (let i = 0; i < cells.length; i++) cellsOf[cells[i]!]?.push(i);
  let merged = 0;
  for (const entry of joining) {
    const own = cellsOf[entry.key]!;
    if (own.length === 0) continue;
    const edges = own.filter((i) => isEdgeCell(cells, cols, rows, i)).length;
    if (edges < 0.6 * own.length) continue;
    const solid = own.some((i) => {
      const c = i % cols;
      const r = (i - c) / cols;
      return c > 0 && r > 0 && c < cols - 1 && r < rows - 1 && !isEdgeCell(cells, cols, rows, i);
    });
    if (solid) continue;
    const touching = own.filter((i) => board.lineNeighbourCount(i, 1) > 0).length;
    if (touching < 0.4 * own.length) continue;
    for (const i of own) {
      if (!board.mayChange(i)) continue;
      cells[i] = board.key;
      merged++;
    }
  }
  return merged;
}

/** The outline's 8-connected lines: each cell's line and each line's cells. */
type Lines = ReturnType<typeof labelAreas>;

/** 8-connected groups of at most 4 outline cells that fit in 2 × 2 cells. */
function findDots(board: Board, { areas }: Lines): Uint8Array {
  const { cols } = board.input;
  const dots = new Uint8Array(board.cells.length);
  for (const area of areas) {
    if (area.length > 4) continue;
    const colsOf = area.map((i) => i % cols);
    const rowsOf = area.map((i) => Math.floor(i / cols));
    if (Math.max(...colsOf) - Math.min(...colsOf) > 1 || Math.max(...rowsOf) - Math.min(...rowsOf) > 1) continue;
    for (const i of area) dots[i] = 1;
  }
  return dots;
}

function findLineEnds(
  board: Board,
  dots: Uint8Array,
  { labels, areas }: Lines,
): { ends: LineEnd[]; lineSize: number[] } {
  const { cols } = board.input;
  const ends: LineEnd[] = [];
  for (let i = 0; i < board.cells.length; i++) {
    if (!board.isLine(i) || dots[i] || board.lineNeighbourCount(i, 2) !== 1) continue;
    let previous = -1;
    let current = i;
    let steps = 0;
    while (steps < 3) {
      const next = board.lineNeighbours(current).find((j) => j !== previous);
      if (next === undefined) break;
      previous = current;
      current = next;
      steps++;
    }
    if (steps < 2) continue;
    const col = i % cols;
    const row = (i - col) / cols;
    const dx = col - (current % cols);
    const dy = row - Math.floor(current / cols);
    const length = Math.hypot(dx, dy);
    if (length === 0) continue;
    ends.push({ index: i, col, row, dx: dx / length, dy: dy / length, line: labels[i]! });
  }
  return { ends, lineSize: areas.map((a) => a.length) };
}

/** The cells of the straight line between two cells, both ends left out. */
function bresenhamBetween(c0: number, r0: number, c1: number, r1: number): [number, number][] {
  const out: [number, number][] = [];
  const dc = Math.abs(c1 - c0);
  const dr = -Math.abs(r1 - r0);
  const sc = c0 < c1 ? 1 : -1;
  const sr = r0 < r1 ? 1 : -1;
  let err = dc + dr;
  let c = c0;
  let r = r0;
  for (;;) {
    if (c === c1 && r === r1) break;
    const e2 = 2 * err;
    if (e2 >= dr) {
      err += dr;
      c += sc;
    }
    if (e2 <= dc) {
      err += dc;
      r += sr;
    }
    if (c === c1 && r === r1) break;
    out.push([c, r]);
  }
  return out;
}

const facing = (from: LineEnd, to: LineEnd): boolean => {
  const vx = to.col - from.col;
  const vy = to.row - from.row;
  return (from.dx * vx + from.dy * vy) / Math.hypot(vx, vy) >= 0.7;
};

function bridgeGaps(board: Board, dots: Uint8Array, lines: Lines, reach: number): { bridged: number; cells: number } {
  const { ends, lineSize } = findLineEnds(board, dots, lines);
  const partner = ends.map((end) => {
    let best = -1;
    let bestDistance = Infinity;
    ends.forEach((other, k) => {
      if (other === end) return;
      const apart = Math.max(Math.abs(other.col - end.col), Math.abs(other.row - end.row));
      if (apart < 2 || apart > reach + 1) return;
      if (other.line === end.line && lineSize[end.line]! < 12) return;
      if (!facing(end, other) || !facing(other, end)) return;
      const distance = Math.hypot(other.col - end.col, other.row - end.row);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = k;
      }
    });
    return best;
  });
  let bridged = 0;
  let filled = 0;
  partner.forEach((k, e) => {
    if (k <= e || partner[k] !== e) return;
    const a = ends[e]!;
    const b = ends[k]!;
    const path = bresenhamBetween(a.col, a.row, b.col, b.row).map(([c, r]) => board.at(c, r));
    if (path.length === 0 || path.some((i) => board.isLine(i) || !board.mayChange(i) || dots[i])) return;
    for (const i of path) board.cells[i] = board.key;
    bridged++;
    filled += path.length;
  });
  return { bridged, cells: filled };
}

/** How many 4-neighbours share the cell's colour; an empty cell always gives way last. */
function connectedness(board: Board, i: number): number {
  const key = board.cells[i]!;
  if (key === 0) return 100;
  const { cols } = board.input;
  const col = i % cols;
  const row = (i - col) / cols;
  return [board.at(col - 1, row), board.at(col + 1, row), board.at(col, row - 1), board.at(col, row + 1)].filter(
    (j) => j >= 0 && board.cells[j] === key,
  ).length;
}

function closeCorners(board: Board, dots: Uint8Array): number {
  const { cols } = board.input;
  let closed = 0;
  for (let round = 0; round < 4; round++) {
    let changed = false;
    for (let i = 0; i < board.cells.length; i++) {
      if (!board.isLine(i) || dots[i]) continue;
      const col = i % cols;
      const row = (i - col) / cols;
      for (let side = 1; side >= -1; side -= 2) {
        const diagonal = board.at(col + side, row + 1);
        const beside = board.at(col + side, row);
        const below = board.at(col, row + 1);
        if (diagonal < 0 || !board.isLine(diagonal) || board.isLine(beside) || board.isLine(below)) continue;
        const choices = [beside, below].filter((j) => board.mayChange(j) && !dots[j]);
        if (choices.length === 0) continue;
        const pick = choices.reduce((a, b) => (connectedness(board, b) < connectedness(board, a) ? b : a));
        board.cells[pick] = board.key;
        closed++;
        changed = true;
      }
    }
    if (!changed) break;
  }
  return closed;
}

export function planCloseLines(input: CloseLinesPlanInput): CloseLinesPlan {
  const found =
    input.outlineKey !== 0
      ? { key: input.outlineKey, confidence: 1 }
      : findOutlineColour(input.cells, input.cols, input.rows, input.palette);
  if (found.key === 0 || !input.palette.some((e) => e.key === found.key)) {
    return {
      cells: input.cells.slice(),
      changes: [],
      outlineKey: found.key,
      confidence: found.confidence,
      merged: 0,
      diagClosed: 0,
      gapsBridged: 0,
      gapCells: 0,
    };
  }
  const board = new Board(input, found.key);
  const merged = input.mergeDarks ? mergeDarks(board, input.palette) : 0;
  // Dots and line ends read the same lines: nothing changes between the two.
  const lines = labelAreas(input.cols, input.rows, (i) => board.isLine(i), NEIGHBOURS8);
  const dots = findDots(board, lines);
  const gaps = (input.closeGaps ?? true) ? bridgeGaps(board, dots, lines, input.reach ?? 2) : { bridged: 0, cells: 0 };
  const diagClosed = input.diagonal === "connect" ? closeCorners(board, dots) : 0;
  const changes: CloseLinesChange[] = [];
  board.cells.forEach((to, index) => {
    const from = input.cells[index]!;
    if (to !== from) changes.push({ index, from, to });
  });
  return {
    cells: board.cells,
    changes,
    outlineKey: found.key,
    confidence: found.confidence,
    merged,
    diagClosed,
    gapsBridged: gaps.bridged,
    gapCells: gaps.cells,
  };
}
