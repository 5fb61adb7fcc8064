import { encodeTrueTypeFile } from "../fonts/sfnt";

/** A point of a simple glyph's contour: x, y and whether it lies on the curve. */
export type TestPoint = readonly [number, number, boolean];

/** Builders of tiny TrueType files, with just the bytes a test needs to show a fault. */

class Bytes {
  private readonly out: number[] = [];
  u8(v: number): this {
    this.out.push(v & 255);
    return this;
  }
  u16(v: number): this {
    return this.u8(v >> 8).u8(v);
  }
  u32(v: number): this {
    return this.u16(v >>> 16).u16(v);
  }
  tag(t: string): this {
    for (const ch of t) this.u8(ch.charCodeAt(0));
    return this;
  }
  bytes(): Uint8Array {
    return Uint8Array.from(this.out);
  }
}

/** A simple glyph with every coordinate as a 16-bit delta and no instructions. */
export function simpleGlyph(contours: ReadonlyArray<readonly TestPoint[]>): Uint8Array {
  const points = contours.flat();
  const b = new Bytes().u16(contours.length).u16(0).u16(0).u16(0).u16(0);
  let end = -1;
  for (const contour of contours) b.u16((end += contour.length));
  b.u16(0);
  for (const [, , on] of points) b.u8(on ? 1 : 0);
  let last = 0;
  for (const [x] of points) {
    b.u16(x - last);
    last = x;
  }
  last = 0;
  for (const [, y] of points) {
    b.u16(y - last);
    last = y;
  }
  return b.bytes();
}

export interface TestComponent {
  readonly glyph: number;
  readonly dx: number;
  readonly dy: number;
  readonly scale?: number;
}

/** A composite glyph of components placed by 16-bit x and y offsets, each with an optional uniform scale. */
export function compositeGlyph(components: readonly TestComponent[]): Uint8Array {
  const b = new Bytes().u16(0xffff).u16(0).u16(0).u16(0).u16(0);
  components.forEach((c, i) => {
    const more = i < components.length - 1 ? 32 : 0;
    b.u16(1 | 2 | (c.scale !== undefined ? 8 : 0) | more)
      .u16(c.glyph)
      .u16(c.dx)
      .u16(c.dy);
    if (c.scale !== undefined) b.u16(Math.round(c.scale * 16384));
  });
  return b.bytes();
}

/** A cmap table with one format 4 subtable (platform 3, encoding 1), one segment per code. */
export function cmapFormat4(map: ReadonlyMap<number, number>): Uint8Array {
  const codes = [...map.keys()].sort((a, b) => a - b);
  const segments = codes.length + 1;
  const sub = new Bytes()
    .u16(4)
    .u16(16 + 8 * segments)
    .u16(0)
    .u16(2 * segments)
    .u16(0)
    .u16(0)
    .u16(0);
  for (const c of codes) sub.u16(c);
  sub.u16(0xffff).u16(0);
  for (const c of codes) sub.u16(c);
  sub.u16(0xffff);
  for (const c of codes) sub.u16((map.get(c)! - c) & 0xffff);
  sub.u16(1);
  for (let i = 0; i < segments; i++) sub.u16(0);
  return concat(new Bytes().u16(0).u16(1).u16(3).u16(1).u32(12).bytes(), sub.bytes());
}

/** A cmap table whose only subtable is format 6 (a trimmed table), which carries no Unicode map we read. */
export function cmapFormat6(): Uint8Array {
  const sub = new Bytes().u16(6).u16(12).u16(0).u16(65).u16(1).u16(1).bytes();
  return concat(new Bytes().u16(0).u16(1).u16(1).u16(0).u32(12).bytes(), sub);
}

function concat(a: Uint8Array, b: Uint8Array): Uint8Array {
  const out = new Uint8Array(a.length + b.length);
  out.set(a);
  out.set(b, a.length);
  return out;
}

export interface TestFontOptions {
  readonly glyphs: readonly Uint8Array[];
  /** One advance per long metric; glyphs past them repeat the last. */
  readonly advances: readonly number[];
  readonly cmap?: Uint8Array | null;
  readonly unitsPerEm?: number;
  /** Tables left out, to show what happens without them. */
  readonly omit?: readonly string[];
}

/** A TrueType file from glyph bytes: head, hhea, maxp, hmtx, loca (long), glyf and an optional cmap. */
export function buildTestFont(options: TestFontOptions): Uint8Array {
  const n = options.glyphs.length;
  const head = new Bytes()
    .u32(0x00010000)
    .u32(0x00010000)
    .u32(0)
    .u32(0x5f0f3cf5)
    .u16(0)
    .u16(options.unitsPerEm ?? 1000);
  for (let i = 0; i < 16; i++) head.u8(0);
  head.u16(0).u16(0).u16(1000).u16(1000).u16(0).u16(8).u16(2).u16(1).u16(0);
  const hhea = new Bytes().u32(0x00010000).u16(800).u16(-200).u16(0);
  for (let i = 0; i < 12; i++) hhea.u16(0);
  hhea.u16(options.advances.length);
  const maxp = new Bytes().u32(0x00005000).u16(n);
  const hmtx = new Bytes();
  for (const a of options.advances) hmtx.u16(a).u16(0);
  for (let i = options.advances.length; i < n; i++) hmtx.u16(0);
  const loca = new Bytes();
  const glyf: number[] = [];
  for (const g of options.glyphs) {
    loca.u32(glyf.length);
    glyf.push(...g);
    while (glyf.length % 4) glyf.push(0);
  }
  loca.u32(glyf.length);
  const tables: Array<[string, Uint8Array]> = [
    ["cmap", options.cmap ?? new Uint8Array()],
    ["glyf", Uint8Array.from(glyf)],
    ["head", head.bytes()],
    ["hhea", hhea.bytes()],
    ["hmtx", hmtx.bytes()],
    ["loca", loca.bytes()],
    ["maxp", maxp.bytes()],
  ];
  const omit = new Set(options.omit ?? []);
  if (!options.cmap) omit.add("cmap");
  return encodeTrueTypeFile(tables.filter(([tag]) => !omit.has(tag)));
}

/** The same file with another sfnt version, such as "OTTO" for CFF outlines. */
export function withSfntVersion(font: Uint8Array, version: string): Uint8Array {
  const copy = font.slice();
  for (let i = 0; i < 4; i++) copy[i] = version.charCodeAt(i);
  return copy;
}
