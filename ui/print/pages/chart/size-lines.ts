import type { ChartPageFrame } from "./chart-frame";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { measureText, wrapText } from "../../text/print-text";

/** The cells `lo` to `hi` (inclusive) of chart row `row` belong to the size. */
export interface SizeLineSpan {
  readonly row: number;
  readonly lo: number;
  readonly hi: number;
}

/** One size's cells, row by row, and where its chart starts inside the printed chart. */
export interface SizeLineInput {
  readonly label: string;
  readonly spans: readonly SizeLineSpan[];
  readonly offsetX?: number;
  readonly offsetY?: number;
}

/** [x1, y1, x2, y2]: in cell units on a chart, in points on a page. */
export type LineSegment = readonly [number, number, number, number];

/** A size's outline in cell edges (x from the chart's left, y from its top) with its line style. */
export interface SizeLineGeometry {
  readonly label: string;
  readonly segments: readonly LineSegment[];
  readonly width: number;
  readonly dash: readonly number[];
}

/** The line styles, by the size's place in the list, cycling. */
export const SIZE_LINE_STYLES: readonly { readonly width: number; readonly dash: readonly number[] }[] = [
  { width: 0.8, dash: [] },
  { width: 0.8, dash: [5, 2.5] },
  { width: 0.8, dash: [1, 2] },
  { width: 0.8, dash: [5, 2, 1, 2] },
  { width: 1.6, dash: [] },
  { width: 1.6, dash: [5, 2.5] },
  { width: 1.6, dash: [1, 2] },
  { width: 1.6, dash: [5, 2, 1, 2] },
  { width: 0.8, dash: [10, 3] },
  { width: 1.6, dash: [10, 3] },
];

/** Points: label size, legend rows and samples, leaders, gaps between labels and their lines. */
export const SIZE_LINE_LAYOUT = {
  labelSize: 6,
  legendLeading: 11,
  sampleLength: 18,
  itemGap: 10,
  leader: 7,
  leaderGap: 2,
  labelGap: 3,
  labelLeading: 8,
} as const;

export const SIZE_LINES_TITLE = "Size lines";
const JOIN = " / ";
const EPS = 1e-6;

type Interval = readonly [number, number];

/** Sorted intervals, those that touch or overlap joined. */
function mergeIntervals(intervals: Interval[]): Interval[] {
  intervals.sort((a, b) => a[0] - b[0]);
  const out: [number, number][] = [];
  for (const [a, b] of intervals) {
    const last = out[out.length - 1];
    if (last && a <= last[1]) last[1] = Math.max(last[1], b);
    else out.push([a, b]);
  }
  return out;
}

/** The parts of `[a, b)` that no interval of the sorted, merged `cover` holds. */
function uncovered(a: number, b: number, cover: readonly Interval[] | undefined): Interval[] {
  const out: Interval[] = [];
  let from = a;
  for (const [ca, cb] of cover ?? []) {
    if (cb <= from) continue;
    if (ca >= b) break;
    if (ca > from) out.push([from, ca]);
    from = Math.max(from, cb);
  }
  if (from < b) out.push([from, b]);
  return out;
}

function outline(input: SizeLineInput): LineSegment[] {
  const dx = input.offsetX ?? 0;
  const dy = input.offsetY ?? 0;
  if (!Number.isFinite(dx) || !Number.isFinite(dy)) throw new Error("Invalid size-line offset");
  const byRow = new Map<number, Interval[]>();
  for (const { row, lo, hi } of input.spans) {
    if (!Number.isInteger(row) || !Number.isInteger(lo) || !Number.isInteger(hi) || row < 0 || hi < lo)
      throw new Error("Invalid size-line span");
    const y = row + dy;
    const list = byRow.get(y) ?? [];
    list.push([lo + dx, hi + dx + 1]);
    byRow.set(y, list);
  }
  const rows = new Map([...byRow].map(([y, list]) => [y, mergeIntervals(list)]));
  const segments: LineSegment[] = [];
  const runs = new Map<number, Interval[]>();
  for (const y of [...rows.keys()].sort((a, b) => a - b)) {
    for (const [a, b] of rows.get(y)!) {
      for (const x of [a, b]) {
        const list = runs.get(x) ?? [];
        list.push([y, y + 1]);
        runs.set(x, list);
      }
      for (const [ua, ub] of uncovered(a, b, rows.get(y - 1))) segments.push([ua, y, ub, y]);
      for (const [ua, ub] of uncovered(a, b, rows.get(y + 1))) segments.push([ua, y + 1, ub, y + 1]);
    }
  }
  for (const x of [...runs.keys()].sort((a, b) => a - b))
    for (const [ya, yb] of mergeIntervals(runs.get(x)!)) segments.push([x, ya, x, yb]);
  return segments;
}

