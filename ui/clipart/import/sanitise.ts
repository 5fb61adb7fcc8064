// The SVG sanitiser: a drawing the user brings in is rebuilt from scratch
// out of plain drawing elements and bounded values, so that no script,
// link or outside reference survives and no size, scale or dash pattern can
// make rasterising it explode. Names are matched by namespace and local
// name, never by how the file spells them. No DOM: it runs in the clip-art
// worker as well as anywhere else.
import {
  checkGraphicSides,
  GraphicImportError,
  MAX_GRAPHIC_SIDE,
  MAX_SVG_CHARACTERS,
  MAX_SVG_DEPTH,
  MAX_SVG_ELEMENTS,
} from "./errors";
import { parseXml, type XmlElement } from "./xml";

export const SVG_NAMESPACE = "http://www.w3.org/2000/svg";

const SHAPES = ["path", "rect", "circle", "ellipse", "line", "polyline", "polygon"];
const LABELS = ["title", "desc"];
const GRADIENTS = ["linearGradient", "radialGradient"];
const CONTAINED = ["g", "defs", "svg", "clipPath", "text", ...SHAPES, ...GRADIENTS, ...LABELS];

/** Each kept element with the elements it may hold; anything else is dropped with all it holds. */
const CONTENT: ReadonlyMap<string, ReadonlySet<string>> = new Map(
  Object.entries({
    svg: CONTAINED,
    g: CONTAINED,
    defs: CONTAINED,
    clipPath: [...SHAPES, "text", ...LABELS],
    text: ["tspan", ...LABELS],
    tspan: ["tspan"],
    linearGradient: ["stop", ...LABELS],
    radialGradient: ["stop", ...LABELS],
    stop: [],
    title: [],
    desc: [],
    ...Object.fromEntries(SHAPES.map((s) => [s, LABELS])),
  }).map(([k, v]) => [k, new Set(v)]),
);
const HOLDS_TEXT = new Set(["text", "tspan", "title", "desc"]);

export const SVG_PRESENTATION_PROPERTIES = [
  "fill",
  "stroke",
  "fill-rule",
  "clip-rule",
  "clip-path",
  "stroke-width",
  "stroke-linecap",
  "stroke-linejoin",
  "stroke-miterlimit",
  "stroke-dasharray",
  "stroke-dashoffset",
  "opacity",
  "fill-opacity",
  "stroke-opacity",
  "stop-color",
  "stop-opacity",
  "font-family",
  "font-size",
  "font-weight",
  "font-style",
  "text-anchor",
  "dominant-baseline",
  "letter-spacing",
] as const;
const PRESENTATION: ReadonlySet<string> = new Set(SVG_PRESENTATION_PROPERTIES);

/** The attributes kept, in the order they are written. */
export const SVG_KEPT_ATTRIBUTES: readonly string[] = [
  "id",
  "viewBox",
  "preserveAspectRatio",
  "x",
  "y",
  "dx",
  "dy",
  "x1",
  "y1",
  "x2",
  "y2",
  "cx",
  "cy",
  "r",
  "rx",
  "ry",
  "fx",
  "fy",
  "width",
  "height",
  "d",
  "points",
  "transform",
  "gradientTransform",
  "gradientUnits",
  "spreadMethod",
  "offset",
  ...SVG_PRESENTATION_PROPERTIES,
];
const KEPT: ReadonlySet<string> = new Set(SVG_KEPT_ATTRIBUTES);
const KEPT_ORDER: ReadonlyMap<string, number> = new Map(SVG_KEPT_ATTRIBUTES.map((name, i) => [name, i]));
export const SVG_KEPT_ELEMENTS: ReadonlySet<string> = new Set(CONTENT.keys());

/** The smallest and largest scale a drawing may reach anywhere. */
const MIN_SCALE = 1 / 512;
const MAX_SCALE = 512;
const MAX_DASH_ENTRIES = 128;
/** Dashes shorter than the extent over this are too fine to draw. */
const DASH_FRACTION = 512;
/** Stroke widths and dash lengths are capped at this many extents. */
const STROKE_EXTENTS = 4;

