import type { ChartKeyEntry, ChartRead } from "../types";
import { mergeKeys } from "./merged-key";

export interface JoinOptions {
  /** Cells below this confidence in either read are not compared. */
  readonly minCellConfidence: number;
  /** Fewest overlapping rows or columns tried. */
  readonly minOverlap: number;
  /** Most overlapping rows or columns tried, as a share of the smaller read. */
  readonly maxOverlapFraction: number;
  /** Share of compared cells that must agree. */
  readonly minAgreement: number;
}

export const DEFAULT_JOIN_OPTIONS: JoinOptions = Object.freeze({
  minCellConfidence: 0.15,
  minOverlap: 2,
  maxOverlapFraction: 0.6,
  minAgreement: 0.92,
});

/** "rows": pages stacked top to bottom; "cols": side by side. */
export type JoinDirection = "rows" | "cols";

export interface JoinLink {
  readonly from: number;
  readonly to: number;
  readonly direction: JoinDirection;
  /** Rows or columns the two reads share. */
  readonly overlap: number;
  readonly agreement: number;
  readonly mismatches: number;
}

export interface JoinReport {
  readonly direction: JoinDirection | null;
  /** Read indices in joined order. */
  readonly order: readonly number[];
  readonly links: readonly JoinLink[];
  readonly unplaced: readonly { readonly index: number; readonly reason: string }[];
}

export interface JoinedChart {
  readonly cols: number;
  readonly rows: number;
  /** Merged key index per cell, row-major; -1 where no key entry was assigned. */
  readonly cells: Int16Array;
  readonly confidence: Float32Array;
  /** The merged key; each entry's `count` is its number of cells in the joined chart. */
  readonly key: readonly ChartKeyEntry[];
  readonly report: JoinReport;
}

/**
 * One read as the join sees it: its size, its cells on the merged key and
 * their confidences, and which cells are keyed. A print shades the rows it
 * repeats from the previous page, and those shades are read as colours of
 * their own: a read that found its printed key leaves unkeyed the cells of
 * colours the key does not list, and unkeyed cells are not compared.
 */
interface Piece {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Int16Array;
  readonly confidence: Float32Array;
  readonly keyed: Uint8Array;
}

const weight = (l: JoinLink) => l.agreement * l.overlap;

/**
 * The largest overlap of `a` followed by `b` that agrees well enough, or
 * null. Rows need equal column counts, columns equal row counts.
 */
function bestOverlap(
  a: Piece,
  b: Piece,
  direction: JoinDirection,
  o: JoinOptions,
): Omit<JoinLink, "from" | "to"> | null {
  const rows = direction === "rows";
  if (rows ? a.cols !== b.cols : a.rows !== b.rows) return null;
  // Along the join: the extents that overlap; across: the cells in each shared row or column.
  const alongA = rows ? a.rows : a.cols;
  const alongB = rows ? b.rows : b.cols;
  const across = rows ? a.cols : a.rows;
  const at = (p: Piece, along: number, i: number) => (rows ? along * p.cols + i : i * p.cols + along);
  const largest = Math.max(o.minOverlap, Math.floor(Math.min(alongA, alongB) * o.maxOverlapFraction));
  for (let k = Math.min(largest, alongA, alongB); k >= o.minOverlap; k--) {
    let counted = 0;
    let equal = 0;
    for (let j = 0; j < k; j++)
      for (let i = 0; i < across; i++) {
        const ia = at(a, alongA - k + j, i);
        const ib = at(b, j, i);
        const ca = a.cells[ia];
        const cb = b.cells[ib];
        if (ca < 0 || cb < 0 || !a.keyed[ia] || !b.keyed[ib]) continue;
        if (a.confidence[ia] < o.minCellConfidence || b.confidence[ib] < o.minCellConfidence) continue;
        counted++;
        if (ca === cb) equal++;
      }
    if (counted === 0 || counted < (o.minOverlap * across) / 2) continue;
    const agreement = equal / counted;
    if (agreement >= o.minAgreement) return { direction, overlap: k, agreement, mismatches: counted - equal };
  }
  return null;
}

/** The links of the better direction, best first ("rows" on a tie), or none. */
function chooseLinks(pieces: readonly Piece[], o: JoinOptions): { direction: JoinDirection | null; links: JoinLink[] } {
  const found = { rows: [] as JoinLink[], cols: [] as JoinLink[] };
  for (const direction of ["rows", "cols"] as const)
    pieces.forEach((a, from) =>
      pieces.forEach((b, to) => {
        const link = from !== to && bestOverlap(a, b, direction, o);
        if (link) found[direction].push({ from, to, ...link });
      }),
    );
  const total = (links: JoinLink[]) => links.reduce((s, l) => s + weight(l), 0);
  if (!found.rows.length && !found.cols.length) return { direction: null, links: [] };
  const direction = total(found.rows) >= total(found.cols) ? "rows" : "cols";
  return { direction, links: [...found[direction]].sort((x, y) => weight(y) - weight(x)) };
}

