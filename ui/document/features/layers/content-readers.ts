import { decodeRle1, encodeRle1 } from "../rle1";
import type { GradientFill, GradientStop, LetteringPlaceholder, OutlineSettings, ReferenceContent } from "./types";

// Readers of the nested records a stored layer carries. Each gives the
// record in its decoded form, or undefined when it cannot be read.

type Fields = Record<string, unknown>;

const isObject = (v: unknown): v is Fields => !!v && typeof v === "object" && !Array.isArray(v);
const isText = (v: unknown, max: number): v is string => typeof v === "string" && v.length <= max;
const isWhole = (v: unknown, min: number, max: number): v is number =>
  Number.isInteger(v) && (v as number) >= min && (v as number) <= max;
const finiteOr = (v: unknown, fallback: number): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
const oneOf = <T extends string>(v: unknown, values: readonly T[]): v is T => values.includes(v as T);
export const clamp = (v: number, min: number, max: number): number => Math.min(max, Math.max(min, v));

export function readOutline(value: unknown, cellCount: number): OutlineSettings | undefined {
  if (!isObject(value)) return undefined;
  const { scope, width, craftReal, side, corners, key, background, selection } = value;
  if (!oneOf(scope, ["design", "shapes", "selection"] as const) || !isWhole(width, 1, Number.MAX_SAFE_INTEGER))
    return undefined;
  if (!oneOf(side, ["outside", "inside"] as const) || !oneOf(corners, ["square", "rounded"] as const)) return undefined;
  if (!isWhole(key, 1, 65535)) return undefined;
  if (background !== undefined && background !== null && !isWhole(background, 0, 65535)) return undefined;
  const out: OutlineSettings = {
    scope,
    width,
    craftReal: craftReal !== false,
    side,
    corners,
    key,
    background: typeof background === "number" ? background : null,
  };
  if (selection === undefined) return out;
  const bytes = decodeRle1(selection, cellCount, 255);
  return bytes ? { ...out, selection: Uint8Array.from(bytes) } : undefined;
}

export function encodeOutline(outline: OutlineSettings): object {
  const { selection, ...rest } = outline;
  return selection ? { ...rest, selection: encodeRle1(selection) } : { ...rest };
}

function readRgb(value: unknown): GradientStop["color"] | undefined {
  if (!isObject(value)) return undefined;
  const { r, g, b } = value;
  return isWhole(r, 0, 255) && isWhole(g, 0, 255) && isWhole(b, 0, 255) ? { r, g, b } : undefined;
}

function readPoint(value: unknown): { col: number; row: number } | undefined {
  if (!isObject(value)) return undefined;
  const { col, row } = value;
  return typeof col === "number" && Number.isFinite(col) && typeof row === "number" && Number.isFinite(row)
    ? { col, row }
    : undefined;
}

function readStop(value: unknown): GradientStop | undefined {
  if (!isObject(value) || typeof value.location !== "number" || !Number.isFinite(value.location)) return undefined;
  const color = readRgb(value.color);
  if (!color) return undefined;
  const stop: { -readonly [K in keyof GradientStop]: GradientStop[K] } = { location: value.location, color };
  if (isWhole(value.key, 0, 65535)) stop.key = value.key;
  if (typeof value.opacity === "number" && Number.isFinite(value.opacity)) stop.opacity = clamp(value.opacity, 0, 1);
  return stop;
}

export function readGradient(value: unknown): GradientFill | undefined {
  if (!isObject(value)) return undefined;
  const { type, blend } = value;
  if (!oneOf(type, ["linear", "radial", "angle", "reflected", "diamond"] as const)) return undefined;
  if (!oneOf(blend, ["bands", "dither", "confetti"] as const)) return undefined;
  if (!Array.isArray(value.stops) || value.stops.length < 2) return undefined;
  const stops = value.stops.map(readStop);
  if (!stops.every((s): s is GradientStop => !!s)) return undefined;
  const start = readPoint(value.start);
  const end = readPoint(value.end);
  if (!start || !end) return undefined;
  const out: { -readonly [K in keyof GradientFill]: GradientFill[K] } = {
    name: typeof value.name === "string" ? value.name.slice(0, 200) : "Custom gradient",
    type,
    blend,
    stops,
    steps: isWhole(value.steps, 2, 12) ? value.steps : 5,
    start,
    end,
  };
  if (typeof value.presetId === "string") out.presetId = value.presetId;
  if (typeof value.family === "string") out.family = value.family;
  if (value.reverse === true) out.reverse = true;
  if (value.matchToYarn === true) out.matchToYarn = true;
  if (Array.isArray(value.midpoints)) out.midpoints = value.midpoints.map((m) => finiteOr(m, 0.5));
  return out;
}

export function readPlaceholder(value: unknown): LetteringPlaceholder | undefined {
  if (!isObject(value)) return undefined;
  const { label, kind, sample, overflow, dateFormat, maxLetters, frame } = value;
  if (!isText(label, 120) || label.trim() === "" || !oneOf(kind, ["words", "date"] as const)) return undefined;
  if (!isText(sample, 500) || !oneOf(overflow, ["shrink", "stop"] as const)) return undefined;
  if (dateFormat !== undefined && !isText(dateFormat, 40)) return undefined;
  if (maxLetters !== undefined && !isWhole(maxLetters, 1, 500)) return undefined;
  const out: { -readonly [K in keyof LetteringPlaceholder]: LetteringPlaceholder[K] } = {
    label,
    kind,
    sample,
    overflow,
  };
  if (dateFormat !== undefined) out.dateFormat = dateFormat;
  if (maxLetters !== undefined) out.maxLetters = maxLetters;
  if (
    isObject(frame) &&
    isWhole(frame.before, 0, 100000) &&
    isWhole(frame.after, 0, 100000) &&
    typeof frame.sizeRows === "number"
  ) {
    out.frame = {
      before: frame.before,
      after: frame.after,
      sizeRows: clamp(Math.round(finiteOr(frame.sizeRows, 1)), 1, 400),
    };
  }
  return out;
}

export function readReference(value: unknown): ReferenceContent | undefined {
  if (
    !isObject(value) ||
    !isObject(value.image) ||
    typeof value.image.dataUrl !== "string" ||
    !isObject(value.placement)
  ) {
    return undefined;
  }
  const { image, placement } = value;
  // A photo that cannot be seen is of no use: missing, broken and 0 opacity read as 0.4.
  const given = typeof value.opacity === "number" && Number.isFinite(value.opacity) ? clamp(value.opacity, 0, 1) : 0;
  const opacity = given === 0 ? 0.4 : given;
  const out: { -readonly [K in keyof ReferenceContent]: ReferenceContent[K] } = {
    image: { dataUrl: image.dataUrl as string, width: finiteOr(image.width, 0), height: finiteOr(image.height, 0) },
    placement: {
      x: finiteOr(placement.x, 0),
      y: finiteOr(placement.y, 0),
      w: finiteOr(placement.w, 1),
      h: finiteOr(placement.h, 1),
    },
    opacity,
  };
  if (isObject(value.transform)) {
    const turns = Number.isInteger(value.transform.quarterTurns) ? (value.transform.quarterTurns as number) : 0;
    out.transform = { quarterTurns: ((turns % 4) + 4) % 4, flipX: value.transform.flipX === true };
  }
  return out;
}
