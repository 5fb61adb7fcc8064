// Drawing a sanitised drawing ourselves, on a canvas in the clip-art
// worker, so that a big drawing never holds the interface thread. Only
// plain drawings are drawn here: shapes and groups with solid colours,
// transforms, fill rules, strokes and dashes, each of which a canvas draws
// as an image of the drawing would be drawn. Anything else (gradients, clip
// paths, text, nested drawings, group opacity, units, named colours) has no
// plan, and the drawing is rasterised as an image instead.
import { PLAIN_NUMBER, SVG_PRESENTATION_PROPERTIES, svgNumbers, type SvgNode } from "./sanitise";

/** A 2D affine matrix [a, b, c, d, e, f], as a canvas's `setTransform` takes it. */
export type Matrix = readonly [number, number, number, number, number, number];

export interface FillStep {
  readonly color: string;
  readonly alpha: number;
  readonly rule: CanvasFillRule;
}

export interface StrokeStep {
  readonly color: string;
  readonly alpha: number;
  readonly width: number;
  readonly cap: CanvasLineCap;
  readonly join: CanvasLineJoin;
  readonly miterLimit: number;
  readonly dashes: readonly number[];
  readonly dashOffset: number;
}

/** One shape: its outline as path data, where it is drawn, and its paints. */
export interface DrawStep {
  readonly d: string;
  readonly matrix: Matrix;
  readonly fill?: FillStep;
  readonly stroke?: StrokeStep;
}

/** The picture's size in pixels and the shapes drawn on it, in order. */
export interface DrawPlan {
  readonly width: number;
  readonly height: number;
  readonly steps: readonly DrawStep[];
}

/** What children inherit from their group. */
interface Style {
  readonly fill: string;
  readonly fillRule: CanvasFillRule;
  readonly fillOpacity: number;
  readonly stroke: string;
  readonly strokeWidth: number;
  readonly cap: CanvasLineCap;
  readonly join: CanvasLineJoin;
  readonly miterLimit: number;
  readonly dashes: readonly number[];
  readonly dashOffset: number;
  readonly strokeOpacity: number;
}

const INITIAL: Style = {
  fill: "#000",
  fillRule: "nonzero",
  fillOpacity: 1,
  stroke: "none",
  strokeWidth: 1,
  cap: "butt",
  join: "miter",
  miterLimit: 4,
  dashes: [],
  dashOffset: 0,
  strokeOpacity: 1,
};

const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0];
const SHAPES = new Set(["path", "rect", "circle", "ellipse", "line", "polyline", "polygon"]);
const LABELS = new Set(["title", "desc"]);
/** The attributes the shapes are drawn with: their paints, strokes, opacities and transform. */
const HANDLED = new Set([
  ...SVG_PRESENTATION_PROPERTIES.filter((name) => name === "opacity" || /^(fill|stroke)\b/.test(name)),
  "transform",
]);
/** Attributes that change nothing a plain drawing shows: its id, and what text, gradient stops and clip paths read. */
const IGNORED = new Set([
  "id",
  ...SVG_PRESENTATION_PROPERTIES.filter((name) => !HANDLED.has(name) && name !== "clip-path"),
]);
const COLOUR = /^#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$/;

/** Thrown inside the planner for a drawing it does not draw. */
class NotPlain extends Error {}
const notPlain = (): never => {
  throw new NotPlain();
};

function number(text: string | undefined, fallback?: number): number {
  if (text === undefined) return fallback ?? notPlain();
  const value = PLAIN_NUMBER.test(text.trim()) ? Number(text) : NaN;
  return Number.isFinite(value) ? value : notPlain();
}

const unit = (text: string | undefined) => Math.min(1, Math.max(0, number(text, 1)));

function oneOf<T extends string>(text: string | undefined, allowed: readonly T[], fallback: T): T {
  if (text === undefined) return fallback;
  return allowed.includes(text.trim() as T) ? (text.trim() as T) : notPlain();
}

const paint = (text: string | undefined, inherited: string): string =>
  text === undefined
    ? inherited
    : text.trim() === "none"
      ? "none"
      : COLOUR.test(text.trim())
        ? text.trim()
        : notPlain();