/** Each size's outline segments with the line style of its place in the list; throws on a bad offset or span. */
export function buildSizeLineGeometry(inputs: readonly SizeLineInput[]): SizeLineGeometry[] {
  return inputs.map((input, i) => {
    const style = SIZE_LINE_STYLES[i % SIZE_LINE_STYLES.length];
    return { label: input.label, segments: outline(input), width: style.width, dash: style.dash };
  });
}

const labelWidth = (fonts: PrintFontSet, text: string) =>
  measureText(fonts, "sansBold", SIZE_LINE_LAYOUT.labelSize, text);
const wrapLabel = (fonts: PrintFontSet, text: string, width: number) =>
  wrapText(fonts, "sansBold", SIZE_LINE_LAYOUT.labelSize, text, width);

/** The room a chart keeps left and right of its grid for labels beside it: two labels joined, a leader and gaps. */
export function sizeLabelGutter(inputs: readonly Pick<SizeLineInput, "label">[], fonts: PrintFontSet): number {
  const widest = Math.max(0, ...inputs.map((input) => labelWidth(fonts, input.label)));
  const L = SIZE_LINE_LAYOUT;
  return Math.ceil(L.leader + L.leaderGap + 2 * widest + labelWidth(fonts, JOIN) + 2);
}

/** The room below the grid for labels under it: the most lines a label (or all of them joined) wraps into. */
export function sizeLabelBottomRoom(
  inputs: readonly Pick<SizeLineInput, "label">[],
  fonts: PrintFontSet,
  width: number,
): number {
  const each = Math.max(8, width / Math.max(1, inputs.length) - 3);
  const own = inputs.map((input) => wrapLabel(fonts, input.label, each).length);
  const joined = wrapLabel(fonts, inputs.map((input) => input.label).join(JOIN), width).length;
  const lines = Math.max(1, ...own, joined);
  return SIZE_LINE_LAYOUT.leader + lines * SIZE_LINE_LAYOUT.labelLeading + 3;
}

export interface SizeLineLegendItem {
  readonly index: number;
  readonly x: number;
  readonly row: number;
}

/** The legend above the grid: its title, then one item (sample and label) per size, wrapped into rows. */
export function sizeLineLegendLayout(
  inputs: readonly Pick<SizeLineInput, "label">[],
  fonts: PrintFontSet,
  width: number,
  title = SIZE_LINES_TITLE,
): { items: SizeLineLegendItem[]; rows: number } {
  const L = SIZE_LINE_LAYOUT;
  let x = labelWidth(fonts, title) + L.itemGap;
  let row = 0;
  const items = inputs.map((input, index) => {
    const w = L.sampleLength + 4 + measureText(fonts, "sans", L.labelSize, input.label) + L.itemGap;
    if (x > 0 && x + w > width) {
      row += 1;
      x = 0;
    }
    const item = { index, x, row };
    x += w;
    return item;
  });
  return { items, rows: row + 1 };
}

/** The legend band's height: its rows and a little air. */
export function sizeLineLegendHeight(
  inputs: readonly Pick<SizeLineInput, "label">[],
  fonts: PrintFontSet,
  width: number,
  title = SIZE_LINES_TITLE,
): number {
  return sizeLineLegendLayout(inputs, fonts, width, title).rows * SIZE_LINE_LAYOUT.legendLeading + 4;
}

/** Where a size's label sits, with its leader: anchor on the outline, just beyond the numbers, beside the label. */
export interface SizeLabel {
  readonly indices: readonly number[];
  readonly anchor: readonly [number, number];
  readonly label: string;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly texts: readonly string[];
  readonly leader: readonly (readonly [number, number])[];
}

