import { DEFAULT_FONT_FAMILY, DEFAULT_NUMBERING, type Numbering, type RulerUnits } from "../source/settings";
import { rulerColors, type RenderTheme } from "../source/theme";
import type { RenderGrid } from "../source/types";
import type { AnyContext2d } from "../tiles/canvas";
import {
  gridLineWidths,
  halfEdgeX,
  halfEdgeY,
  lineRect,
  type CellRange,
  type DeviceGeometry,
} from "../viewport/geometry";
import type { PhysicalCellSize } from "../viewport/physical";
import { chartCentre } from "./grid-lines";

export interface RulerTick {
  /** Device position along the axis. */
  readonly pos: number;
  readonly kind: "major" | "mid" | "minor";
  readonly label?: string;
}

export interface RulerOptions {
  readonly units?: RulerUnits;
  /** Gutter thickness in CSS pixels. */
  readonly size?: number;
  readonly cornerLabel?: string;
  readonly majorEvery?: number;
  readonly numbering?: Numbering;
  readonly physical?: PhysicalCellSize | null;
  readonly hover?: { readonly col: number; readonly row: number } | null;
  readonly fontFamily?: string;
  readonly showCenter?: boolean;
  readonly minLabelSpacing?: number;
  readonly minTickSpacing?: number;
}

const STEPS = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000];
const firstStep = (fits: (step: number) => boolean): number => STEPS.find(fits) ?? 10000;

/** Gutter thickness in CSS pixels; the left one widens for long row numbers. */
export function rulerGutter(
  grid: Pick<RenderGrid, "rows">,
  options: { size?: number } = {},
): { top: number; left: number } {
  const size = options.size ?? 20;
  const digits = String(Math.floor(Math.max(1, grid.rows))).length;
  return { top: size, left: Math.max(size, Math.ceil(6.4 * digits + 8)) };
}

/** The ticks along one axis for the visible range, and the units actually used. */
export function rulerTicks(
  axis: "x" | "y",
  g: DeviceGeometry,
  range: CellRange,
  options: RulerOptions = {},
): { units: RulerUnits; ticks: RulerTick[] } {
  const numbering = options.numbering ?? DEFAULT_NUMBERING;
  const reversed = axis === "x" ? numbering.cols === "rightToLeft" : numbering.rows === "bottomUp";
  const n = axis === "x" ? g.cols : g.rows;
  const cell = axis === "x" ? g.cw : g.ch;
  const u = cell / g.dpr;
  const [lo, hi] = axis === "x" ? [range.col0, range.col1] : [range.row0, range.row1];
  const edge = (cells: number): number => (axis === "x" ? halfEdgeX(g, 2 * cells) : halfEdgeY(g, 2 * cells));
  const labelSpacing = options.minLabelSpacing ?? 32;
  const tickSpacing = options.minTickSpacing ?? 4;
  const cellInches = options.physical ? (axis === "x" ? options.physical.widthIn : options.physical.heightIn) : 0;
  const units: RulerUnits =
    options.units && options.units !== "stitches" && cellInches > 0 ? options.units : "stitches";
  const ticks: RulerTick[] = [];
  if (lo >= hi) return { units, ticks };

  if (units === "stitches") {
    const every = options.majorEvery && options.majorEvery > 0 ? options.majorEvery : 10;
    const labelStep = every * firstStep((k) => every * k * u >= labelSpacing);
    const majorStep = every * u >= tickSpacing ? every : labelStep;
    const minor = u >= tickSpacing;
    for (let e = lo; e <= hi; e++) {
      const number = reversed ? n - e : e;
      const pos = edge(e);
      if (number % labelStep === 0)
        ticks.push(number === 0 ? { pos, kind: "major" } : { pos, kind: "major", label: String(number) });
      else if (number % majorStep === 0) ticks.push({ pos, kind: "major" });
      else if (minor) ticks.push({ pos, kind: "minor" });
    }
    return { units, ticks };
  }

  const unitInches = units === "in" ? 1 : 1 / 2.54;
  const v = unitInches / cellInches;
  const y = v * u;
  const b = firstStep((k) => k * y >= labelSpacing);
  const S = y < tickSpacing ? 1 : ((units === "in" ? [8, 4, 2, 1] : [10, 2, 1]).find((k) => y / k >= tickSpacing) ?? 1);
  const majorStep = y >= tickSpacing ? 1 : b;
  const start = (reversed ? n - hi : lo) / v;
  const end = (reversed ? n - lo : hi) / v;
  const length = n / v;
  const first = Math.max(0, Math.floor(start * S));
  const last = Math.min(Math.floor(length * S + 1e-9), Math.ceil(end * S));
  for (let j = first; j <= last; j++) {
    const cells = (j / S) * v;
    const pos = (axis === "x" ? g.ox : g.oy) + Math.round((reversed ? n - cells : cells) * cell);
    if (j % S === 0) {
      const t = j / S;
      if (t % b === 0) ticks.push(t === 0 ? { pos, kind: "major" } : { pos, kind: "major", label: String(t) });
      else if (t % majorStep === 0) ticks.push({ pos, kind: "major" });
      else ticks.push({ pos, kind: "minor" });
    } else if (S % 2 === 0 && j % (S / 2) === 0) ticks.push({ pos, kind: "mid" });
    else ticks.push({ pos, kind: "minor" });
  }
  return { units, ticks };
}

