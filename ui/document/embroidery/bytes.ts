// Byte readers for the format readers. Callers check ranges first; these
// read whatever is there.

/** A byte as a signed value: b − 256 above 127. */
export const s8 = (b: number): number => (b > 127 ? b - 256 : b);

export const u24le = (d: Uint8Array, o: number): number => d[o] | (d[o + 1] << 8) | (d[o + 2] << 16);
export const u32le = (d: Uint8Array, o: number): number =>
  (d[o] | (d[o + 1] << 8) | (d[o + 2] << 16) | (d[o + 3] << 24)) >>> 0;
export const i32le = (d: Uint8Array, o: number): number => d[o] | (d[o + 1] << 8) | (d[o + 2] << 16) | (d[o + 3] << 24);
export const i16be = (d: Uint8Array, o: number): number => ((d[o] << 24) | (d[o + 1] << 16)) >> 16;

/** Bytes as Latin-1 text; positions past the end are left out. */
export function latin1(d: Uint8Array, offset: number, length: number): string {
  const end = Math.min(d.length, offset + length);
  let out = "";
  for (let i = offset; i < end; i++) out += String.fromCharCode(d[i]);
  return out;
}

/** A byte as two lower-case hexadecimal digits. */
export const hexByte = (c: number): string => c.toString(16).padStart(2, "0");
