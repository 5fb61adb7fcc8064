// Where the piece lies in its picture at one cell size: the chart box, the
// pad, the room the edges take (in cell heights, then pixels) and each
// cell's corner on a plain or staggered grid.
import type { CellRect } from "../../base/vocabulary";
import type { FinishedEdge } from "../source/settings";
import type { RenderGrid } from "../source/types";

/** Left, top, right, bottom. */
export type Sides = readonly [number, number, number, number];
/** A pixel box x0, y0, x1, y1 (x1 and y1 excluded). */
export type PixelBox = readonly [number, number, number, number];

const NONE: Sides = [0, 0, 0, 0];
/** Room a presented piece keeps around its chart, in cell heights. */
export const PRESENTED_MARGINS: Sides = [1.3, 1.05, 1.8, 2.05];

export interface EdgeSetting {
  readonly edge: FinishedEdge;
  readonly drape: boolean;
}

/** Drape, or any edge but plain, presents the piece: it gets margins and a contact shadow. */
export const isPresented = ({ edge, drape }: EdgeSetting): boolean => drape || edge.kind !== "plain";

/** A fringe goes on the ends of a piece more than twice as wide as it is tall, else on its top and bottom. */
export const fringeOnEnds = (grid: RenderGrid): boolean => grid.cols * grid.cellAspect > 2 * grid.rows;

export const fringeLengthCells = (length: "short" | "long"): number => (length === "long" ? 9 : 5);

/** The hoop round a chart of w × h: its inner semi-axes and ring thickness. */
export interface HoopShape {
  readonly a: number;
  readonly b: number;
  readonly t: number;
}

/**
 * An ellipse through the chart's corners with a margin of 1.2 units, made a
 * circle when its axes differ by less than about half; the ring is 1.3 to 4
 * units thick, 3.5 % of the larger semi-axis between.
 */
export function hoopShape(w: number, h: number, unit: number): HoopShape {
  const r = 1.2 * unit;
  let a = w / Math.SQRT2 + r;
  let b = h / Math.SQRT2 + r;
  if (a / b > 0.69 && a / b < 1.45) {
    a = Math.hypot(w, h) / 2 + r;
    b = a;
  }
  return { a, b, t: Math.min(4 * unit, Math.max(1.3 * unit, 0.035 * Math.max(a, b))) };
}

/** The room the edge takes on each side, in cell heights; none for a piece that is not presented. */
export function edgeExtents(setting: EdgeSetting, grid: RenderGrid, padCells: number): Sides {
  if (!isPresented(setting)) return NONE;
  const k = Math.min(1, grid.cellAspect / 1.125);
  const [l, t, r, b] = PRESENTED_MARGINS;
  const edge = setting.edge;
  switch (edge.kind) {
    case "plain":
      return PRESENTED_MARGINS;
    case "border": {
      const grow = edge.rounds * k + 0.5 * k;
      return [l + grow, t + grow, r + grow, b + grow];
    }
    case "fringe": {
      const f = fringeLengthCells(edge.length) * k * 1.1 + 0.8 * k;
      return fringeOnEnds(grid)
        ? [Math.max(1.3, f), 1.55, Math.max(1.8, f + 0.4), 2.55]
        : [1.8, Math.max(1.05, f), 2.3, Math.max(2.05, f + 0.4)];
    }
    case "hoop": {
      const W = grid.cols * grid.cellAspect;
      const H = grid.rows;
      const hoop = hoopShape(W, H, 1);
      const side = Math.max(0, hoop.a + 2.4 * hoop.t - W / 2 - padCells);
      return [
        side,
        Math.max(0, hoop.b + 3.6 * hoop.t - H / 2 - padCells),
        side,
        Math.max(0, hoop.b + 2.4 * hoop.t - H / 2 - padCells),
      ];
    }
  }
}

export interface PieceGeometry {
  /** Device pixels per cell row. */
  readonly c: number;
  readonly cw: number;
  readonly ch: number;
  readonly cols: number;
  readonly rows: number;
  readonly offset: RenderGrid["offset"];
  readonly pad: number;
  /** Edge room in pixels. */
  readonly extents: Sides;
  readonly chartW: number;
  readonly chartH: number;
  /** Chart origin in the picture. */
  readonly ox: number;
  readonly oy: number;
  readonly width: number;
  readonly height: number;
  /** The piece box: the chart, widened by the pad where fabric fills it. */
  readonly box: PixelBox;
  /** Yarn thickness: min(ch, cw / 1.125). */
  readonly yarn: number;
}

