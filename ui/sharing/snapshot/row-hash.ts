/** The part of a shared row its hash covers. */
export interface HashedRow {
  readonly total: number;
  readonly text: string;
}

/**
 * 32-bit FNV-1a over the UTF-16 code units of the row's total, U+0000 and its
 * text, as eight lower-case hex digits. A tester's note carries the hash of
 * the row it was written on, so a later change of that row shows.
 */
export function shareRowHash(row: HashedRow): string {
  const text = `${row.total}\u0000${row.text}`;
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, "0");
}

export const shareRowHashes = (snapshot: { readonly rows: readonly HashedRow[] }): string[] =>
  snapshot.rows.map(shareRowHash);
