// What the schematic views draw, worked out before any element is made:
// the view box, which layers are ribbed, the ridge lines and the scale bar.
import { distance, type Point } from "../maths";
import type { Bounds } from "../illustrations";
import type { SchematicLayer } from "./types";

/** Drawing units per inch. */
export const UNITS_PER_INCH = 20;
const RIDGE_STEP = 0.24;
const RIBBED_SECTIONS: ReadonlySet<string> = new Set(["cuffs", "waistband", "hem", "collar", "neckband"]);

export interface ViewBox {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** The bounds widened 1.2 in left and right, 0.8 in above and 0.6 in below, in drawing units with y down. */
export function viewBoxOf(bounds: Bounds): ViewBox {
  const u = UNITS_PER_INCH;
  return {
    x: (bounds.minX - 1.2) * u,
    y: -(bounds.maxY + 0.8) * u,
    width: (bounds.maxX - bounds.minX + 2.4) * u,
    height: (bounds.maxY - bounds.minY + 1.4) * u,
  };
}

/** Whether a layer is drawn ribbed: its own flag where it has one, else by its section. */
export const isRibbedLayer = (layer: SchematicLayer): boolean => layer.ribbed ?? RIBBED_SECTIONS.has(layer.section);

const lerp = (p: Point, q: Point, t: number): Point => [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t];

/** Lines between the sides p0→p1 and q0→q1, `count` of them evenly from end to end. */
function evenLines(p0: Point, p1: Point, q0: Point, q1: Point, count: number): Point[][] {
  const lines: Point[][] = [];
  for (let k = 0; k < count; k++) {
    const t = k / (count - 1);
    lines.push([lerp(p0, p1, t), lerp(q0, q1, t)]);
  }
  return lines;
}

/**
 * The rib ridges of a layer, in inches: a ring's from each outer point to the hole's matching point; a
 * four-corner band's across it (along it for cuffs and `ridgesAlong`); another even-sided polygon's between
 * mirrored points about every 0.24 in.
 */
export function ridgeLines(layer: SchematicLayer): Point[][] {
  const { polygon, holes } = layer;
  if (layer.noRidges) return [];
  const hole = holes?.[0];
  if (hole && hole.length > 0) {
    return polygon.map((point, i) => [
      point,
      hole[Math.min(hole.length - 1, Math.round((i * (hole.length - 1)) / Math.max(1, polygon.length - 1)))],
    ]);
  }
  if (polygon.length === 4) {
    const [a, b, c, d] = polygon;
    if (layer.ridgesAlong || layer.section === "cuffs") {
      return evenLines(a, d, b, c, Math.max(2, Math.round(distance(a, d) / RIDGE_STEP)) + 1);
    }
    return evenLines(a, b, d, c, Math.max(2, Math.round(distance(a, b) / RIDGE_STEP)) + 1);
  }
  if (polygon.length % 2 !== 0) return [];
  const lines: Point[][] = [];
  const n = polygon.length;
  let travelled = RIDGE_STEP;
  for (let i = 0; i < n / 2; i++) {
    if (i > 0) travelled += distance(polygon[i - 1], polygon[i]);
    if (travelled < RIDGE_STEP) continue;
    lines.push([polygon[i], polygon[n - 1 - i]]);
    travelled = 0;
  }
  return lines;
}

/** A polyline's or polygon's points as an SVG path in drawing units, closed when asked. */
export function pathOf(points: readonly Point[], closed: boolean): string {
  if (points.length === 0) return "";
  const body = points.map(([x, y], i) => `${i === 0 ? "M" : "L"}${round2(x)} ${round2(y)}`).join("");
  return closed ? body + "Z" : body;
}

const round2 = (v: number) => Math.round(v * 100) / 100;

export interface ScaleBar {
  readonly value: number;
  readonly unit: "in" | "cm";
  /** Its length on the page. */
  readonly pixels: number;
  readonly text: string;
}

export interface ScaleBarAsk {
  /** The drawing element's size on the page. */
  readonly elementWidth: number;
  readonly elementHeight: number;
  readonly viewBox: ViewBox;
  readonly metric: boolean;
  /** The scale label, "10 in" or its translation; a leading 10 becomes the value shown. */
  readonly label?: string;
}

/** The scale bar: the first of 10, 5, 2 and 1 units that fits the element less 64 px, or none. */
export function scaleBarOf(ask: ScaleBarAsk): ScaleBar | undefined {
  const { viewBox } = ask;
  const pixelsPerInch = UNITS_PER_INCH * Math.min(ask.elementWidth / viewBox.width, ask.elementHeight / viewBox.height);
  const unit = ask.metric ? "cm" : "in";
  const inchesPerUnit = ask.metric ? 1 / 2.54 : 1;
  for (const value of [10, 5, 2, 1]) {
    const pixels = value * inchesPerUnit * pixelsPerInch;
    if (pixels > ask.elementWidth - 64) continue;
    const text = ask.label?.startsWith("10") ? `${value}${ask.label.slice(2)}` : `${value} ${unit}`;
    return { value, unit, pixels, text };
  }
  return undefined;
}
