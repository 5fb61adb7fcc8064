// Small embroidery files made in code, for the tests and the benchmark.
// Each builder writes exactly the layout its reader expects, with every
// field open to being set wrong on purpose.
import { EmbroideryReadError } from "../errors";

export class Bytes {
  private readonly parts: number[] = [];
  u8(...values: number[]): this {
    for (const v of values) this.parts.push(v & 255);
    return this;
  }
  u16le(v: number): this {
    return this.u8(v, v >> 8);
  }
  u24le(v: number): this {
    return this.u8(v, v >> 8, v >> 16);
  }
  u32le(v: number): this {
    return this.u8(v, v >> 8, v >> 16, v >>> 24);
  }
  u16be(v: number): this {
    return this.u8(v >> 8, v);
  }
  u32be(v: number): this {
    return this.u8(v >>> 24, v >> 16, v >> 8, v);
  }
  ascii(text: string): this {
    for (let i = 0; i < text.length; i++) this.parts.push(text.charCodeAt(i) & 255);
    return this;
  }
  bytes(data: ArrayLike<number>): this {
    for (let i = 0; i < data.length; i++) this.parts.push(data[i] & 255);
    return this;
  }
  zeros(n: number): this {
    for (let i = 0; i < n; i++) this.parts.push(0);
    return this;
  }
  get length(): number {
    return this.parts.length;
  }
  build(): Uint8Array {
    return Uint8Array.from(this.parts);
  }
}

/** The `EmbroideryReadError` that `run` throws; any other outcome fails the test. */
export function embroideryError(run: () => unknown): EmbroideryReadError {
  try {
    run();
  } catch (error) {
    if (error instanceof EmbroideryReadError) return error;
    throw error;
  }
  throw new Error("expected an EmbroideryReadError");
}

// ---- DST ----

export type DstCommand = "stitch" | "jump" | "stop" | "colorChange" | "end";
const DST_FLAGS: Record<DstCommand, number> = { stitch: 0x03, jump: 0x83, stop: 0x43, colorChange: 0xc3, end: 0xf3 };

/** One DST record moving by (dx, dy), each −121..121, in balanced ternary. */
export function dstRecord(dx: number, dy: number, cmd: DstCommand = "stitch"): [number, number, number] {
  const r: [number, number, number] = [0, 0, DST_FLAGS[cmd]];
  // [byte, bit for +, bit for −] per power of three, x then y.
  const xBits: [number, number, number][] = [
    [0, 0, 1],
    [1, 0, 1],
    [0, 2, 3],
    [1, 2, 3],
    [2, 2, 3],
  ];
  const yBits: [number, number, number][] = [
    [0, 7, 6],
    [1, 7, 6],
    [0, 5, 4],
    [1, 5, 4],
    [2, 5, 4],
  ];
  const put = (value: number, bits: [number, number, number][]) => {
    let v = value;
    for (const [byte, plus, minus] of bits) {
      const digit = ((v % 3) + 3) % 3;
      if (digit === 1) r[byte] |= 1 << plus;
      if (digit === 2) r[byte] |= 1 << minus;
      v = (v - (digit === 2 ? -1 : digit)) / 3;
    }
    if (v !== 0) throw new RangeError(`DST moves are −121..121, not ${value}`);
  };
  put(dx, xBits);
  put(dy, yBits);
  return r;
}

/** A 512-byte DST header of the given field lines, padded as writers do. */
export function dstHeader(lines: readonly string[]): Bytes {
  const b = new Bytes();
  for (const line of lines) b.ascii(line + "\r");
  b.u8(0x1a);
  while (b.length < 512) b.u8(0x20);
  if (b.length > 512) throw new RangeError("DST header lines exceed 512 bytes");
  return b;
}

export function dstFile(records: readonly (readonly number[])[], lines: readonly string[] = ["LA:test"]): Uint8Array {
  const b = dstHeader(lines);
  for (const r of records) b.bytes(r);
  return b.build();
}

// ---- EXP and JEF stitch bytes ----

/** A 2-byte stitch (−127..127 each; a first byte of 0x80 is a control record). */
export const stitch2 = (dx: number, dy: number): number[] => [dx & 255, dy & 255];
export const control4 = (c: number, dx = 0, dy = 0): number[] => [0x80, c, dx & 255, dy & 255];

// ---- JEF ----

export interface JefOptions {
  readonly palette: readonly number[];
  /** Colour blocks the header states; the palette's length unless given. */
  readonly count?: number;
  readonly stitches: readonly number[];
  /** Bytes between the palette and the stitches. */
  readonly extension?: number;
  readonly stitchOffset?: number;
}

export function jefFile(o: JefOptions): Uint8Array {
  const count = o.count ?? o.palette.length;
  const stitchOffset = o.stitchOffset ?? 116 + 4 * o.palette.length + (o.extension ?? 0);
  const b = new Bytes().u32le(stitchOffset).zeros(20).u32le(count);
  b.zeros(116 - b.length);
  for (const p of o.palette) b.u32le(p);
  b.zeros(Math.max(0, stitchOffset - b.length));
  return b.bytes(o.stitches).build();
}

