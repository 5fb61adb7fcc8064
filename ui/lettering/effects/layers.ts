// The layers a text's effects draw over its shape: the drop shadow and its
// soft edge, the fill (solid, or one layer per gradient step), inner
// shading and the outline, in the chart's own cell shape.
import { gradientBand, gradientPosition, outlineBand } from "../../chart-tools";
import type { GridOffset } from "../../base/vocabulary";
import type { EffectLayer, GradientFill, ShadowDirection, TextEffectsSpec } from "./types";

export interface EffectGeometry {
  readonly cellAspect: number;
  readonly offset: GridOffset | "none";
}

const DIRECTIONS: Readonly<Record<ShadowDirection, readonly [number, number]>> = {
  n: [0, -1],
  ne: [1, -1],
  e: [1, 0],
  se: [1, 1],
  s: [0, 1],
  sw: [-1, 1],
  w: [-1, 0],
  nw: [-1, -1],
};

const clampWhole = (v: unknown, min: number, max: number, fallback: number): number =>
  typeof v === "number" && Number.isFinite(v) ? Math.min(max, Math.max(min, Math.round(v))) : fallback;

const validKey = (v: unknown): number => (typeof v === "number" && Number.isInteger(v) && v > 0 ? v : 0);

const isEmpty = (m: Uint8Array): boolean => !m.includes(1);

/** 1 where either mask is set. */
function union(a: Uint8Array, b: Uint8Array): Uint8Array {
  const out = new Uint8Array(a.length);
  for (let i = 0; i < a.length; i++) out[i] = a[i]! | b[i]!;
  return out;
}

/** An outside or inside ring of `w` cells across and max(1, round(w × aspect)) rows up and down. */
function ring(
  shape: Uint8Array,
  cols: number,
  rows: number,
  w: number,
  side: "outside" | "inside",
  corners: "square" | "rounded",
  g: EffectGeometry,
) {
  return outlineBand(shape, cols, rows, {
    width: w,
    widthRows: Math.max(1, Math.round(w * g.cellAspect)),
    side,
    corners,
    offset: g.offset === "none" ? undefined : g.offset,
  });
}

/** The outline's cells: outside, inside, or across the edge (an outside ring of ceil(w/2) and an inside one of the rest, at least 1). */
export function outlineCells(
  shape: Uint8Array,
  cols: number,
  rows: number,
  outline: TextEffectsSpec["outline"],
  g: EffectGeometry,
): Uint8Array {
  const w = clampWhole(outline?.width, 1, 5, 1);
  const corners = outline?.corners === "rounded" ? "rounded" : "square";
  if (outline?.position === "inside") return ring(shape, cols, rows, w, "inside", corners, g);
  if (outline?.position !== "center") return ring(shape, cols, rows, w, "outside", corners, g);
  const out = Math.ceil(w / 2);
  const outside = ring(shape, cols, rows, out, "outside", corners, g);
  const inside = ring(shape, cols, rows, Math.max(1, w - out), "inside", corners, g);
  return union(outside, inside);
}

/** The step of each shape cell along a gradient fill, or null when the gradient cannot be drawn. */
function gradientSteps(
  shape: Uint8Array,
  cols: number,
  fill: GradientFill,
  g: EffectGeometry,
  seed: number,
): Int32Array | null {
  const keys = Array.isArray(fill.swatchKeys) ? fill.swatchKeys : [];
  if (!fill.gradient || keys.length === 0 || !fill.start || !fill.end) return null;
  const steps = new Int32Array(shape.length).fill(-1);
  const geometry = { start: fill.start, end: fill.end, cellAspect: g.cellAspect, seed };
  for (let i = 0; i < shape.length; i++) {
    if (!shape[i]) continue;
    const col = i % cols;
    const row = (i - col) / cols;
    const t = gradientPosition(fill.gradient.type, col, row, geometry);
    steps[i] = gradientBand(t, keys.length, fill.gradient.blend, col, row, seed);
  }
  return steps;
}