/** The grid on the page, the reserved margins, the run labels may use and the room the numbers take. */
export interface SizeLabelBox {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
  readonly rightRoom: number;
  readonly bottomRoom: number;
  readonly labelX: number;
  readonly labelWidth: number;
  readonly labelHeight: number;
  readonly rightNumbers: number;
  readonly bottomNumbers: number;
}

type Side = "right" | "bottom";
type Point = readonly [number, number];

interface End {
  readonly indices: number[];
  readonly point: Point;
  readonly onEdge: boolean;
}

/** Each size's end on a side, sizes ending on the same point sharing it, sorted along the side. */
function endsFor(lines: readonly Pick<SizeLineGeometry, "label" | "segments">[], box: SizeLabelBox, side: Side): End[] {
  const right = side === "right";
  const edge = right ? box.x + box.w : box.y + box.h;
  const along = (p: Point) => (right ? p[1] : p[0]);
  const ends: End[] = [];
  lines.forEach((line, index) => {
    const wanted = line.segments.filter((s) => (right ? s[1] === s[3] : s[0] === s[2]));
    const from = wanted.length > 0 ? wanted : line.segments;
    const points: Point[] = from.flatMap((s) => [
      [s[0], s[1]],
      [s[2], s[3]],
    ]);
    if (points.length === 0) return;
    const onEdge = points.filter((p) => Math.abs((right ? p[0] : p[1]) - edge) < EPS);
    const pool = onEdge.length > 0 ? onEdge : points;
    const byX = !right && onEdge.length > 0;
    const point = pool.reduce((best, p) => {
      if (byX) return p[0] > best[0] ? p : best;
      if (p[1] > best[1] + EPS) return p;
      return Math.abs(p[1] - best[1]) < EPS && p[0] > best[0] ? p : best;
    });
    const same = ends.find((e) => Math.abs(e.point[0] - point[0]) < EPS && Math.abs(e.point[1] - point[1]) < EPS);
    if (same) same.indices.push(index);
    else ends.push({ indices: [index], point, onEdge: onEdge.length > 0 });
  });
  return ends.sort((a, b) => along(a.point) - along(b.point) || a.indices[0] - b.indices[0]);
}

interface SidePlan {
  readonly side: Side;
  readonly ends: End[];
  readonly texts: string[][];
  readonly lengths: number[];
  readonly fits: boolean;
  readonly score: number;
}

function planSide(
  lines: readonly Pick<SizeLineGeometry, "label" | "segments">[],
  fonts: PrintFontSet,
  box: SizeLabelBox,
  side: Side,
): SidePlan {
  const L = SIZE_LINE_LAYOUT;
  const right = side === "right";
  const ends = endsFor(lines, box, side);
  const run = right ? box.labelHeight : box.labelWidth;
  const wrapAt = right ? box.rightRoom - 9 : Math.max(8, run / Math.max(1, ends.length) - 3);
  const texts = ends.map((end) => wrapLabel(fonts, end.indices.map((i) => lines[i].label).join(JOIN), wrapAt));
  const lengths = texts.map((t) =>
    right ? t.length * L.labelLeading : Math.max(0, ...t.map((line) => labelWidth(fonts, line))),
  );
  const total = lengths.reduce((sum, n) => sum + n, 0) + L.labelGap * Math.max(0, ends.length - 1);
  const tallest = Math.max(0, ...texts.map((t) => t.length * L.labelLeading));
  const fits = total <= run + EPS && (right || tallest + L.leader <= box.bottomRoom + EPS);
  const order = ends.map((e) => e.indices[0]);
  const rising = order.every((v, i) => i === 0 || v >= order[i - 1]);
  const falling = order.every((v, i) => i === 0 || v <= order[i - 1]);
  const along = (e: End) => (right ? e.point[1] : e.point[0]);
  let score = rising || falling ? 100 : 0;
  ends.forEach((e, i) => {
    if (i > 0 && Math.abs(along(e) - along(ends[i - 1])) < EPS) score -= 10;
    if (e.onEdge) score += 1;
  });
  return { side, ends, texts, lengths, fits, score };
}

