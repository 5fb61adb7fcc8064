/** Whether a 32-bit word read over RGBA bytes holds red in its low byte. */
const LITTLE_ENDIAN = new Uint8Array(Uint32Array.of(1).buffer)[0] === 1;

/**
 * The pixels of RGBA bytes as one 32-bit word each, so a pixel loop reads a
 * pixel with one load: red in the low byte, then green, blue and alpha in
 * the high byte. A view of the bytes themselves where they start on a word
 * boundary of a little-endian machine, else a copy in that layout.
 */
export function pixelWords(picture: { readonly data: Uint8Array | Uint8ClampedArray }): Uint32Array {
  const { data } = picture;
  const count = data.length >> 2;
  if (LITTLE_ENDIAN && data.byteOffset % 4 === 0) return new Uint32Array(data.buffer, data.byteOffset, count);
  const words = new Uint32Array(count);
  for (let i = 0; i < count; i++) {
    const at = i * 4;
    words[i] = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (data[at + 3] << 24);
  }
  return words;
}