function fillLayers(
  shape: Uint8Array,
  cols: number,
  effects: TextEffectsSpec,
  g: EffectGeometry,
  seed: number,
): EffectLayer[] {
  const fill = effects.fill;
  if (!fill) return [];
  const whole = (key: number): EffectLayer[] => [{ name: "fill", key, mask: shape.slice() }];
  if (fill.kind !== "gradient") return whole(validKey(fill.key));
  const steps = gradientSteps(shape, cols, fill, g, seed);
  const first = validKey(fill.swatchKeys?.[0]) || validKey(fill.fallbackKey);
  if (!steps) return whole(first);
  const masks = fill.swatchKeys.map(() => new Uint8Array(steps.length));
  const used = new Uint8Array(masks.length);
  for (let i = 0; i < steps.length; i++) {
    // cells outside the shape have step −1, which must not index the array
    const step = steps[i]!;
    if (step < 0) continue;
    masks[step]![i] = 1;
    used[step] = 1;
  }
  const layers: EffectLayer[] = [];
  fill.swatchKeys.forEach((key, step) => {
    if (used[step]) layers.push({ name: "fill", key: validKey(key), mask: masks[step]! });
  });
  return layers.length > 0 ? layers : whole(validKey(fill.fallbackKey));
}

/** The shape moved by whole cells; cells falling off the grid are lost. */
function shifted(shape: Uint8Array, cols: number, rows: number, dc: number, dr: number): Uint8Array {
  const out = new Uint8Array(shape.length);
  const [c0, c1] = [Math.max(0, -dc), Math.min(cols, cols - dc)];
  if (c1 <= c0) return out;
  for (let r = Math.max(0, -dr); r < Math.min(rows, rows - dr); r++)
    out.set(shape.subarray(r * cols + c0, r * cols + c1), (r + dr) * cols + c0 + dc);
  return out;
}

/** Shade where the lower or right neighbour is outside the shape, else highlight where the upper or left one is. */
function shading(shape: Uint8Array, cols: number, rows: number) {
  const highlight = new Uint8Array(shape.length);
  const shade = new Uint8Array(shape.length);
  const at = (c: number, r: number): boolean => c >= 0 && r >= 0 && c < cols && r < rows && shape[r * cols + c] === 1;
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      if (!shape[r * cols + c]) continue;
      if (!at(c, r + 1) || !at(c + 1, r)) shade[r * cols + c] = 1;
      else if (!at(c, r - 1) || !at(c - 1, r)) highlight[r * cols + c] = 1;
    }
  return { highlight, shade };
}

/**
 * The effect layers of a shape (cells ≠ 0 of `mask`), in drawing order:
 * shadow, its soft edge, the fill layers, highlight, shade, outline. Layers
 * whose key is 0 or that draw nothing are left out.
 */
export function effectLayers(
  mask: ArrayLike<number>,
  cols: number,
  rows: number,
  effects: TextEffectsSpec,
  g: EffectGeometry,
  seed = 0,
): EffectLayer[] {
  const shape = new Uint8Array(cols * rows);
  for (let i = 0; i < shape.length; i++) shape[i] = mask[i] ? 1 : 0;
  const layers: EffectLayer[] = [];
  const outline = effects.outline?.enabled ? outlineCells(shape, cols, rows, effects.outline, g) : null;
  const body = outline && effects.outline?.position !== "inside" ? union(shape, outline) : shape;
  const shadow = effects.shadow;
  if (shadow?.enabled) {
    const [dx, dy] = DIRECTIONS[shadow.direction] ?? DIRECTIONS.se;
    const d = clampWhole(shadow.distance, 1, 5, 1);
    const cast = shifted(body, cols, rows, dx * d, dy * d);
    layers.push({ name: "shadow", key: validKey(shadow.key), mask: cast });
    if (shadow.soft && validKey(shadow.softKey)) {
      const edge = ring(cast, cols, rows, 1, "outside", "square", { ...g, cellAspect: 1 });
      layers.push({
        name: "shadowSoft",
        key: validKey(shadow.softKey),
        mask: edge.map((v, i) => (v && !body[i] ? 1 : 0)),
      });
    }
  }
  layers.push(...fillLayers(shape, cols, effects, g, seed));
  if (effects.innerShading?.enabled) {
    const { highlight, shade } = shading(shape, cols, rows);
    layers.push({ name: "highlight", key: validKey(effects.innerShading.highlightKey), mask: highlight });
    layers.push({ name: "shade", key: validKey(effects.innerShading.shadeKey), mask: shade });
  }
  if (outline) layers.push({ name: "outline", key: validKey(effects.outline!.key), mask: outline });
  return layers.filter((l) => l.key !== 0 && !isEmpty(l.mask));
}