/** Centred on their ends, pushed forward to keep the gap, then pulled back inside the run. */
function positions(centres: readonly number[], lengths: readonly number[], start: number, end: number): number[] {
  const gap = SIZE_LINE_LAYOUT.labelGap;
  const at = centres.map((c, i) => c - lengths[i] / 2);
  for (let i = 0; i < at.length; i++) at[i] = Math.max(at[i], i === 0 ? start : at[i - 1] + lengths[i - 1] + gap);
  for (let i = at.length - 1; i >= 0; i--) {
    const limit = i === at.length - 1 ? end : at[i + 1] - gap;
    if (at[i] + lengths[i] > limit) at[i] = limit - lengths[i];
  }
  return at;
}

/**
 * Places the labels of the drawn outlines (page coordinates) beside the
 * grid's right edge or under its bottom edge, whichever fits and reads best;
 * throws when neither side fits.
 */
export function placeSizeLineLabels(
  lines: readonly Pick<SizeLineGeometry, "label" | "segments">[],
  fonts: PrintFontSet,
  box: SizeLabelBox,
): { side: Side; labels: SizeLabel[] } {
  const L = SIZE_LINE_LAYOUT;
  const plans = [planSide(lines, fonts, box, "right"), planSide(lines, fonts, box, "bottom")].filter((p) => p.fits);
  if (plans.length === 0) throw new Error("Size-line labels do not fit the reserved chart margins");
  const plan = plans.reduce((best, p) => (p.score > best.score ? p : best));
  const right = plan.side === "right";
  const gridRight = box.x + box.w;
  const gridBottom = box.y + box.h;
  const at = right
    ? positions(
        plan.ends.map((e) => e.point[1]),
        plan.lengths,
        box.y,
        box.y + box.labelHeight,
      )
    : positions(
        plan.ends.map((e) => e.point[0]),
        plan.lengths,
        box.labelX,
        box.labelX + box.labelWidth,
      );
  const labels = plan.ends.map((end, i): SizeLabel => {
    const texts = plan.texts[i];
    const width = Math.max(0, ...texts.map((line) => labelWidth(fonts, line)));
    const height = texts.length * L.labelLeading;
    const label = end.indices.map((k) => lines[k].label).join(JOIN);
    const [ax, ay] = end.point;
    if (right) {
      const beyond = gridRight + box.rightNumbers;
      const x = beyond + L.leader + L.leaderGap;
      return {
        indices: end.indices,
        anchor: end.point,
        label,
        x,
        y: at[i],
        width,
        height,
        texts,
        leader: [end.point, [beyond, ay], [beyond + L.leader, at[i] + height / 2]],
      };
    }
    const beyond = gridBottom + box.bottomNumbers;
    return {
      indices: end.indices,
      anchor: end.point,
      label,
      x: at[i],
      y: beyond + L.leader,
      width,
      height,
      texts,
      leader: [end.point, [ax, beyond], [at[i] + width / 2, beyond + L.leader - L.leaderGap]],
    };
  });
  return { side: plan.side, labels };
}

/**
 * The frame with room for size lines: a label gutter on both sides (at most
 * a sixth of the grid area), the legend band above the grid and the label
 * room below it.
 */
export function withSizeLineRoom(
  frame: ChartPageFrame,
  inputs: readonly Pick<SizeLineInput, "label">[],
  fonts: PrintFontSet,
  title = SIZE_LINES_TITLE,
): ChartPageFrame {
  const { area } = frame;
  const gutter = Math.min(sizeLabelGutter(inputs, fonts), area.w / 6);
  const width = Math.max(10, area.w - 2 * gutter);
  const legend = sizeLineLegendHeight(inputs, fonts, width, title);
  const bottom = sizeLabelBottomRoom(inputs, fonts, width);
  return {
    ...frame,
    bandHeight: frame.bandHeight + legend,
    sizeLinesHeight: legend,
    sizeLabelGutter: gutter,
    sizeLabelBottom: bottom,
    area: { x: area.x + gutter, y: area.y + legend, w: width, h: Math.max(10, area.h - legend - bottom) },
  };
}
