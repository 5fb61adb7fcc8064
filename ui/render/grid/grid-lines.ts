import type { CenterStyle, Numbering } from "../source/settings";
import { DEFAULT_NUMBERING } from "../source/settings";
import type { RenderTheme } from "../source/theme";
import {
  cellLeft,
  cellTop,
  gridLineWidths,
  halfEdgeX,
  halfEdgeY,
  isEmptyRange,
  lineRect,
  lineStart,
  type CellRange,
  type DeviceGeometry,
} from "../viewport/geometry";
import type { AnyContext2d } from "../tiles/canvas";

export interface GridOptions {
  readonly majorEvery: number;
  readonly numbering?: Numbering;
  /** Smallest cell side in CSS pixels for minor lines; 0 or less: only from 4 pixels. */
  readonly minMinorPx: number;
  /** Below this cell size minor lines are drawn at half strength. */
  readonly fadeMinorBelowPx?: number;
  /** Smallest spacing in CSS pixels of major lines. */
  readonly minMajorPx: number;
}

/** Staggered grids draw their minor lines across the stagger, cell by cell, only up to this many visible cells. */
const STAGGER_MINOR_MAX_CELLS = 24_000;
/** Minor lines of pictures (minMinorPx 0) need cells of at least this many pixels. */
const PICTURE_MINOR_MIN_PX = 4;

/** Whether boundary e (between index e − 1 and e) is major, counted from where numbering starts. */
export function isMajorBoundary(e: number, count: number, majorEvery: number, reversed: boolean): boolean {
  if (majorEvery <= 0) return false;
  return (reversed ? count - e : e) % majorEvery === 0;
}

export type Band = [x: number, y: number, w: number, h: number];

/** Fills all bands in one path. */
function fillBands(ctx: AnyContext2d, bands: readonly Band[], css: string): void {
  if (bands.length === 0) return;
  ctx.beginPath();
  for (const [x, y, w, h] of bands) ctx.rect(x, y, w, h);
  ctx.fillStyle = css;
  ctx.fill();
}

const clampSpan = (a: number, b: number, max: number): [number, number] => [Math.max(0, a), Math.min(max, b)];

/** Lines between the visible cells, minor first, then major. Answers the number of bands. */
export function drawGrid(
  ctx: AnyContext2d,
  g: DeviceGeometry,
  range: CellRange,
  theme: Pick<RenderTheme, "gridLine" | "gridLineMajor">,
  options: GridOptions,
): number {
  if (isEmptyRange(range)) return 0;
  const widths = gridLineWidths(g.dpr);
  const numbering = options.numbering ?? DEFAULT_NUMBERING;
  const s = g.cw / g.dpr;
  const c = g.ch / g.dpr;
  const m = Math.min(s, c);
  const minorShow = options.minMinorPx > 0 ? m >= options.minMinorPx : m >= PICTURE_MINOR_MIN_PX;
  const fade = options.fadeMinorBelowPx !== undefined && m < options.fadeMinorBelowPx;
  const majorX = options.majorEvery > 0 && s * options.majorEvery >= options.minMajorPx;
  const majorY = options.majorEvery > 0 && c * options.majorEvery >= options.minMajorPx;
  const visible = (range.col1 - range.col0) * (range.row1 - range.row0);
  const [y0, y1] = clampSpan(cellTop(g, range.row0), cellTop(g, range.row1), g.deviceHeight);
  const [x0, x1] = clampSpan(cellLeft(g, range.col0), cellLeft(g, range.col1), g.deviceWidth);

  // The live chart draws its grid in every frame: each pass adds its bands
  // straight to one path, with no list of them in between.
  let bands = 0;
  const band = (x: number, y: number, w: number, h: number): void => {
    if (bands++ === 0) ctx.beginPath();
    ctx.rect(x, y, w, h);
  };
  const lines = (major: boolean): void => {
    if (!major && !minorShow) return;
    const w = major ? widths.major : widths.minor;
    for (let e = Math.max(1, range.col0); e <= Math.min(g.cols - 1, range.col1); e++) {
      const isMajor = majorX && isMajorBoundary(e, g.cols, options.majorEvery, numbering.cols === "rightToLeft");
      if (isMajor !== major) continue;
      if (g.offset === "rows") {
        if (!isMajor && visible > STAGGER_MINOR_MAX_CELLS) continue;
        for (let row = range.row0; row < range.row1; row++) {
          const top = cellTop(g, row);
          band(lineStart(cellLeft(g, e, row), w), top, w, cellTop(g, row + 1) - top);
        }
      } else band(lineStart(halfEdgeX(g, 2 * e), w), y0, w, y1 - y0);
    }
    for (let e = Math.max(1, range.row0); e <= Math.min(g.rows - 1, range.row1); e++) {
      const isMajor = majorY && isMajorBoundary(e, g.rows, options.majorEvery, numbering.rows === "bottomUp");
      if (isMajor !== major) continue;
      if (g.offset === "columns") {
        if (!isMajor && visible > STAGGER_MINOR_MAX_CELLS) continue;
        for (let col = range.col0; col < range.col1; col++) {
          const left = cellLeft(g, col);
          band(left, lineStart(cellTop(g, e, col), w), cellLeft(g, col + 1) - left, w);
        }
      } else band(x0, lineStart(halfEdgeY(g, 2 * e), w), x1 - x0, w);
    }
  };

  lines(false);
  const minor = bands;
  if (minor > 0) {
    const alpha = ctx.globalAlpha;
    if (fade) ctx.globalAlpha = alpha * 0.5;
    ctx.fillStyle = theme.gridLine;
    ctx.fill();
    ctx.globalAlpha = alpha;
  }
  bands = 0;
  lines(true);
  if (bands > 0) {
    ctx.fillStyle = theme.gridLineMajor;
    ctx.fill();
  }
  return minor + bands;
}

