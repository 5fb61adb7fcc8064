// Graphics pack files: ready-made stitch art in a JSON file, checked field
// by field (every size and count before anything is allocated for it) and
// refused with a code and a reason that names the place.

export const PACK_FORMAT = "marrowlace.graphic-pack";
export const PACK_MAX_BYTES = 8 * 1024 * 1024;
export const PACK_MAX_GRAPHICS = 12;
export const PACK_MAX_SIZES = 4;
export const PACK_MAX_SIDE = 200;
export const PACK_MAX_FULL_COLOURS = 16;
export const PACK_MAX_SIMPLE_COLOURS = 5;
export const PACK_MAX_SLOTS = 24;
export const PACK_MAX_SLOT_CHARS = 40;
/** A cell byte that leaves the cell empty. */
export const PACK_EMPTY_CELL = 255;

export interface PackColour {
  readonly hex: string;
  readonly name: string;
}
export interface PackArt {
  readonly palette: readonly PackColour[];
  /** One byte per cell, row by row: an index into the palette, or 255 for an empty cell. */
  readonly cells: Uint8Array;
}
export interface PackSize {
  readonly cols: number;
  readonly rows: number;
  readonly full: PackArt;
  readonly simple: PackArt;
}
export interface PackSlot {
  readonly id: string;
  readonly label: string;
  readonly sizeIndex: number;
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
  readonly maxChars: number;
  readonly align: "center" | "left";
}
export interface PackGraphic {
  readonly id: string;
  readonly name: string;
  readonly kind: "art" | "logo";
  readonly sizes: readonly PackSize[];
  readonly logo?: { readonly slots: readonly PackSlot[] };
}
export interface GraphicPack {
  readonly version: number;
  readonly packId: string;
  readonly name: string;
  readonly graphics: readonly PackGraphic[];
}

export type PackReadCode = "TOO_LARGE" | "NOT_A_PACK" | "NOT_TEXT" | "INVALID_JSON" | "NEWER_VERSION" | "INVALID_PACK";
export type PackReadResult =
  | { readonly ok: true; readonly pack: GraphicPack }
  | { readonly ok: false; readonly code: PackReadCode; readonly reason: string };

export const PACK_REASONS = {
  TOO_LARGE: "This graphics pack is larger than 8 MB.",
  NOT_A_PACK: "This file is not a Marrowlace graphics pack.",
  EMPTY: "This graphics pack file is empty.",
  NO_VERSION: "This graphics pack has no readable version.",
  NOT_TEXT: "This graphics pack file is damaged (it is not readable text).",
  INVALID_JSON: "This graphics pack file is damaged (it could not be read).",
  NEWER_VERSION: "This graphics pack needs a newer version of Marrowlace. Update Marrowlace to use it.",
  UNEXPECTED: "This graphics pack file could not be checked.",
} as const;

/** A refusal of the pack's content, its reason naming the place. */
class Invalid extends Error {}

const fail = (code: PackReadCode, reason: string): PackReadResult => ({ ok: false, code, reason });

type Fields = Record<string, unknown>;
const isObject = (v: unknown): v is Fields => typeof v === "object" && v !== null && !Array.isArray(v);
const ID = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;
// Control characters, and surrogates without their other half.
const UNSHOWABLE =
  /[\u0000-\u001f\u007f-\u009f]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/;

function text(place: string, value: unknown, what: string): string {
  if (typeof value !== "string") throw new Invalid(`${place} has no ${what}.`);
  const trimmed = value.trim();
  if (trimmed === "") throw new Invalid(`${place} has an empty ${what}.`);
  if (trimmed.length > 80) throw new Invalid(`${place}: the ${what} is longer than 80 characters.`);
  if (UNSHOWABLE.test(trimmed)) throw new Invalid(`${place}: the ${what} has characters that can't be shown.`);
  return trimmed;
}

function id(place: string, value: unknown): string {
  if (typeof value !== "string" || value.length > 64 || !ID.test(value))
    throw new Invalid(`${place} has a missing or badly formed id.`);
  return value;
}

function whole(place: string, fields: Fields, name: string, min: number, max: number): number {
  const v = fields[name];
  if (typeof v !== "number" || !Number.isInteger(v) || v < min || v > max)
    throw new Invalid(`${place}: "${name}" must be a whole number from ${min} to ${max}.`);
  return v;
}

