import { Reader, Woff2Error, Writer } from "./bytes";

/** The rebuilt glyph table with its index and what the metrics rebuild needs. */
export interface RebuiltGlyphs {
  readonly glyf: Uint8Array;
  readonly loca: Uint8Array;
  /** 0 for short offsets (halved, 16-bit), 1 for long ones. */
  readonly indexFormat: number;
  readonly xMins: Int16Array;
}

// Flags of a composite glyph's components.
const ARG_1_AND_2_ARE_WORDS = 0x0001;
const WE_HAVE_A_SCALE = 0x0008;
const MORE_COMPONENTS = 0x0020;
const WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
const WE_HAVE_A_TWO_BY_TWO = 0x0080;
const WE_HAVE_INSTRUCTIONS = 0x0100;

// Flags of a simple glyph's points.
const ON_CURVE = 0x01;
const X_SHORT = 0x02;
const Y_SHORT = 0x04;
const X_SAME_OR_POSITIVE = 0x10;
const Y_SAME_OR_POSITIVE = 0x20;
const OVERLAP_SIMPLE = 0x40;

const MAX_SHORT_OFFSET = 131_070;

interface Streams {
  readonly contours: Reader;
  readonly points: Reader;
  readonly flags: Reader;
  readonly glyphs: Reader;
  readonly composites: Reader;
  readonly boxBitmap: Uint8Array;
  readonly boxes: Reader;
  readonly instructions: Reader;
  readonly overlap: Uint8Array | null;
}

const bit = (bitmap: Uint8Array | null, i: number): boolean => !!bitmap && (bitmap[i >> 3]! & (0x80 >> (i & 7))) !== 0;
const signed = (flag: number, value: number): number => (flag & 1 ? value : -value);

function readStreams(data: Uint8Array): { numGlyphs: number; indexFormat: number; streams: Streams } {
  const head = new Reader(data, "the glyph table");
  head.u16();
  const options = head.u16();
  const numGlyphs = head.u16();
  const indexFormat = head.u16();
  const sizes = Array.from({ length: 7 }, () => head.u32());
  let at = head.offset;
  const stream = (size: number, part: string): Reader => {
    const reader = new Reader(data, part, at, Math.min(data.length, at + size));
    if (at + size > data.length) throw new Woff2Error(`${part} ends too early`);
    at += size;
    return reader;
  };
  const contours = stream(sizes[0]!, "the glyph contour stream");
  const points = stream(sizes[1]!, "the glyph point stream");
  const flags = stream(sizes[2]!, "the glyph flag stream");
  const glyphs = stream(sizes[3]!, "the glyph data stream");
  const composites = stream(sizes[4]!, "the composite glyph stream");
  const boxStream = stream(sizes[5]!, "the glyph box stream");
  const instructions = stream(sizes[6]!, "the glyph instruction stream");
  const bitmapLength = 4 * Math.floor((numGlyphs + 31) / 32);
  if (sizes[5]! < bitmapLength) throw new Woff2Error("the glyph boxes are damaged");
  const boxBitmap = boxStream.take(bitmapLength);
  const overlap =
    options & 1 ? stream(Math.ceil(numGlyphs / 8), "the overlap bitmap").take(Math.ceil(numGlyphs / 8)) : null;
  return {
    numGlyphs,
    indexFormat,
    streams: { contours, points, flags, glyphs, composites, boxBitmap, boxes: boxStream, instructions, overlap },
  };
}

/** One composite glyph's component records, copied as they are; whether any asks for instructions. */
function copyComposite(from: Reader, out: Writer): boolean {
  let instructions = false;
  let flags: number;
  do {
    flags = from.u16();
    out.u16(flags);
    out.u16(from.u16());
    let size = flags & ARG_1_AND_2_ARE_WORDS ? 4 : 2;
    if (flags & WE_HAVE_A_SCALE) size += 2;
    else if (flags & WE_HAVE_AN_X_AND_Y_SCALE) size += 4;
    else if (flags & WE_HAVE_A_TWO_BY_TWO) size += 8;
    out.bytes(from.take(size));
    if (flags & WE_HAVE_INSTRUCTIONS) instructions = true;
  } while (flags & MORE_COMPONENTS);
  return instructions;
}

/** Reads one point triplet (flag and its data bytes) into a relative move. */
function readTriplet(flagByte: number, data: Reader): { dx: number; dy: number; on: boolean } {
  const on = (flagByte & 0x80) === 0;
  const flag = flagByte & 0x7f;
  let dx: number;
  let dy: number;
  if (flag < 10) {
    dx = 0;
    dy = signed(flag, ((flag & 14) << 7) + data.u8());
  } else if (flag < 20) {
    dx = signed(flag, (((flag - 10) & 14) << 7) + data.u8());
    dy = 0;
  } else if (flag < 84) {
    const b0 = flag - 20;
    const b1 = data.u8();
    dx = signed(flag, 1 + (b0 & 0x30) + (b1 >> 4));
    dy = signed(flag >> 1, 1 + ((b0 & 0x0c) << 2) + (b1 & 0x0f));
  } else if (flag < 120) {
    const b0 = flag - 84;
    dx = signed(flag, 1 + (Math.floor(b0 / 12) << 8) + data.u8());
    dy = signed(flag >> 1, 1 + ((b0 % 12 >> 2) << 8) + data.u8());
  } else if (flag < 124) {
    const b1 = data.u8();
    const b2 = data.u8();
    const b3 = data.u8();
    dx = signed(flag, (b1 << 4) + (b2 >> 4));
    dy = signed(flag >> 1, ((b2 & 0x0f) << 8) + b3);
  } else {
    dx = signed(flag, data.u16());
    dy = signed(flag >> 1, data.u16());
  }
  return { dx, dy, on };
}

