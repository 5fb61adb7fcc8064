/** Eight tables of 256 entries for reading eight bytes per step (reflected polynomial 0xEDB88320). */
const TABLES = (() => {
  const t = new Int32Array(8 * 256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c;
  }
  for (let n = 0; n < 256; n++) {
    let c = t[n];
    for (let k = 1; k < 8; k++) {
      c = t[c & 0xff] ^ (c >>> 8);
      t[k * 256 + n] = c;
    }
  }
  return t;
})();

/**
 * CRC-32 as ZIP uses it (initial value and final XOR 0xFFFFFFFF), unsigned.
 * The bytes that do not fill a step of eight are read first, one at a time:
 * optimised code for the long loop then never meets a step after it that it
 * has not seen run, which would throw that code away.
 */
export function crc32(bytes: Uint8Array): number {
  const t = TABLES;
  const n = bytes.length;
  let c = -1;
  let i = 0;
  for (const head = n % 8; i < head; i++) c = t[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  while (i < n) {
    const a = (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24)) ^ c;
    c =
      t[1792 + (a & 0xff)] ^
      t[1536 + ((a >>> 8) & 0xff)] ^
      t[1280 + ((a >>> 16) & 0xff)] ^
      t[1024 + (a >>> 24)] ^
      t[768 + bytes[i + 4]] ^
      t[512 + bytes[i + 5]] ^
      t[256 + bytes[i + 6]] ^
      t[bytes[i + 7]];
    i += 8;
  }
  return (c ^ -1) >>> 0;
}