// ---- PEC and PES ----

export interface PecOptions {
  /** Thread chart positions, one per block. */
  readonly colors: readonly number[];
  /** The stored "colours minus one" byte; from `colors` unless given. */
  readonly countByte?: number;
  readonly stitches: readonly number[];
  /** Bytes after the stitch block (the preview pictures). */
  readonly trailing?: number;
  /** Stored stitch-block length; the real one unless given. */
  readonly blockLength?: number;
}

export function pecSection(o: PecOptions): Bytes {
  const b = new Bytes().ascii("LA:test").zeros(48 - 7);
  b.u8(o.countByte ?? o.colors.length - 1).bytes(o.colors);
  b.zeros(512 - b.length);
  const length = o.blockLength ?? 16 + o.stitches.length;
  b.u16le(0)
    .u24le(length)
    .zeros(528 - 517)
    .bytes(o.stitches);
  return b.zeros(o.trailing ?? 0);
}

export function pecFile(o: PecOptions): Uint8Array {
  return new Bytes().ascii("#PEC0001").bytes(pecSection(o).build()).build();
}

/** A PES file; versions with text fields get `fields` (five texts, the fifth the comments). */
export function pesFile(version: string, pec: PecOptions, fields?: readonly string[], extra = 0): Uint8Array {
  const head = new Bytes().ascii(`#PES${version}`).u32le(0).zeros(4);
  for (const f of fields ?? []) head.u8(f.length).ascii(f);
  head.zeros(extra);
  const bytes = head.build();
  bytes.set([head.length, head.length >> 8, head.length >> 16, 0], 8);
  return new Bytes().bytes(bytes).bytes(pecSection(pec).build()).build();
}

/** PEC stitch bytes: a short move (−64..63 each). */
export const pecShort = (dx: number, dy: number): number[] => [dx & 127, dy & 127];
/** A long-form value of 12 bits with the trim (0x20) or jump (0x10) flags. */
export const pecLong = (v: number, flags = 0): number[] => [0x80 | flags | ((v >> 8) & 0x0f), v & 255];
export const PEC_END = [0xff, 0x00];
export const PEC_COLOR_CHANGE = [0xfe, 0xb0, 0x02];

// ---- VP3 ----

export interface Vp3Block {
  /** Start in 1/1000 mm relative to the centre, y downwards. */
  readonly start?: readonly [number, number];
  readonly rgb?: readonly [number, number, number];
  readonly colours?: number;
  readonly code?: string;
  readonly name?: string;
  readonly brand?: string;
  readonly stitches: readonly number[];
  /** A block tag other than 00 05 00. */
  readonly tag?: readonly number[];
  readonly stitchTag?: readonly number[];
  /** Replaces the stored block length. */
  readonly length?: number;
}

const vp3String = (b: Bytes, text: string) => {
  const bytes = new TextEncoder().encode(text);
  b.u16be(bytes.length).bytes(bytes);
};

export function vp3Block(block: Vp3Block): Bytes {
  const body = new Bytes();
  const [sx, sy] = block.start ?? [0, 0];
  body.u32be(sx).u32be(sy);
  const [r, g, bl] = block.rgb ?? [10, 20, 30];
  body
    .u8(block.colours ?? 1, 0, r, g, bl, 0)
    .u16be(0)
    .zeros(2);
  vp3String(body, block.code ?? "");
  vp3String(body, block.name ?? "");
  vp3String(body, block.brand ?? "");
  body
    .zeros(15)
    .bytes(block.stitchTag ?? [0x0a, 0xf6, 0x00])
    .bytes(block.stitches);
  return new Bytes()
    .bytes(block.tag ?? [0x00, 0x05, 0x00])
    .u32be(block.length ?? body.length)
    .bytes(body.build());
}

export interface Vp3Options {
  readonly notes?: string;
  readonly centre?: readonly [number, number];
  readonly blocks: readonly Vp3Block[];
  /** The stored block count; the number of blocks unless given. */
  readonly count?: number;
  readonly trailing?: readonly number[];
}

export function vp3File(o: Vp3Options): Uint8Array {
  const b = new Bytes().ascii("%vsm%").u8(0);
  vp3String(b, "producer");
  b.zeros(7);
  const notes = o.notes ?? "";
  b.u16be(notes.length * 2);
  for (let i = 0; i < notes.length; i++) b.u16be(notes.charCodeAt(i));
  b.zeros(32);
  const [cx, cy] = o.centre ?? [0, 0];
  b.u32be(cx).u32be(cy).zeros(27);
  vp3String(b, "");
  b.zeros(24);
  vp3String(b, "");
  b.u16be(o.count ?? o.blocks.length);
  for (const block of o.blocks) b.bytes(vp3Block(block).build());
  return b.bytes(o.trailing ?? []).build();
}