export function pieceGeometry(
  grid: RenderGrid,
  cellPx: number,
  padCells: number,
  extentCells: Sides,
  fabric: boolean,
): PieceGeometry {
  const c = Math.max(0.001, cellPx);
  const cw = c * grid.cellAspect;
  const ch = c;
  const pad = Math.round(padCells * c);
  const extents = extentCells.map((e) => (e > 0 ? Math.ceil(e * c) : 0)) as unknown as Sides;
  const chartW = Math.round(((2 * grid.cols + (grid.offset === "rows" ? 1 : 0)) * cw) / 2);
  const chartH = Math.round(((2 * grid.rows + (grid.offset === "columns" ? 1 : 0)) * ch) / 2);
  const ox = extents[0] + pad;
  const oy = extents[1] + pad;
  const chart: PixelBox = [ox, oy, ox + chartW, oy + chartH];
  return {
    c,
    cw,
    ch,
    cols: grid.cols,
    rows: grid.rows,
    offset: grid.offset,
    pad,
    extents,
    chartW,
    chartH,
    ox,
    oy,
    width: Math.max(1, extents[0] + extents[2] + 2 * pad + chartW),
    height: Math.max(1, extents[1] + extents[3] + 2 * pad + chartH),
    box: fabric ? [chart[0] - pad, chart[1] - pad, chart[2] + pad, chart[3] + pad] : chart,
    yarn: Math.min(ch, cw / 1.125),
  };
}

/** Left edge of a cell: odd rows of a grid staggered by rows start half a cell on. */
export const cellX = (g: PieceGeometry, col: number, row: number): number =>
  g.ox + Math.round(((2 * col + (g.offset === "rows" && row & 1 ? 1 : 0)) * g.cw) / 2);

/** Top edge of a cell: odd columns of a grid staggered by columns start half a cell down. */
export const cellY = (g: PieceGeometry, col: number, row: number): number =>
  g.oy + Math.round(((2 * row + (g.offset === "columns" && col & 1 ? 1 : 0)) * g.ch) / 2);

/** A cell's pixel box. */
export const cellBox = (g: PieceGeometry, col: number, row: number): PixelBox => [
  cellX(g, col, row),
  cellY(g, col, row),
  cellX(g, col + 1, row),
  cellY(g, col, row + 1),
];

/** Margins of the piece in cells, for fitting the view: the pad and edge room on each side. */
export function pieceMarginCells(extentCells: Sides, padCells: number, cellAspect: number): Sides {
  const [l, t, r, b] = extentCells;
  return [(padCells + l) / cellAspect, padCells + t, (padCells + r) / cellAspect, padCells + b];
}

export interface DirtyReach {
  readonly drape: boolean;
  /** Carried strands reach 6 cells along the row (along the column when turned). */
  readonly carries: "none" | "row" | "column";
  readonly fringe: "none" | "ends" | "topBottom";
}

/**
 * The pixels a change to `rect` can alter: stitches reach two cells over
 * their neighbours (three draped), carried strands seven along their line,
 * and a fringe follows the cells at its end out to the picture's edge.
 */
export function dirtyBox(g: PieceGeometry, rect: CellRect, reach: DirtyReach): PixelBox | null {
  if (!(rect.cols > 0 && rect.rows > 0)) return null;
  const carry = 7;
  const mc = 2 + (reach.drape ? 1 : 0) + (reach.carries === "row" ? carry : 0);
  const mr = 2 + (reach.drape ? 1 : 0) + (reach.carries === "column" ? carry : 0);
  const half = (n: number, size: number): number => (n * size) / 2;
  let x0 = Math.floor(g.ox + (rect.col - mc) * g.cw);
  let x1 = Math.ceil(g.ox + (rect.col + rect.cols + mc) * g.cw + (g.offset === "rows" ? half(1, g.cw) : 0));
  let y0 = Math.floor(g.oy + (rect.row - mr) * g.ch);
  let y1 = Math.ceil(g.oy + (rect.row + rect.rows + mr) * g.ch + (g.offset === "columns" ? half(1, g.ch) : 0));
  if (reach.fringe === "ends") {
    if (rect.col <= 0) x0 = 0;
    if (rect.col + rect.cols >= g.cols) x1 = g.width;
  } else if (reach.fringe === "topBottom") {
    if (rect.row <= 0) y0 = 0;
    if (rect.row + rect.rows >= g.rows) y1 = g.height;
  }
  x0 = Math.max(0, x0);
  y0 = Math.max(0, y0);
  x1 = Math.min(g.width, x1);
  y1 = Math.min(g.height, y1);
  return x1 > x0 && y1 > y0 ? [x0, y0, x1, y1] : null;
}

export function intersectBoxes(a: PixelBox, b: PixelBox): PixelBox | null {
  const box: PixelBox = [Math.max(a[0], b[0]), Math.max(a[1], b[1]), Math.min(a[2], b[2]), Math.min(a[3], b[3])];
  return box[2] > box[0] && box[3] > box[1] ? box : null;
}

export const unionBoxes = (a: PixelBox, b: PixelBox): PixelBox => [
  Math.min(a[0], b[0]),
  Math.min(a[1], b[1]),
  Math.max(a[2], b[2]),
  Math.max(a[3], b[3]),
];