export const multiply = (m: Matrix, n: Matrix): Matrix => [
  m[0] * n[0] + m[2] * n[1],
  m[1] * n[0] + m[3] * n[1],
  m[0] * n[2] + m[2] * n[3],
  m[1] * n[2] + m[3] * n[3],
  m[0] * n[4] + m[2] * n[5] + m[4],
  m[1] * n[4] + m[3] * n[5] + m[5],
];

/** A node's transform as one matrix. */
function transformMatrix(node: SvgNode): Matrix {
  const steps = node.transform ?? notPlain();
  let m = IDENTITY;
  for (const { name, args } of steps) {
    const [a = 0, b, c] = args;
    const turn = (a * Math.PI) / 180;
    let n: Matrix;
    if (name === "matrix") n = args as unknown as Matrix;
    else if (name === "translate") n = [1, 0, 0, 1, a, b ?? 0];
    else if (name === "scale") n = [a, 0, 0, b ?? a, 0, 0];
    else if (name === "skewX") n = [1, 0, Math.tan(turn), 1, 0, 0];
    else if (name === "skewY") n = [1, Math.tan(turn), 0, 1, 0, 0];
    else {
      const [cos, sin] = [Math.cos(turn), Math.sin(turn)];
      const [x, y] = [b ?? 0, c ?? 0];
      n = [cos, sin, -sin, cos, x - cos * x + sin * y, y - sin * x - cos * y];
    }
    m = multiply(m, n);
  }
  return m.every(Number.isFinite) ? m : notPlain();
}

function styleOf(attributes: ReadonlyMap<string, string>, inherited: Style): Style {
  const get = (name: string) => attributes.get(name);
  const dashes = get("stroke-dasharray");
  const list = dashes === undefined || dashes.trim() === "none" ? undefined : (svgNumbers(dashes) ?? notPlain());
  return {
    fill: paint(get("fill"), inherited.fill),
    fillRule: oneOf(get("fill-rule"), ["nonzero", "evenodd"], inherited.fillRule),
    fillOpacity: get("fill-opacity") === undefined ? inherited.fillOpacity : unit(get("fill-opacity")),
    stroke: paint(get("stroke"), inherited.stroke),
    strokeWidth: number(get("stroke-width"), inherited.strokeWidth),
    cap: oneOf(get("stroke-linecap"), ["butt", "round", "square"], inherited.cap),
    join: oneOf(get("stroke-linejoin"), ["miter", "round", "bevel"], inherited.join),
    miterLimit: number(get("stroke-miterlimit"), inherited.miterLimit),
    dashes: dashes === undefined ? inherited.dashes : (list ?? []),
    dashOffset: number(get("stroke-dashoffset"), inherited.dashOffset),
    strokeOpacity: get("stroke-opacity") === undefined ? inherited.strokeOpacity : unit(get("stroke-opacity")),
  };
}

/** A shape's outline as path data, starting where the drawing's own outline of it starts; empty when not drawn. */
function outline(node: SvgNode): string {
  const at = (name: string) => number(node.attributes.get(name), 0);
  switch (node.local) {
    case "path":
      return node.attributes.get("d") ?? "";
    case "rect": {
      if (node.attributes.has("rx") || node.attributes.has("ry")) notPlain();
      const [x, y, w, h] = [at("x"), at("y"), at("width"), at("height")];
      return w > 0 && h > 0 ? `M${x} ${y}H${x + w}V${y + h}H${x}Z` : "";
    }
    case "circle":
    case "ellipse": {
      const circle = node.local === "circle";
      if (!circle && !(node.attributes.has("rx") && node.attributes.has("ry"))) notPlain();
      const [cx, cy] = [at("cx"), at("cy")];
      const [rx, ry] = circle ? [at("r"), at("r")] : [at("rx"), at("ry")];
      if (!(rx > 0 && ry > 0)) return "";
      return `M${cx + rx} ${cy}A${rx} ${ry} 0 0 1 ${cx - rx} ${cy}A${rx} ${ry} 0 0 1 ${cx + rx} ${cy}Z`;
    }
    case "line":
      return `M${at("x1")} ${at("y1")}L${at("x2")} ${at("y2")}`;
    default: {
      const points = svgNumbers(node.attributes.get("points") ?? "") ?? notPlain();
      if (points.length % 2 !== 0 || !points.every(Number.isFinite)) notPlain();
      if (points.length < 4) return "";
      const pairs = points.flatMap((p, i) => (i % 2 === 0 ? [`${i === 0 ? "M" : "L"}${p} ${points[i + 1]}`] : []));
      return pairs.join("") + (node.local === "polygon" ? "Z" : "");
    }
  }
}