/** Grows a chain from the best link at both ends; it never branches. Gives the chain and the links used, in chain order. */
function buildChain(links: readonly JoinLink[]): { order: number[]; used: JoinLink[] } {
  if (!links.length) return { order: [0], used: [] };
  const order = [links[0].from, links[0].to];
  const used = [links[0]];
  const taken = new Set([links[0]]);
  for (;;) {
    const placed = new Set(order);
    const next = links.find(
      (l) =>
        !taken.has(l) &&
        ((l.to === order[0] && !placed.has(l.from)) || (l.from === order[order.length - 1] && !placed.has(l.to))),
    );
    if (!next) return { order, used };
    taken.add(next);
    if (next.to === order[0]) {
      order.unshift(next.from);
      used.unshift(next);
    } else {
      order.push(next.to);
      used.push(next);
    }
  }
}

/** Lays the chain's pieces one after another; each adds what follows the part it shares with the one before. */
function stitch(
  pieces: readonly Piece[],
  used: readonly JoinLink[],
  order: readonly number[],
  direction: JoinDirection,
) {
  const first = pieces[order[0]];
  const rows = direction === "rows";
  const alongOf = (p: Piece) => (rows ? p.rows : p.cols);
  // What each piece shares with the one before it.
  const skips = [0, ...used.map((link) => link.overlap)];
  const extent = order.reduce((sum, index, n) => sum + alongOf(pieces[index]) - skips[n], 0);
  const cols = rows ? first.cols : extent;
  const height = rows ? extent : first.rows;
  const cells = new Int16Array(cols * height);
  const confidence = new Float32Array(cols * height);
  let offset = 0;
  order.forEach((index, n) => {
    const p = pieces[index];
    const across = rows ? p.cols : p.rows;
    // The rows (or columns) before `skips[n]` were placed by the previous
    // piece. A print repeats (and shades) rows on the later of two pages, so
    // they are taken again only from a page given before that piece.
    const start = n > 0 && index < order[n - 1] ? 0 : skips[n];
    for (let j = start; j < alongOf(p); j++) {
      const along = offset + j - skips[n];
      for (let i = 0; i < across; i++) {
        const from = rows ? j * p.cols + i : i * p.cols + j;
        const to = rows ? along * cols + i : i * cols + along;
        cells[to] = p.cells[from];
        confidence[to] = p.confidence[from];
      }
    }
    offset += alongOf(p) - skips[n];
  });
  return { cols, rows: height, cells, confidence };
}

/**
 * Joins the reads of several pages of one chart: merges their keys, finds
 * which page continues which from the rows or columns they repeat, and
 * stitches one chart along a single chain. Pages that continue nothing in
 * the chain are reported as unplaced. Cells of colours a page's printed
 * key does not list (the shading of repeated rows) are not compared, and
 * an overlap takes the cells of the page given first, which a print leaves
 * unshaded. Every merged entry's `count` is its
 * number of cells in the joined chart, so the key agrees with the cells.
 */
export function joinChartReads(reads: readonly ChartRead[], options: Partial<JoinOptions> = {}): JoinedChart {
  if (reads.length === 0) throw new RangeError("joinChartReads: no reads given");
  const o = { ...DEFAULT_JOIN_OPTIONS, ...options };
  const merged = mergeKeys(reads);
  const pieces: Piece[] = reads.map((read, i) => ({
    cols: read.grid.cols,
    rows: read.grid.rows,
    cells: merged.cells[i],
    confidence: read.confidence,
    keyed: Uint8Array.from(read.cells, (c) => +(!read.keyFound || !!read.key[c]?.fromKey)),
  }));
  const { direction, links } = chooseLinks(pieces, o);
  const { order, used } = buildChain(links);
  const joined = direction
    ? stitch(pieces, used, order, direction)
    : { ...pieces[0], cells: pieces[0].cells, confidence: Float32Array.from(pieces[0].confidence) };
  const counts = new Array<number>(merged.key.length).fill(0);
  for (const c of joined.cells) if (c >= 0) counts[c]++;
  const placed = new Set(order);
  const word = direction ?? "rows";
  return {
    cols: joined.cols,
    rows: joined.rows,
    cells: joined.cells,
    confidence: joined.confidence,
    key: merged.key.map((entry, i) => ({ ...entry, count: counts[i] })),
    report: {
      direction,
      order,
      links: used,
      unplaced: reads
        .map((_, index) => index)
        .filter((index) => !placed.has(index))
        .map((index) => ({
          index,
          reason: `no confident ${word} overlap found with the pieces already placed`,
        })),
    },
  };
}