function list(place: string, value: unknown, what: string, max: number): unknown[] {
  if (!Array.isArray(value) || value.length === 0) throw new Invalid(`${place} has no list of ${what}.`);
  if (value.length > max) throw new Invalid(`${place} has ${value.length} ${what}; the most allowed is ${max}.`);
  return value;
}

const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const BASE64_VALUE = new Int16Array(128).fill(-1);
for (let i = 0; i < BASE64.length; i++) BASE64_VALUE[BASE64.charCodeAt(i)] = i;

/** Standard Base64 (padding only at the end) of exactly `count` bytes, or null. */
function decodeCells(textValue: string, count: number): Uint8Array | null {
  const pad = textValue.endsWith("==") ? 2 : textValue.endsWith("=") ? 1 : 0;
  if ((textValue.length / 4) * 3 - pad !== count) return null;
  const out = new Uint8Array(count);
  let o = 0;
  for (let i = 0; i < textValue.length; i += 4) {
    let group = 0;
    for (let j = 0; j < 4; j++) {
      const at = i + j;
      const c = textValue.charCodeAt(at);
      const padding = c === 61 && at >= textValue.length - pad;
      const v = padding ? 0 : c < 128 ? BASE64_VALUE[c] : -1;
      if (v < 0) return null;
      group = (group << 6) | v;
    }
    for (let k = 2; k >= 0 && o < count; k--) out[o++] = (group >> (8 * k)) & 255;
  }
  return out;
}

