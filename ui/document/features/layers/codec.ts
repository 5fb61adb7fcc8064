import { decodeRle1, encodeRle1 } from "../rle1";
import { clamp, encodeOutline, readGradient, readOutline, readPlaceholder, readReference } from "./content-readers";
import { compositeHash, LayerStack } from "./stack";
import type { FontRef, Layer, LetteringSettings, TextContent } from "./types";

type Fields = Record<string, unknown>;

const isObject = (v: unknown): v is Fields => !!v && typeof v === "object" && !Array.isArray(v);
const whole = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? Math.trunc(v) : 0);
const MAX_STAMP_CELLS = 4_000_000;
const MAX_NAME = 200;

function readText(value: unknown): TextContent | undefined {
  if (!isObject(value) || !isObject(value.render) || !isObject(value.settings) || !isObject(value.font))
    return undefined;
  const { render } = value;
  const cols = render.cols;
  const rows = render.rows;
  if (!Number.isInteger(cols) || !Number.isInteger(rows) || (cols as number) < 0 || (rows as number) < 0)
    return undefined;
  const count = (cols as number) * (rows as number);
  if (count > MAX_STAMP_CELLS) return undefined;
  const cells = decodeRle1(render.cells, count);
  if (!cells) return undefined;
  const settings: LetteringSettings = {
    ...structuredClone(value.settings),
    sizeRows: clamp(whole(value.settings.sizeRows), 1, 400),
  };
  const text: { -readonly [K in keyof TextContent]: TextContent[K] } = {
    font: structuredClone(value.font) as FontRef,
    settings,
    col: whole(value.col),
    row: whole(value.row),
    render: {
      dx: whole(render.dx),
      dy: whole(render.dy),
      stamp: { cols: cols as number, rows: rows as number, cells },
    },
    nameFollowsWords: value.nameFollowsWords === true,
  };
  const placeholder = readPlaceholder(value.placeholder);
  if (placeholder) text.placeholder = placeholder;
  return text;
}

/** One stored layer decoded against the grid, or undefined when it is dropped. */
function decodeLayer(value: unknown, cols: number, rows: number): Layer | undefined {
  if (!isObject(value) || typeof value.id !== "string") return undefined;
  const base = {
    id: value.id,
    name: typeof value.name === "string" ? value.name.slice(0, MAX_NAME) : "",
    visible: value.visible !== false,
    locked: value.locked === true,
  };
  switch (value.kind) {
    case "stitch": {
      const cells = decodeRle1(value.cells, cols * rows);
      if (!cells) return undefined;
      const layer: Layer = { ...base, kind: "stitch", cells };
      if (value.pasted === true) layer.pasted = true;
      const outline = value.outline === undefined ? undefined : readOutline(value.outline, cols * rows);
      if (outline) layer.outline = outline;
      const gradient = value.gradient === undefined ? undefined : readGradient(value.gradient);
      if (gradient) layer.gradient = gradient;
      return layer;
    }
    case "text": {
      const text = readText(value.text);
      return text ? { ...base, kind: "text", text } : undefined;
    }
    case "reference": {
      const reference = readReference(value.reference);
      return reference ? { ...base, kind: "reference", reference } : undefined;
    }
    case "fractional":
    case "backstitch":
      return { ...base, kind: value.kind };
    default:
      return undefined;
  }
}

/**
 * The stored stack decoded against the grid, before its composite is
 * checked; undefined when the record must be removed (not an object, a
 * newer version, another grid size, no layer list, or no stitch layer left).
 */
export function decodeStack(value: unknown, cols: number, rows: number): LayerStack | undefined {
  if (!isObject(value)) return undefined;
  if (typeof value.version === "number" && value.version > 1) return undefined;
  if (value.cols !== cols || value.rows !== rows || !Array.isArray(value.layers)) return undefined;
  const layers: Layer[] = [];
  const ids = new Set<string>();
  for (const item of value.layers) {
    const layer = decodeLayer(item, cols, rows);
    if (!layer || ids.has(layer.id)) continue;
    ids.add(layer.id);
    layers.push(layer);
  }
  if (!layers.some((l) => l.kind === "stitch")) return undefined;
  const lastNumber =
    Number.isInteger(value.lastNumber) && (value.lastNumber as number) >= 1 ? (value.lastNumber as number) : 1;
  return new LayerStack(cols, rows, layers, { lastNumber });
}

function encodeText(text: TextContent): object {
  const { render, placeholder, ...rest } = text;
  const out: Fields = {
    font: structuredClone(rest.font),
    settings: structuredClone(rest.settings),
    col: rest.col,
    row: rest.row,
    nameFollowsWords: rest.nameFollowsWords,
  };
  if (placeholder) out.placeholder = structuredClone(placeholder);
  const { stamp } = render;
  out.render = { dx: render.dx, dy: render.dy, cols: stamp.cols, rows: stamp.rows, cells: encodeRle1(stamp.cells) };
  return out;
}

/** The stored form of a layer; nested records are copies, so readers of a view cannot reach the live stack. */
function encodeLayer(layer: Layer): object {
  const out: Fields = {
    id: layer.id,
    kind: layer.kind,
    name: layer.name,
    visible: layer.visible,
    locked: layer.locked,
  };
  if (layer.kind === "stitch") {
    out.cells = encodeRle1(layer.cells);
    if (layer.pasted) out.pasted = true;
    if (layer.outline) out.outline = encodeOutline(layer.outline);
    if (layer.gradient) out.gradient = structuredClone(layer.gradient);
  } else if (layer.kind === "text") {
    out.text = encodeText(layer.text);
  } else if (layer.kind === "reference") {
    out.reference = structuredClone(layer.reference);
  }
  return out;
}

/** The fields of the stored form, in their written order, each computed when read. */
export function storedFields(stack: LayerStack): Record<string, () => unknown> {
  return {
    version: () => 1,
    cols: () => stack.cols,
    rows: () => stack.rows,
    lastNumber: () => stack.lastNumber,
    composite: () => compositeHash(stack.composite()),
    layers: () => stack.layers.map(encodeLayer),
  };
}