/** The whole grid as a cell range. */
const wholeGrid = (g: DeviceGeometry): CellRange => ({ col0: 0, row0: 0, col1: g.cols, row1: g.rows });

/**
 * The outer box of the chart (or of a part of it, for pictures of a region)
 * in device pixels; a staggered axis sticks out half a cell.
 */
export function chartBox(
  g: DeviceGeometry,
  part: CellRange = wholeGrid(g),
): { left: number; top: number; right: number; bottom: number } {
  return {
    left: halfEdgeX(g, 2 * part.col0),
    top: halfEdgeY(g, 2 * part.row0),
    right: halfEdgeX(g, 2 * part.col1 + (g.offset === "rows" ? 1 : 0)),
    bottom: halfEdgeY(g, 2 * part.row1 + (g.offset === "columns" ? 1 : 0)),
  };
}

/** The frame around the chart, corners covered once. */
export function drawBorder(ctx: AnyContext2d, g: DeviceGeometry, color: string, part?: CellRange): void {
  const box = chartBox(g, part);
  fillBands(ctx, frameRects(box.left, box.top, box.right, box.bottom, gridLineWidths(g.dpr).major), color);
}

/** The four pixel-aligned bands of width w centred on a box's edges, corners covered once. */
export function frameRects(left: number, top: number, right: number, bottom: number, w: number): Band[] {
  const l = lineRect(left, w);
  const r = lineRect(right, w);
  const t = lineRect(top, w);
  const b = lineRect(bottom, w);
  const x0 = l.start;
  const x1 = r.start + r.size;
  return [
    [x0, t.start, x1 - x0, t.size],
    [x0, b.start, x1 - x0, b.size],
    [l.start, t.start + t.size, l.size, b.start - t.start - t.size],
    [r.start, t.start + t.size, r.size, b.start - t.start - t.size],
  ];
}

/** The centre of the chart: a boundary for an even count, else the rounded middle of the middle cell. */
export function chartCentre(g: DeviceGeometry, part: CellRange = wholeGrid(g)): { x: number; y: number } {
  const centre = (first: number, count: number, edge: (k: number) => number): number =>
    count % 2 === 0
      ? edge(2 * first + count)
      : Math.round((edge(2 * first + count - 1) + edge(2 * first + count + 1)) / 2);
  return {
    x: centre(part.col0, part.col1 - part.col0, (k) => halfEdgeX(g, k)),
    y: centre(part.row0, part.row1 - part.row0, (k) => halfEdgeY(g, k)),
  };
}

/** Four triangles outside the frame pointing at the centre lines; "lines" adds a centre cross. */
export function drawCenterMarkers(
  ctx: AnyContext2d,
  g: DeviceGeometry,
  color: string,
  center: CenterStyle,
  part?: CellRange,
): void {
  if (center === "none") return;
  const d = Math.max(4, Math.round(6 * g.dpr));
  const f = Math.max(2, Math.round(3 * g.dpr));
  const box = chartBox(g, part);
  const { x: cx, y: cy } = chartCentre(g, part);
  ctx.beginPath();
  const triangle = (...p: number[]): void => {
    ctx.moveTo(p[0], p[1]);
    ctx.lineTo(p[2], p[3]);
    ctx.lineTo(p[4], p[5]);
    ctx.closePath();
  };
  triangle(cx, box.top - f, cx - d, box.top - f - d, cx + d, box.top - f - d);
  triangle(cx, box.bottom + f, cx - d, box.bottom + f + d, cx + d, box.bottom + f + d);
  triangle(box.left - f, cy, box.left - f - d, cy - d, box.left - f - d, cy + d);
  triangle(box.right + f, cy, box.right + f + d, cy - d, box.right + f + d, cy + d);
  ctx.fillStyle = color;
  ctx.fill();
  if (center !== "lines") return;
  const w = gridLineWidths(g.dpr).major;
  const v = lineRect(cx, w);
  const h = lineRect(cy, w);
  const [top, bottom] = clampSpan(box.top, box.bottom, g.deviceHeight);
  const [left, right] = clampSpan(box.left, box.right, g.deviceWidth);
  fillBands(
    ctx,
    [
      [v.start, top, v.size, bottom - top],
      [left, h.start, right - left, h.size],
    ],
    color,
  );
}