function art(place: string, value: unknown, cols: number, rows: number, maxColours: number): PackArt {
  if (!isObject(value)) throw new Invalid(`${place} has no colours.`);
  const palette = list(place, value.palette, "colours", maxColours).map((c, i): PackColour => {
    const at = `${place}, colour ${i + 1}`;
    if (!isObject(c) || typeof c.hex !== "string" || !/^#[0-9a-fA-F]{6}$/.test(c.hex))
      throw new Invalid(`${at} is not a #rrggbb colour.`);
    return { hex: c.hex.toLowerCase(), name: text(at, c.name, "name") };
  });
  const count = cols * rows;
  const grid = value.cells;
  if (typeof grid !== "string" || grid.length !== Math.ceil(count / 3) * 4)
    throw new Invalid(`${place}: the stitch grid is the wrong length for ${cols} × ${rows}.`);
  const cells = decodeCells(grid, count);
  if (!cells) throw new Invalid(`${place}: the stitch grid is damaged.`);
  let filled = false;
  for (const k of cells) {
    if (k === PACK_EMPTY_CELL) continue;
    if (k >= palette.length)
      throw new Invalid(`${place}: a stitch uses colour ${k}, but there are only ${palette.length} colours.`);
    filled = true;
  }
  if (!filled) throw new Invalid(`${place} has no stitches.`);
  return { palette, cells };
}

function slot(place: string, value: unknown, sizes: readonly PackSize[]): PackSlot {
  if (!isObject(value)) throw new Invalid(`${place} has a missing or badly formed id.`);
  const slotId = id(place, value.id);
  const label = text(place, value.label, "label");
  const sizeIndex = whole(place, value, "sizeIndex", 0, sizes.length - 1);
  const { cols, rows } = sizes[sizeIndex];
  const x = whole(place, value, "x", 0, cols - 1);
  const y = whole(place, value, "y", 0, rows - 1);
  const w = whole(place, value, "w", 1, cols - x);
  const h = whole(place, value, "h", 1, rows - y);
  const maxChars = whole(place, value, "maxChars", 1, PACK_MAX_SLOT_CHARS);
  if (value.align !== "center" && value.align !== "left")
    throw new Invalid(`${place}: "align" must be "center" or "left".`);
  return { id: slotId, label, sizeIndex, x, y, w, h, maxChars, align: value.align };
}

function graphic(index: number, value: unknown): PackGraphic {
  let place = `Graphic ${index + 1}`;
  if (!isObject(value)) throw new Invalid(`${place} has a missing or badly formed id.`);
  const graphicId = id(place, value.id);
  const name = text(place, value.name, "name");
  place = `Graphic ${index + 1} (“${name}”)`;
  if (value.kind !== "art" && value.kind !== "logo") throw new Invalid(`${place}: "kind" must be "art" or "logo".`);
  const sizes = list(place, value.sizes, "sizes", PACK_MAX_SIZES).map((s, i): PackSize => {
    const at = `${place}, size ${i + 1}`;
    if (!isObject(s)) throw new Invalid(`${at}: "cols" must be a whole number from 1 to ${PACK_MAX_SIDE}.`);
    const cols = whole(at, s, "cols", 1, PACK_MAX_SIDE);
    const rows = whole(at, s, "rows", 1, PACK_MAX_SIDE);
    return {
      cols,
      rows,
      full: art(`${at}, full colours`, s.full, cols, rows, PACK_MAX_FULL_COLOURS),
      simple: art(`${at}, simple colours`, s.simple, cols, rows, PACK_MAX_SIMPLE_COLOURS),
    };
  });
  const logo = value.logo;
  if (value.kind === "art") {
    if (logo !== undefined) throw new Invalid(`${place} has text slots but is not a logo.`);
    return { id: graphicId, name, kind: "art", sizes };
  }
  if (!isObject(logo) || !Array.isArray(logo.slots) || logo.slots.length === 0)
    throw new Invalid(`${place} is a logo but has no text slots.`);
  const slots = list(place, logo.slots, "text slots", PACK_MAX_SLOTS).map((s, i) =>
    slot(`${place}, text slot ${i + 1}`, s, sizes),
  );
  if (new Set(slots.map((s) => s.id)).size !== slots.length)
    throw new Invalid(`${place} has two text slots with the same id.`);
  return { id: graphicId, name, kind: "logo", sizes, logo: { slots } };
}

function utf8Length(s: string): number {
  let n = 0;
  for (const ch of s) {
    const c = ch.codePointAt(0)!;
    n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return n;
}

/** Reads a pack file's bytes or text: the pack, or the code and reason it is refused for. */
export function readGraphicPack(input: unknown): PackReadResult {
  try {
    let source: string;
    if (typeof input === "string") {
      if (input.length > PACK_MAX_BYTES || utf8Length(input) > PACK_MAX_BYTES)
        return fail("TOO_LARGE", PACK_REASONS.TOO_LARGE);
      source = input;
    } else if (input instanceof Uint8Array) {
      if (input.length > PACK_MAX_BYTES) return fail("TOO_LARGE", PACK_REASONS.TOO_LARGE);
      try {
        source = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(input);
      } catch {
        return fail("NOT_TEXT", PACK_REASONS.NOT_TEXT);
      }
    } else {
      return fail("NOT_A_PACK", PACK_REASONS.NOT_A_PACK);
    }
    if (source.charCodeAt(0) === 0xfeff) source = source.slice(1);
    if (source.trim() === "") return fail("NOT_A_PACK", PACK_REASONS.EMPTY);
    let value: unknown;
    try {
      value = JSON.parse(source);
    } catch {
      return fail("INVALID_JSON", PACK_REASONS.INVALID_JSON);
    }
    if (!isObject(value) || value.format !== PACK_FORMAT) return fail("NOT_A_PACK", PACK_REASONS.NOT_A_PACK);
    const version = value.version;
    if (typeof version !== "number" || !Number.isInteger(version) || version < 1)
      return fail("NOT_A_PACK", PACK_REASONS.NO_VERSION);
    if (version > 1) return fail("NEWER_VERSION", PACK_REASONS.NEWER_VERSION);
    try {
      const packId = id("The pack", value.packId);
      const name = text("The pack", value.name, "name");
      const graphics = list("The pack", value.graphics, "graphics", PACK_MAX_GRAPHICS).map((g, i) => graphic(i, g));
      if (new Set(graphics.map((g) => g.id)).size !== graphics.length)
        throw new Invalid("The pack has two graphics with the same id.");
      return { ok: true, pack: { version, packId, name, graphics } };
    } catch (error) {
      if (error instanceof Invalid) return fail("INVALID_PACK", error.message);
      throw error;
    }
  } catch {
    return fail("INVALID_PACK", PACK_REASONS.UNEXPECTED);
  }
}