/** The root's own attributes: its size and how its view box fits it (its place is the image's). */
const ROOT = new Set(["viewBox", "preserveAspectRatio", "width", "height", "x", "y"]);
const GEOMETRY = new Set([
  "d",
  "x",
  "y",
  "width",
  "height",
  "cx",
  "cy",
  "r",
  "rx",
  "ry",
  "x1",
  "y1",
  "x2",
  "y2",
  "points",
]);

/**
 * The plan for a sanitised drawing rasterised with its longer side at
 * `side` pixels, as an image of it is drawn; undefined when the drawing is
 * not plain enough to draw here.
 */
export function drawPlan(root: SvgNode, side: number): DrawPlan | undefined {
  try {
    const width = number(root.attributes.get("width"));
    const height = number(root.attributes.get("height"));
    // An image's natural size is whole pixels; other sizes are left to the image.
    if (!Number.isInteger(width) || !Number.isInteger(height) || width <= 0 || height <= 0) return undefined;
    const aspect = root.attributes.get("preserveAspectRatio")?.trim();
    if (aspect !== undefined && aspect !== "xMidYMid" && aspect !== "xMidYMid meet") return undefined;
    const scale = side / Math.max(width, height);
    const out = { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
    let view: Matrix = [out.width / width, 0, 0, out.height / height, 0, 0];
    const box = root.attributes.get("viewBox");
    if (box !== undefined) {
      const [x, y, w, h] = svgNumbers(box) ?? notPlain();
      const fit = Math.min(width / w!, height / h!);
      view = multiply(view, [fit, 0, 0, fit, (width - w! * fit) / 2 - x! * fit, (height - h! * fit) / 2 - y! * fit]);
    }
    const steps: DrawStep[] = [];
    const walk = (node: SvgNode, matrix: Matrix, inherited: Style, isRoot: boolean) => {
      if (LABELS.has(node.local)) return;
      const shape = SHAPES.has(node.local);
      if (!shape && node.local !== "g" && !isRoot) notPlain();
      for (const name of node.attributes.keys()) {
        const known = isRoot ? ROOT.has(name) : shape && GEOMETRY.has(name);
        if (!known && !HANDLED.has(name) && !IGNORED.has(name)) notPlain();
      }
      if (isRoot && node.attributes.has("transform")) notPlain();
      const style = styleOf(node.attributes, inherited);
      const opacity = unit(node.attributes.get("opacity"));
      const here = node.attributes.has("transform") ? multiply(matrix, transformMatrix(node)) : matrix;
      if (!shape) {
        // A group's opacity applies to its drawing as one layer, which a canvas does not draw shape by shape.
        if (opacity !== 1) notPlain();
        for (const child of node.children) if (typeof child !== "string") walk(child, here, style, false);
        return;
      }
      const d = outline(node);
      const filled = style.fill !== "none";
      const stroked = style.stroke !== "none" && style.strokeWidth > 0;
      if (opacity !== 1 && filled && stroked) notPlain();
      if (d === "" || (!filled && !stroked)) return;
      const dashes = style.dashes.some((n) => n < 0) || style.dashes.every((n) => n === 0) ? [] : style.dashes;
      steps.push({
        d,
        matrix: here,
        ...(filled ? { fill: { color: style.fill, alpha: style.fillOpacity * opacity, rule: style.fillRule } } : {}),
        ...(stroked
          ? {
              stroke: {
                color: style.stroke,
                alpha: style.strokeOpacity * opacity,
                width: style.strokeWidth,
                cap: style.cap,
                join: style.join,
                miterLimit: style.miterLimit,
                dashes,
                dashOffset: style.dashOffset,
              },
            }
          : {}),
      });
    };
    walk(root, view, INITIAL, true);
    return { ...out, steps };
  } catch (error) {
    if (error instanceof NotPlain) return undefined;
    throw error;
  }
}

/** The part of a 2D canvas context a plan is drawn with. */
export interface PlanContext<P> {
  setTransform(a: number, b: number, c: number, d: number, e: number, f: number): void;
  fillStyle: unknown;
  strokeStyle: unknown;
  globalAlpha: number;
  lineWidth: number;
  lineCap: CanvasLineCap;
  lineJoin: CanvasLineJoin;
  miterLimit: number;
  lineDashOffset: number;
  setLineDash(segments: number[]): void;
  fill(path: P, rule: CanvasFillRule): void;
  stroke(path: P): void;
  getImageData(x: number, y: number, width: number, height: number): unknown;
}

const sameMatrix = (m: Matrix, n: Matrix | undefined): boolean =>
  n !== undefined && m[0] === n[0] && m[1] === n[1] && m[2] === n[2] && m[3] === n[3] && m[4] === n[4] && m[5] === n[5];

/** How many shapes are painted between two read-backs of the canvas. */
const SHAPES_PER_BATCH = 500;

/**
 * Draws the plan's shapes in order; `outline` turns path data into the
 * context's path. A paint setting or transform is given to the context
 * only when it changes: the canvas parses each colour it is given, and
 * most drawings repeat a few paints and transforms over thousands of
 * shapes. The canvas only records what it is told until it is read: a
 * recording of thousands of shapes takes it several times as long to play
 * back as the same shapes in batches, so one pixel is read back after each
 * batch.
 */
export function paintPlan<P>(context: PlanContext<P>, plan: DrawPlan, outline: (d: string) => P): void {
  type Setting = "fillStyle" | "strokeStyle" | "globalAlpha" | "lineWidth" | "lineCap" | "lineJoin" | "miterLimit";
  const given: Partial<Record<Setting | "lineDashOffset" | "dashes", unknown>> = {};
  const set = <K extends Setting | "lineDashOffset">(name: K, value: PlanContext<P>[K]) => {
    if (given[name] === value) return;
    given[name] = value;
    context[name] = value;
  };
  let matrix: Matrix | undefined;
  for (let index = 0; index < plan.steps.length; index++) {
    if (index > 0 && index % SHAPES_PER_BATCH === 0) context.getImageData(0, 0, 1, 1);
    const step = plan.steps[index]!;
    const path = outline(step.d);
    const m = step.matrix;
    if (!sameMatrix(m, matrix)) {
      matrix = m;
      context.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    if (step.fill) {
      set("globalAlpha", step.fill.alpha);
      set("fillStyle", step.fill.color);
      context.fill(path, step.fill.rule);
    }
    if (step.stroke) {
      const s = step.stroke;
      set("globalAlpha", s.alpha);
      set("strokeStyle", s.color);
      set("lineWidth", s.width);
      set("lineCap", s.cap);
      set("lineJoin", s.join);
      set("miterLimit", s.miterLimit);
      const dashes = s.dashes.join(" ");
      if (given.dashes !== dashes) {
        given.dashes = dashes;
        context.setLineDash([...s.dashes]);
      }
      set("lineDashOffset", s.dashOffset);
      context.stroke(path);
    }
  }
}

/**
 * The sanitised drawing drawn here at `side` pixels on its longer side, on
 * an offscreen canvas; undefined when it is not plain or this thread has no
 * offscreen canvas.
 */
export function drawSvgPicture(
  root: SvgNode,
  side: number,
): { width: number; height: number; data: Uint8ClampedArray } | undefined {
  if (typeof OffscreenCanvas !== "function" || typeof Path2D !== "function") return undefined;
  const plan = drawPlan(root, side);
  if (!plan) return undefined;
  const context = new OffscreenCanvas(plan.width, plan.height).getContext("2d");
  if (!context) return undefined;
  // Drawings repeat shapes, each copy moved elsewhere: one outline serves them all.
  const outlines = new Map<string, Path2D>();
  paintPlan(context, plan, (d) => {
    let path = outlines.get(d);
    if (!path) outlines.set(d, (path = new Path2D(d)));
    return path;
  });
  return { width: plan.width, height: plan.height, data: context.getImageData(0, 0, plan.width, plan.height).data };
}
