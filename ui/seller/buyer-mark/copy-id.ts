import { crc8, GRID_BITS } from "../../print";

/** What a copy id is made from: the same fields and attempt always give the same id. */
export interface CopyIdKey {
  readonly patternKey: string;
  readonly name: string;
  readonly order: string;
  readonly madeOn: string;
}

const FNV_BASIS = 2166136261;
const FNV_PRIME = 16777619;

/** FNV-1a 32 over UTF-16 code units: each whole unit is mixed in, a surrogate pair as two units. */
function fnv1a(text: string, basis: number): number {
  let hash = basis >>> 0;
  for (let i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), FNV_PRIME) >>> 0;
  return hash;
}

/**
 * A copy's id: two chained FNV-1a hashes of the key fields and the attempt,
 * mixed into 8 lower-case hexadecimal digits. A later attempt gives another
 * id for the same buyer when the first is already taken.
 */
export function makeCopyId(key: CopyIdKey, attempt = 0): string {
  const text = [key.patternKey, key.name, key.order, key.madeOn, String(attempt)].join("\u0000");
  const p = fnv1a(text, FNV_BASIS);
  const q = fnv1a(text, (FNV_PRIME ^ p) >>> 0);
  return ((p ^ Math.imul(q, 2654435761)) >>> 0).toString(16).padStart(8, "0");
}

/**
 * The copy id the 41 grid bits carry, or undefined when fewer are given or
 * their parity or CRC-8 does not match. Any truthy entry is a one.
 */
export function copyIdFromBits(bits: readonly unknown[]): string | undefined {
  if (bits.length < GRID_BITS) return undefined;
  const ones = bits.slice(0, GRID_BITS).map((b): number => (b ? 1 : 0));
  if (ones.reduce((a, b) => a ^ b, 0) !== 0) return undefined;
  const byte = (i: number) => ones.slice(i * 8, i * 8 + 8).reduce((n, b) => n * 2 + b, 0);
  const bytes = [0, 1, 2, 3].map(byte);
  if (crc8(bytes) !== byte(4)) return undefined;
  return bytes.map((b) => b.toString(16).padStart(2, "0")).join("");
}