function writeCoordinates(deltas: readonly number[], short: number, same: number, flags: number[]): Writer {
  const coords = new Writer();
  deltas.forEach((d, i) => {
    if (d === 0) flags[i]! |= same;
    else if (d >= -255 && d <= 255) {
      flags[i]! |= short | (d > 0 ? same : 0);
      coords.u8(Math.abs(d));
    } else coords.u16(d & 0xffff);
  });
  return coords;
}

/** Rebuilds one simple glyph: contours, points, flags, box and instructions. */
function simpleGlyph(index: number, contourCount: number, s: Streams, out: Writer): number {
  const endPoints: number[] = [];
  let total = 0;
  for (let c = 0; c < contourCount; c++) {
    total += s.points.u255();
    endPoints.push(total - 1);
  }
  const xs: number[] = [];
  const ys: number[] = [];
  const flags: number[] = [];
  let x = 0;
  let y = 0;
  for (let p = 0; p < total; p++) {
    const move = readTriplet(s.flags.u8(), s.glyphs);
    x += move.dx;
    y += move.dy;
    xs.push(x);
    ys.push(y);
    flags.push((move.on ? ON_CURVE : 0) | (p === 0 && bit(s.overlap, index) ? OVERLAP_SIMPLE : 0));
  }
  const instructionLength = s.glyphs.u255();
  const instructions = s.instructions.take(instructionLength);
  let box: number[];
  if (bit(s.boxBitmap, index)) box = [s.boxes.i16(), s.boxes.i16(), s.boxes.i16(), s.boxes.i16()];
  else if (total === 0) box = [0, 0, 0, 0];
  else box = [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
  out.u16(contourCount);
  for (const v of box) out.u16(v & 0xffff);
  for (const e of endPoints) out.u16(e);
  out.u16(instructionLength);
  out.bytes(instructions);
  const dxs = xs.map((v, i) => v - (i === 0 ? 0 : xs[i - 1]!));
  const dys = ys.map((v, i) => v - (i === 0 ? 0 : ys[i - 1]!));
  const xBytes = writeCoordinates(dxs, X_SHORT, X_SAME_OR_POSITIVE, flags);
  const yBytes = writeCoordinates(dys, Y_SHORT, Y_SAME_OR_POSITIVE, flags);
  for (const f of flags) out.u8(f);
  out.bytes(xBytes.result());
  out.bytes(yBytes.result());
  return box[0]!;
}

/** Rebuilds the glyph table and its index from the transformed glyph table. */
export function rebuildGlyphs(data: Uint8Array): RebuiltGlyphs {
  const { numGlyphs, indexFormat, streams: s } = readStreams(data);
  const glyf = new Writer();
  const offsets: number[] = [0];
  const xMins = new Int16Array(numGlyphs);
  for (let i = 0; i < numGlyphs; i++) {
    const contours = s.contours.i16();
    const hasBox = bit(s.boxBitmap, i);
    if (contours === 0) {
      if (hasBox) throw new Woff2Error("an empty glyph has a box");
    } else if (contours === -1) {
      if (!hasBox) throw new Woff2Error("a composite glyph has no box");
      glyf.u16(0xffff);
      const box = [s.boxes.i16(), s.boxes.i16(), s.boxes.i16(), s.boxes.i16()];
      for (const v of box) glyf.u16(v & 0xffff);
      xMins[i] = box[0]!;
      if (copyComposite(s.composites, glyf)) {
        const length = s.glyphs.u255();
        glyf.u16(length);
        glyf.bytes(s.instructions.take(length));
      }
    } else if (contours > 0) {
      xMins[i] = simpleGlyph(i, contours, s, glyf);
    } else {
      throw new Woff2Error("a glyph has an impossible contour count");
    }
    glyf.pad4();
    offsets.push(glyf.length);
  }
  if (indexFormat === 0 && glyf.length > MAX_SHORT_OFFSET)
    throw new Woff2Error("the glyph table is too big for its index format");
  const loca = new Writer();
  for (const offset of offsets) {
    if (indexFormat === 0) loca.u16(offset / 2);
    else loca.u32(offset);
  }
  return { glyf: glyf.result(), loca: loca.result(), indexFormat, xMins };
}

/** The minimum x of every glyph of a plain glyph table, through its index. */
export function glyphXMins(glyf: Uint8Array, loca: Uint8Array, indexFormat: number, numGlyphs: number): Int16Array {
  const index = new Reader(loca, "the loca table");
  const offset = () => (indexFormat === 0 ? index.u16() * 2 : index.u32());
  const xMins = new Int16Array(numGlyphs);
  let start = offset();
  for (let i = 0; i < numGlyphs; i++) {
    const end = offset();
    if (end > start) xMins[i] = new Reader(glyf, "the glyph table", start + 2).i16();
    start = end;
  }
  return xMins;
}
