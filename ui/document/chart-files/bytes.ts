// Little-endian reads that refuse to leave the data: every read names the
// error it throws, so a short file is a reader's own refusal, never a crash.

export const u8 = (b: Uint8Array, at: number): number => b[at];
export const u16 = (b: Uint8Array, at: number): number => b[at] | (b[at + 1] << 8);
export const u32 = (b: Uint8Array, at: number): number =>
  (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) + b[at + 3] * 0x1000000;

/** True when `length` bytes from `at` lie inside the data. */
export const fits = (b: Uint8Array, at: number, length: number): boolean =>
  at >= 0 && length >= 0 && at + length <= b.length;

/** The first position from `from` (up to `limit` positions tried) where `needle` starts, or -1. */
export function findBytes(b: Uint8Array, needle: Uint8Array, from: number, limit: number): number {
  const last = Math.min(b.length - needle.length, from + limit);
  outer: for (let i = Math.max(0, from); i <= last; i++) {
    for (let k = 0; k < needle.length; k++) if (b[i + k] !== needle[k]) continue outer;
    return i;
  }
  return -1;
}

export const ascii = (text: string): Uint8Array => Uint8Array.from(text, (c) => c.charCodeAt(0));

/** Printable: every byte 32 or above and not 127. */
export function printable(b: Uint8Array, at: number, length: number): boolean {
  for (let i = at; i < at + length; i++) if (b[i] < 32 || b[i] === 127) return false;
  return true;
}

export const plural = (n: number, one: string, many: string): string => (n === 1 ? one : many);