const PLAIN_VALUE = /^[A-Za-z0-9_\s.,%#+()-]*$/;
const LOCAL_URL = /url\(#[\w.-]+\)/g;
const FAMILY = String.raw`\s*(?:"[\w -]+"|'[\w -]+'|[\w-]+(?: [\w-]+)*)\s*`;
const FONT_FAMILY = new RegExp(`^${FAMILY}(?:,${FAMILY})*$`);
const NUMBER = String.raw`[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?`;
const LENGTH = new RegExp(`^(${NUMBER})(px|mm|cm|in|pt|pc|%)?$`);
export const PLAIN_NUMBER = new RegExp(`^${NUMBER}$`);
const PX_PER_UNIT: Readonly<Record<string, number>> = {
  px: 1,
  mm: 96 / 25.4,
  cm: 96 / 2.54,
  in: 96,
  pt: 96 / 72,
  pc: 16,
};

/** Whether a value may be kept: plain characters, and "url(" only as a reference into the drawing. */
export function allowedSvgValue(name: string, value: string): boolean {
  if (name === "font-family") return FONT_FAMILY.test(value);
  if (!PLAIN_VALUE.test(value)) return false;
  return !/url\(/i.test(value) || !/url\(/i.test(value.replace(LOCAL_URL, ""));
}

interface Length {
  readonly value: number;
  readonly percent: boolean;
}

/** A length in user units (or a percentage); undefined when it is not one. */
function parseLength(text: string): Length | undefined {
  const match = LENGTH.exec(text.trim());
  if (!match) return undefined;
  const value = Number(match[1]) * (match[2] && match[2] !== "%" ? PX_PER_UNIT[match[2]]! : 1);
  return Number.isFinite(value) ? { value, percent: match[2] === "%" } : undefined;
}

/** A list of plain numbers split by white space or commas; undefined when one is not a number. */
export const svgNumbers = (text: string): number[] | undefined => {
  const parts = text.trim().split(/[\s,]+/);
  if (parts.length === 1 && parts[0] === "") return [];
  return parts.every((p) => PLAIN_NUMBER.test(p)) ? parts.map(Number) : undefined;
};

function parseViewBox(text: string): { width: number; height: number } {
  const box = svgNumbers(text);
  if (!box || box.length !== 4 || !box.every(Number.isFinite)) throw new GraphicImportError("unreadable");
  const [, , width, height] = box as [number, number, number, number];
  if (!(width > 0 && height > 0)) throw new GraphicImportError("unreadable");
  if (width > MAX_GRAPHIC_SIDE || height > MAX_GRAPHIC_SIDE) throw new GraphicImportError("tooBig");
  return { width, height };
}

/** How many numbers each transform function takes. */
const TRANSFORM_ARGUMENTS: Readonly<Record<string, readonly number[]>> = {
  matrix: [6],
  translate: [1, 2],
  scale: [1, 2],
  rotate: [1, 3],
  skewX: [1],
  skewY: [1],
};

export interface TransformStep {
  readonly name: "matrix" | "translate" | "scale" | "rotate" | "skewX" | "skewY";
  readonly args: readonly number[];
}

const TRANSFORM_STEP = /\s*(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^()]*)\)\s*,?/y;

/** A transform value's functions with their finite arguments, in order; undefined when malformed. */
function transformSteps(text: string): TransformStep[] | undefined {
  const steps: TransformStep[] = [];
  let at = 0;
  const rest = text.trim();
  while (at < rest.length) {
    TRANSFORM_STEP.lastIndex = at;
    const match = TRANSFORM_STEP.exec(rest);
    if (!match) return undefined;
    at = TRANSFORM_STEP.lastIndex;
    const args = svgNumbers(match[2]!);
    const name = match[1] as TransformStep["name"];
    if (!args || !args.every(Number.isFinite) || !TRANSFORM_ARGUMENTS[name]!.includes(args.length)) return undefined;
    steps.push({ name, args });
  }
  return steps;
}

/** The smallest and largest factor a transform's functions scale by. */
function transformScale(steps: readonly TransformStep[]): { min: number; max: number } | undefined {
  let min = 1;
  let max = 1;
  for (const { name, args } of steps) {
    let factors: [number, number] = [1, 1];
    const radians = (args[0]! * Math.PI) / 180;
    if (name === "scale") factors = [Math.abs(args[0]!), Math.abs(args[1] ?? args[0]!)];
    else if (name === "matrix") factors = singularValues(args[0]!, args[1]!, args[2]!, args[3]!);
    else if (name === "skewX") factors = singularValues(1, 0, Math.tan(radians), 1);
    else if (name === "skewY") factors = singularValues(1, Math.tan(radians), 0, 1);
    min *= Math.min(...factors);
    max *= Math.max(...factors);
  }
  return Number.isFinite(min) && Number.isFinite(max) ? { min, max } : undefined;
}

/** The singular values of the 2 × 2 matrix [a c; b d]. */
function singularValues(a: number, b: number, c: number, d: number): [number, number] {
  const sum = a * a + b * b + c * c + d * d;
  const det = a * d - b * c;
  const largest = Math.sqrt((sum + Math.sqrt(Math.max(0, sum * sum - 4 * det * det))) / 2);
  return [largest > 0 ? Math.abs(det) / largest : 0, largest];
}

/** A dash array checked against the extent: "none", its bounded entries, or undefined to drop it. */
function checkDashes(text: string, extent: number): string | undefined {
  if (text.trim() === "none") return "none";
  const parts = text.trim().split(/[\s,]+/);
  if (parts.length > MAX_DASH_ENTRIES) throw new GraphicImportError("tooBig");
  const entries = parts.map(parseLength);
  if (!entries.every((e): e is Length => e !== undefined && e.value >= 0)) return undefined;
  const inUnits = (e: Length) => (e.percent ? (e.value / 100) * extent : e.value);
  if (entries.every((e) => e.value === 0) || entries.some((e) => e.value > 0 && inUnits(e) < extent / DASH_FRACTION))
    return "none";
  return entries
    .map((e) =>
      e.percent ? `${Math.min(e.value, STROKE_EXTENTS * 100)}%` : String(Math.min(e.value, STROKE_EXTENTS * extent)),
    )
    .join(" ");
}

/** A stroke value bounded by the extent; undefined to drop it. */
function boundedStroke(name: string, text: string, extent: number): string | undefined {
  if (name === "stroke-miterlimit") {
    const n = PLAIN_NUMBER.test(text.trim()) ? Number(text) : NaN;
    return Number.isFinite(n) ? String(Math.min(32, Math.max(1, n))) : undefined;
  }
  const length = parseLength(text);
  if (!length) return undefined;
  const limit = length.percent ? STROKE_EXTENTS * 100 : STROKE_EXTENTS * extent;
  const unit = length.percent ? "%" : "";
  if (name === "stroke-width") return length.value < 0 ? undefined : `${Math.min(length.value, limit)}${unit}`;
  return `${Math.min(limit, Math.max(-limit, length.value))}${unit}`;
}

/** An element of the rebuilt drawing: its local name (all are SVG), kept attributes in writing order, and contents. */
export interface SvgNode {
  readonly local: string;
  readonly attributes: ReadonlyMap<string, string>;
  readonly children: readonly (SvgNode | string)[];
  /** Its transform's functions as read here; undefined when it has no transform or one that cannot be read. */
  readonly transform: readonly TransformStep[] | undefined;
}

interface Kept extends SvgNode {
  readonly attributes: Map<string, string>;
  readonly children: (Kept | string)[];
}

/** Attributes without a namespace on the allow list, the style's presentation properties over them, values checked. */
function keptAttributes(element: XmlElement, extent: number): Map<string, string> {
  const found = new Map<string, string>();
  let style = "";
  for (const a of element.attributes) {
    if (a.ns !== null) continue;
    if (KEPT.has(a.local)) found.set(a.local, a.value);
    else if (a.local === "style") style = a.value;
  }
  for (const declaration of style === "" ? [] : style.split(";")) {
    const colon = declaration.indexOf(":");
    if (colon < 0) continue;
    const property = declaration.slice(0, colon).trim().toLowerCase();
    const value = declaration.slice(colon + 1).trim();
    if (PRESENTATION.has(property) && allowedSvgValue(property, value)) found.set(property, value);
  }
  const kept = new Map<string, string>();
  // In writing order: an element has a few of the many names.
  const names = [...found.keys()];
  if (names.length > 1) names.sort((a, b) => KEPT_ORDER.get(a)! - KEPT_ORDER.get(b)!);
  for (const name of names) {
    const value = found.get(name)!;
    if (!allowedSvgValue(name, value)) continue;
    const bounded =
      name === "stroke-dasharray"
        ? checkDashes(value, extent)
        : name === "stroke-width" || name === "stroke-dashoffset" || name === "stroke-miterlimit"
          ? boundedStroke(name, value, extent)
          : value;
    if (bounded !== undefined) kept.set(name, bounded);
  }
  return kept;
}

/** The root's width or height in user units: a length, a percentage meaning the viewBox size, or the default. */
function rootSide(text: string | undefined, viewBoxSide: number | undefined, fallback: number): number {
  if (text === undefined) return viewBoxSide ?? fallback;
  const length = parseLength(text);
  if (!length) throw new GraphicImportError("unreadable");
  return length.percent ? (viewBoxSide ?? fallback) : length.value;
}

const escapeText = (text: string) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const escapeAttribute = (text: string) => escapeText(text).replace(/"/g, "&quot;");

function serialise(node: SvgNode | string, root: boolean): string {
  if (typeof node === "string") return escapeText(node);
  const attributes = [...node.attributes].map(([n, v]) => ` ${n}="${escapeAttribute(v)}"`).join("");
  const ns = root ? ` xmlns="${SVG_NAMESPACE}"` : "";
  const inner = node.children.map((c) => serialise(c, false)).join("");
  return inner === ""
    ? `<${node.local}${ns}${attributes}/>`
    : `<${node.local}${ns}${attributes}>${inner}</${node.local}>`;
}

/**
 * The drawing rebuilt from its safe parts, with the resolved width and
 * height on its root. Throws `GraphicImportError` "tooBig" or "unreadable".
 */
export function sanitiseSvg(text: string): string {
  return serialiseSvg(sanitiseSvgTree(text));
}

/** A rebuilt drawing's text. */
export const serialiseSvg = (root: SvgNode): string => serialise(root, true);

/** The rebuilt drawing as a tree, before it is written out: what `sanitiseSvg` writes. */
export function sanitiseSvgTree(text: string): SvgNode {
  // 1. Size, and no document types or entities at all.
  if (text.length > MAX_SVG_CHARACTERS) throw new GraphicImportError("tooBig");
  if (/<!(DOCTYPE|ENTITY)/i.test(text)) throw new GraphicImportError("unreadable");
  // 2. A well-formed document with an SVG root.
  const source = parseXml(text);
  if (source.ns !== SVG_NAMESPACE || source.local !== "svg") throw new GraphicImportError("unreadable");
  // 3. The drawing's size and extent.
  const attribute = (e: XmlElement, name: string) => e.attributes.find((a) => a.ns === null && a.local === name)?.value;
  const viewBoxText = attribute(source, "viewBox");
  const viewBox = viewBoxText === undefined ? undefined : parseViewBox(viewBoxText);
  const width = rootSide(attribute(source, "width"), viewBox?.width, 300);
  const height = rootSide(attribute(source, "height"), viewBox?.height, 150);
  checkGraphicSides(width, height);
  const extent = viewBox ? Math.max(viewBox.width, viewBox.height) : Math.max(width, height);

  // 4 to 7. The copy, its attributes and values, and the scales along each path.
  let count = 0;
  let degenerate = false;
  let nested = false;
  let largest = 1;
  const copy = (element: XmlElement, depth: number, outer: { min: number; max: number }): Kept => {
    if (++count > MAX_SVG_ELEMENTS || depth > MAX_SVG_DEPTH) throw new GraphicImportError("tooBig");
    const attributes = keptAttributes(element, extent);
    let { min, max } = outer;
    const text = attributes.get("transform");
    const transform = text === undefined ? undefined : transformSteps(text);
    if (text !== undefined) {
      const scale = transform && transformScale(transform);
      if (!scale) degenerate = true;
      else [min, max] = [min * scale.min, max * scale.max];
    }
    if (element.local === "svg" && depth > 1) {
      nested = true;
      const box = attributes.get("viewBox");
      const inner = box === undefined ? undefined : svgNumbers(box);
      if (inner !== undefined) {
        const side = (name: string) => {
          const length = parseLength(attributes.get(name) ?? "100%");
          return length === undefined ? NaN : length.percent ? (length.value / 100) * extent : length.value;
        };
        const factors = [Math.abs(side("width") / inner[2]!), Math.abs(side("height") / inner[3]!)];
        if (inner.length !== 4 || !factors.every(Number.isFinite)) degenerate = true;
        else [min, max] = [min * Math.min(...factors), max * Math.max(...factors)];
      }
    }
    if (!(min >= MIN_SCALE && max <= MAX_SCALE)) degenerate = true;
    if (Number.isFinite(max)) largest = Math.max(largest, max);
    else degenerate = true;
    const allowed = CONTENT.get(element.local)!;
    const children: (Kept | string)[] = [];
    for (const child of element.children) {
      if (typeof child === "string") {
        if (HOLDS_TEXT.has(element.local)) children.push(child);
      } else if (child.ns === SVG_NAMESPACE && allowed.has(child.local)) {
        children.push(copy(child, depth + 1, { min, max }));
      }
    }
    return { local: element.local, attributes, children, transform };
  };
  const root = copy(source, 1, { min: 1, max: 1 });

  // 8. Dashes again, now that the scales are known.
  const scaledExtent = extent * largest;
  const redash = (node: Kept) => {
    const dashes = node.attributes.get("stroke-dasharray");
    if (dashes !== undefined) {
      const percent = dashes.includes("%");
      const none = degenerate || !Number.isFinite(scaledExtent) || (percent && (nested || scaledExtent > extent));
      node.attributes.set("stroke-dasharray", none ? "none" : (checkDashes(dashes, scaledExtent) ?? "none"));
    }
    for (const child of node.children) if (typeof child !== "string") redash(child);
  };
  redash(root);

  // 9. The resolved size on the root.
  root.attributes.set("width", String(width));
  root.attributes.set("height", String(height));
  const ordered = new Map(
    SVG_KEPT_ATTRIBUTES.filter((n) => root.attributes.has(n)).map((n) => [n, root.attributes.get(n)!]),
  );
  return { ...root, attributes: ordered };
}

/**
 * Whether the text is already plain drawing: an SVG the sanitiser takes,
 * every element and attribute one it keeps (a style of kept properties
 * included), every value one it allows. Nothing it would drop is there.
 */
export function isPlainSvg(text: string): boolean {
  let root: XmlElement;
  try {
    sanitiseSvg(text);
    root = parseXml(text);
  } catch {
    return false;
  }
  const plain = (element: XmlElement): boolean =>
    element.ns === SVG_NAMESPACE &&
    SVG_KEPT_ELEMENTS.has(element.local) &&
    element.attributes.every((a) => {
      if (a.ns !== null) return false;
      if (a.local !== "style") return KEPT.has(a.local) && allowedSvgValue(a.local, a.value);
      return a.value.split(";").every((declaration) => {
        if (declaration.trim() === "") return true;
        const colon = declaration.indexOf(":");
        const property = declaration.slice(0, colon).trim().toLowerCase();
        return (
          colon > 0 && PRESENTATION.has(property) && allowedSvgValue(property, declaration.slice(colon + 1).trim())
        );
      });
    }) &&
    element.children.every((c) =>
      typeof c === "string"
        ? HOLDS_TEXT.has(element.local) || c.trim() === ""
        : CONTENT.get(element.local)!.has(c.local) && plain(c),
    );
  return plain(root);
}
