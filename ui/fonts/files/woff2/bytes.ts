/** A refusal while converting a WOFF2 file; the message is shown to the user as it is. */
export class Woff2Error extends Error {
  override readonly name = "Woff2Error";
}

/** Reads big-endian numbers from one named part of a file; running past its end is "{part} ends too early". */
export class Reader {
  private at = 0;
  private readonly end: number;

  constructor(
    private readonly bytes: Uint8Array,
    private readonly part: string,
    start = 0,
    end = bytes.length,
  ) {
    this.at = start;
    this.end = end;
  }

  get offset(): number {
    return this.at;
  }

  private need(n: number): number {
    if (this.at + n > this.end) throw new Woff2Error(`${this.part} ends too early`);
    const at = this.at;
    this.at += n;
    return at;
  }

  u8(): number {
    return this.bytes[this.need(1)]!;
  }

  u16(): number {
    const at = this.need(2);
    return (this.bytes[at]! << 8) | this.bytes[at + 1]!;
  }

  i16(): number {
    const v = this.u16();
    return v >= 0x8000 ? v - 0x10000 : v;
  }

  u32(): number {
    const at = this.need(4);
    return (
      ((this.bytes[at]! << 24) | (this.bytes[at + 1]! << 16) | (this.bytes[at + 2]! << 8) | this.bytes[at + 3]!) >>> 0
    );
  }

  take(n: number): Uint8Array {
    const at = this.need(n);
    return this.bytes.subarray(at, at + n);
  }

  /** The 255UInt16 number of the WOFF2 format. */
  u255(): number {
    const code = this.u8();
    if (code === 253) return this.u16();
    if (code === 255) return this.u8() + 253;
    if (code === 254) return this.u8() + 506;
    return code;
  }

  /** The UIntBase128 number of the WOFF2 table directory. */
  base128(): number {
    let value = 0;
    for (let i = 0; i < 5; i++) {
      const byte = this.u8();
      if (i === 0 && byte === 0x80) throw new Woff2Error("bad number in the table directory");
      if (value & 0xfe000000) throw new Woff2Error("number too large in the table directory");
      value = ((value << 7) | (byte & 0x7f)) >>> 0;
      if ((byte & 0x80) === 0) return value;
    }
    throw new Woff2Error("number too long in the table directory");
  }
}

/** A growing big-endian byte buffer: starts at 1,024 bytes and doubles as it fills. */
export class Writer {
  private buffer = new Uint8Array(1024);
  length = 0;

  private room(n: number): number {
    if (this.length + n > this.buffer.length) {
      let size = this.buffer.length;
      while (size < this.length + n) size *= 2;
      const grown = new Uint8Array(size);
      grown.set(this.buffer.subarray(0, this.length));
      this.buffer = grown;
    }
    const at = this.length;
    this.length += n;
    return at;
  }

  u8(v: number): void {
    const at = this.room(1);
    this.buffer[at] = v;
  }

  u16(v: number): void {
    const at = this.room(2);
    this.buffer[at] = (v >> 8) & 0xff;
    this.buffer[at + 1] = v & 0xff;
  }

  u32(v: number): void {
    const at = this.room(4);
    this.buffer[at] = (v >>> 24) & 0xff;
    this.buffer[at + 1] = (v >>> 16) & 0xff;
    this.buffer[at + 2] = (v >>> 8) & 0xff;
    this.buffer[at + 3] = v & 0xff;
  }

  bytes(data: Uint8Array): void {
    const at = this.room(data.length);
    this.buffer.set(data, at);
  }

  pad4(): void {
    while (this.length % 4 !== 0) this.u8(0);
  }

  result(): Uint8Array {
    return this.buffer.slice(0, this.length);
  }
}

/** The OpenType checksum: the sum of big-endian 32-bit words, the last one padded with zeros. */
export function tableChecksum(data: Uint8Array): number {
  let sum = 0;
  for (let i = 0; i < data.length; i += 4) {
    const word = ((data[i]! << 24) | ((data[i + 1] ?? 0) << 16) | ((data[i + 2] ?? 0) << 8) | (data[i + 3] ?? 0)) >>> 0;
    sum = (sum + word) >>> 0;
  }
  return sum;
}
