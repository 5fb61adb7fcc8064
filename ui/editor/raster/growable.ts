/** Makes a zeroed array of 32-bit unsigned integers; tests pass one that counts its calls. */
export type IndexAllocator = (length: number) => Uint32Array;

export const allocateIndices: IndexAllocator = (length) => new Uint32Array(length);

/** The buffer with room for twice as many entries, the first `used` copied over. */
export function doubled(buffer: Uint32Array, used: number, allocate: IndexAllocator): Uint32Array {
  const grown = allocate(Math.max(1, buffer.length * 2));
  grown.set(buffer.subarray(0, used));
  return grown;
}
