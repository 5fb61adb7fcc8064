// A big-endian byte writer for ISO base media boxes: a box writes a size
// placeholder and its type, then its body, and patches the size when the body
// is done, so nested boxes need no size computed in advance.

export class BoxWriter {
  private bytes = new Uint8Array(1024);
  private view = new DataView(this.bytes.buffer);
  private length = 0;

  u8(value: number): void {
    this.room(1);
    this.view.setUint8(this.length, value);
    this.length += 1;
  }

  u16(value: number): void {
    this.room(2);
    this.view.setUint16(this.length, value);
    this.length += 2;
  }

  u24(value: number): void {
    this.u8(value >>> 16);
    this.u16(value & 0xffff);
  }

  u32(value: number): void {
    this.room(4);
    this.view.setUint32(this.length, value);
    this.length += 4;
  }

  /** Each number as a 32-bit field. */
  u32s(values: readonly number[]): void {
    for (const value of values) this.u32(value);
  }

  zeros(count: number): void {
    this.room(count);
    this.length += count; // the buffer starts zeroed and is never reused
  }

  /** A four-character code or a run of ASCII characters. */
  ascii(text: string): void {
    for (let i = 0; i < text.length; i++) this.u8(text.charCodeAt(i));
  }

  bytesOf(data: Uint8Array): void {
    this.room(data.length);
    this.bytes.set(data, this.length);
    this.length += data.length;
  }

  /** A box; with `flags` a full box (version 0, then 24 bits of flags) before the body. */
  box(type: string, body: () => void, flags?: number): void {
    const start = this.length;
    this.u32(0);
    this.ascii(type);
    if (flags !== undefined) {
      this.u8(0);
      this.u24(flags);
    }
    body();
    this.view.setUint32(start, this.length - start);
  }

  /** The bytes written so far (a copy the size of what was written). */
  result(): Uint8Array {
    return this.bytes.slice(0, this.length);
  }

  private room(count: number): void {
    if (this.length + count <= this.bytes.length) return;
    const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.length + count));
    grown.set(this.bytes.subarray(0, this.length));
    this.bytes = grown;
    this.view = new DataView(grown.buffer);
  }
}