const TICK_LENGTH = { major: 0.5, mid: 0.34, minor: 0.2 } as const;

/**
 * Rulers along the chart's own top and left edge (drawn under the canvas
 * rotation): background, hovered cell, ticks, labels, centre markers and the
 * corner square. Answers the gutter sizes in device pixels and the units used.
 */
export function drawRulers(
  ctx: AnyContext2d,
  g: DeviceGeometry,
  range: CellRange,
  theme: RenderTheme,
  options: RulerOptions = {},
): { top: number; left: number; units: RulerUnits } {
  const ratio = g.dpr;
  const gutter = rulerGutter({ rows: g.rows }, { size: options.size });
  const c = Math.round(gutter.top * ratio);
  const l = Math.round(gutter.left * ratio);
  const W = g.deviceWidth;
  const H = g.deviceHeight;
  const colors = rulerColors(theme);
  const numbering = options.numbering ?? DEFAULT_NUMBERING;
  const mw = gridLineWidths(ratio).minor;

  ctx.fillStyle = colors.background;
  ctx.fillRect(0, 0, W, c);
  ctx.fillRect(0, 0, l, H);

  if (options.hover) {
    const alpha = ctx.globalAlpha;
    ctx.globalAlpha = alpha * 0.35;
    ctx.fillStyle = theme.accent;
    const { col, row } = options.hover;
    const x0 = Math.max(l, halfEdgeX(g, 2 * col));
    const x1 = halfEdgeX(g, 2 * col + 2);
    if (x1 > x0) ctx.fillRect(x0, 0, x1 - x0, c);
    const y0 = Math.max(c, halfEdgeY(g, 2 * row));
    const y1 = halfEdgeY(g, 2 * row + 2);
    if (y1 > y0) ctx.fillRect(0, y0, l, y1 - y0);
    ctx.globalAlpha = alpha;
  }

  const x = rulerTicks("x", g, range, options);
  const y = rulerTicks("y", g, range, options);
  ctx.beginPath();
  for (const tick of x.ticks) {
    if (tick.pos < l || tick.pos > W) continue;
    const len = Math.round(c * TICK_LENGTH[tick.kind]);
    const band = lineRect(tick.pos, mw);
    ctx.rect(band.start, c - len, band.size, len);
  }
  for (const tick of y.ticks) {
    if (tick.pos < c || tick.pos > H) continue;
    const len = Math.round(l * TICK_LENGTH[tick.kind]);
    const band = lineRect(tick.pos, mw);
    ctx.rect(l - len, band.start, len, band.size);
  }
  ctx.rect(l, c - mw, W - l, mw);
  ctx.rect(l - mw, c, mw, H - c);
  ctx.fillStyle = colors.tick;
  ctx.fill();

  ctx.fillStyle = colors.ink;
  ctx.font = `500 ${Math.round(10 * ratio)}px ${options.fontFamily ?? DEFAULT_FONT_FAMILY}`;
  const gap = Math.round(3 * ratio);
  ctx.textBaseline = "top";
  ctx.textAlign = numbering.cols === "rightToLeft" ? "right" : "left";
  for (const tick of x.ticks) {
    if (!tick.label || tick.pos < l || tick.pos > W) continue;
    ctx.fillText(tick.label, tick.pos + (numbering.cols === "rightToLeft" ? -gap : gap), Math.round(2 * ratio));
  }
  const up = numbering.rows === "bottomUp";
  ctx.textAlign = "left";
  ctx.textBaseline = up ? "bottom" : "top";
  for (const tick of y.ticks) {
    if (!tick.label || tick.pos < c || tick.pos > H) continue;
    ctx.fillText(tick.label, Math.round(2 * ratio), tick.pos + (up ? -1 : 1) * Math.round(ratio));
  }

  if (options.showCenter !== false) {
    const hs = Math.max(3, Math.round(4 * ratio));
    const centre = chartCentre(g);
    const apexY = c - mw - mw;
    const apexX = l - mw - mw;
    ctx.beginPath();
    ctx.moveTo(centre.x, apexY);
    ctx.lineTo(centre.x - hs, apexY - hs);
    ctx.lineTo(centre.x + hs, apexY - hs);
    ctx.closePath();
    ctx.moveTo(apexX, centre.y);
    ctx.lineTo(apexX - hs, centre.y - hs);
    ctx.lineTo(apexX - hs, centre.y + hs);
    ctx.closePath();
    ctx.fillStyle = theme.centerMarker;
    ctx.fill();
  }

  ctx.fillStyle = colors.background;
  ctx.fillRect(0, 0, l, c);
  if (options.cornerLabel) {
    ctx.fillStyle = colors.ink;
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText(options.cornerLabel, l / 2, c / 2);
  }
  return { top: c, left: l, units: x.units };
}
