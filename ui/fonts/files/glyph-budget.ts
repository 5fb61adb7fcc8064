// Bounds on the work one glyph's outline can cost. The font library decodes
// a TrueType glyph in time that grows with its points times its contours,
// and a composite glyph decodes every component again wherever it is used,
// so a damaged font can make one letter cost minutes and gigabytes. A font
// is checked once, before anything asks it for an outline: every glyph is
// walked from its header alone, each composite's cost summed over its
// components (remembered per glyph, so the walk stays linear).
import { FontFileError } from "./limits";
import type { ParsedFont } from "./parse";

/** A simple glyph's decoding costs its points times its contours; above this it is refused. */
export const MAX_GLYPH_WORK = 4_194_304;
/** Components inside components, as deep as a font may nest them. */
export const MAX_COMPONENT_DEPTH = 16;
/** What a WOFF file's tables may unpack to, together. */
export const MAX_TABLE_BYTES = 67_108_864;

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
  const base = stream.pos;
  const bytes = stream.buffer;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const count = Math.min(font.numGlyphs, offsets.length - 1);
  // Per glyph: its decoding work, -1 while it is being walked (a cycle).
  const work = new Map<number, number>();

  const u16 = (at: number) => (at + 2 <= bytes.length ? view.getUint16(at) : refuse("a glyph runs past its table"));

  const walk = (id: number, depth: number): number => {
    const known = work.get(id);
    if (known === -1) refuse("a glyph contains itself");
    if (known !== undefined) return known;
    if (id >= count) return 0; // the font library draws a glyph it cannot find as empty
    const start = base + offsets[id]!;
    if (offsets[id] === offsets[id + 1]) return 0;
    const contours = view.getInt16(
      start >= 0 && start + 2 <= bytes.length ? start : refuse("a glyph runs past its table"),
    );
    let cost: number;
    if (contours >= 0) {
      const points = contours === 0 ? 0 : u16(start + 10 + 2 * (contours - 1)) + 1;
      cost = points * Math.max(1, contours);
    } else {
      if (depth >= MAX_COMPONENT_DEPTH) refuse("its components nest too deep");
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
    if (cost > MAX_GLYPH_WORK) refuse("a glyph is too complex");
    work.set(id, cost);
    return cost;
  };

  for (let id = 0; id < count; id++) walk(id, 0);
}
