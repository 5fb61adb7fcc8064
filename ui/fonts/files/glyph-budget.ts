// Bounds on the work one glyph's outline can cost. The font library decodes
// a TrueType glyph in time that grows with its points times its contours,
// reads a glyph's points wherever its location says, past its own bytes and
// past the number of glyphs the font declares, and a composite glyph decodes
// every component again wherever it is used, so a damaged font can make one
// letter cost seconds and hundreds of megabytes. A font is checked once,
// before anything asks it for an outline: every glyph its locations reach is
// walked within its own bytes, its contours and points counted, each
// composite's cost summed over its components (remembered per glyph, so the
// walk stays linear).
import { FontFileError } from "./limits";
import type { ParsedFont } from "./parse";

/** A simple glyph's decoding costs its points times its contours; above this it is refused. */
export const MAX_GLYPH_WORK = 1_048_576;
/** Glyphs a font may locate: the most a glyph id can name. */
export const MAX_GLYPHS = 65_535;
/** Contours of one simple glyph. */
export const MAX_GLYPH_CONTOURS = 4_096;
/** Points of one simple glyph. */
export const MAX_GLYPH_POINTS = 16_384;
/** Components inside components, as deep as a font may nest them. */
export const MAX_COMPONENT_DEPTH = 16;
/** What a WOFF file's tables may unpack to, together. */
export const MAX_TABLE_BYTES = 67_108_864;

const REPEAT = 0x08;
const X_SHORT = 0x02;
const Y_SHORT = 0x04;
const SAME_X = 0x10;
const SAME_Y = 0x20;
const MORE_COMPONENTS = 0x20;
const ARGS_ARE_WORDS = 0x01;
const HAS_SCALE = 0x08;
const HAS_XY_SCALE = 0x40;
const HAS_TWO_BY_TWO = 0x80;

interface TableStream {
  readonly buffer: Uint8Array;
  readonly pos: number;
}

/** The font library's own view of its tables (not part of its published interface). */
interface FontInternals {
  readonly directory?: { readonly tables?: Readonly<Record<string, { readonly length?: number }>> };
  readonly loca?: { readonly offsets?: ArrayLike<number> };
  _getTableStream?(tag: string): TableStream | null;
}

const refuse = (why: string): never => {
  throw new FontFileError(`The font's outlines are damaged (${why}).`);
};

/** Throws `FontFileError` when a glyph of the font would cost more than the bounds allow to decode. */
export function checkGlyphBudget(font: ParsedFont): void {
  const internals = font as unknown as FontInternals;
  const tables = internals.directory?.tables ?? {};
  let unpacked = 0;
  for (const table of Object.values(tables)) unpacked += table.length ?? 0;
  if (unpacked > MAX_TABLE_BYTES) refuse("its tables are too large");
  if (!tables.glyf) return; // outlines of another kind: the worker's deadline bounds them
  const offsets = internals.loca?.offsets;
  const stream = internals._getTableStream?.("glyf");
  if (!offsets || !stream) return refuse("no glyph locations");
  // The font library draws every glyph its locations reach, whatever the
  // font says its glyph count is.
  const count = offsets.length - 1;
  if (count > MAX_GLYPHS) refuse("it locates too many glyphs");
  const base = stream.pos;
  const bytes = stream.buffer;
  const tableEnd = Math.min(bytes.length, base + (tables.glyf.length ?? 0));
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  // Per glyph: its decoding work, -1 while it is being walked (a cycle).
  const work = new Map<number, number>();

  /** Reads inside one glyph's bytes only: `end` is where the next glyph begins. */
  const reader = (end: number) => ({
    u8: (at: number) => (at + 1 <= end ? view.getUint8(at) : refuse("a glyph runs past its end")),
    u16: (at: number) => (at + 2 <= end ? view.getUint16(at) : refuse("a glyph runs past its end")),
  });

  /** A simple glyph's cost, after checking that its flags and coordinates fit in its bytes. */
  const simpleCost = (start: number, end: number, contours: number): number => {
    if (contours > MAX_GLYPH_CONTOURS) refuse("a glyph has too many contours");
    const { u8, u16 } = reader(end);
    const points = u16(start + 10 + 2 * (contours - 1)) + 1;
    if (points > MAX_GLYPH_POINTS) refuse("a glyph has too many points");
    const cost = points * contours;
    if (cost > MAX_GLYPH_WORK) refuse("a glyph is too complex");
    let at = start + 10 + 2 * contours;
    at += 2 + u16(at);
    let coordinates = 0;
    for (let seen = 0; seen < points; ) {
      const flag = u8(at++);
      const times = flag & REPEAT ? 1 + u8(at++) : 1;
      const size = (flag & X_SHORT ? 1 : flag & SAME_X ? 0 : 2) + (flag & Y_SHORT ? 1 : flag & SAME_Y ? 0 : 2);
      coordinates += size * times;
      seen += times;
    }
    if (at + coordinates > end) refuse("a glyph runs past its end");
    return cost;
  };

  const walk = (id: number, depth: number): number => {
    const known = work.get(id);
    if (known === -1) refuse("a glyph contains itself");
    if (known !== undefined) return known;
    if (id >= count) return 0; // the font library draws a glyph it cannot find as empty
    const start = base + offsets[id]!;
    const end = base + offsets[id + 1]!;
    if (end === start) return 0;
    if (start < base || end < start || end > tableEnd) refuse("its glyph locations are out of order");
    const contours = view.getInt16(start + 2 <= end ? start : refuse("a glyph runs past its end"));
    let cost: number;
    if (contours > 0) cost = simpleCost(start, end, contours);
    else if (contours === 0) cost = 0;
    else {
      if (depth >= MAX_COMPONENT_DEPTH) refuse("its components nest too deep");
      const { u16 } = reader(end);
      work.set(id, -1);
      cost = 1;
      let at = start + 10;
      let flags = MORE_COMPONENTS;
      while (flags & MORE_COMPONENTS) {
        flags = u16(at);
        cost += walk(u16(at + 2), depth + 1);
        if (cost > MAX_GLYPH_WORK) refuse("a glyph is too complex");
        at += 4 + (flags & ARGS_ARE_WORDS ? 4 : 2);
        at += flags & HAS_SCALE ? 2 : flags & HAS_XY_SCALE ? 4 : flags & HAS_TWO_BY_TWO ? 8 : 0;
      }
    }
    work.set(id, cost);
    return cost;
  };

  for (let id = 0; id < count; id++) walk(id, 0);
}
