// A picture file's sides from its header alone, so that nothing larger than
// allowed is ever decoded; the leak check and the brand logo both ask it.
import { byteText } from "./pdf-streams";

const u16be = (b: Uint8Array, i: number) => (b[i] << 8) | b[i + 1];
const u16le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8);
const u32be = (b: Uint8Array, i: number) => u16be(b, i) * 65536 + u16be(b, i + 2);
const u24le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16);
const i32le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24);

/** A picture file's sides read from its header (PNG, JPEG, WebP, BMP, GIF); null for anything else. */
export function pictureSize(b: Uint8Array): { width: number; height: number } | null {
  const text = byteText(b.subarray(0, 16));
  if (text.startsWith("\x89PNG\r\n\x1a\n") && b.length >= 24) return { width: u32be(b, 16), height: u32be(b, 20) };
  if (text.startsWith("GIF8") && b.length >= 10) return { width: u16le(b, 6), height: u16le(b, 8) };
  if (text.startsWith("BM") && b.length >= 26) return { width: Math.abs(i32le(b, 18)), height: Math.abs(i32le(b, 22)) };
  if (text.startsWith("RIFF") && text.slice(8, 12) === "WEBP" && b.length >= 30) {
    const chunk = text.slice(12, 16);
    if (chunk === "VP8X") return { width: u24le(b, 24) + 1, height: u24le(b, 27) + 1 };
    if (chunk === "VP8L") {
      const bits = b[21] | (b[22] << 8) | (b[23] << 16) | (b[24] << 24);
      return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
    }
    if (chunk === "VP8 ") return { width: u16le(b, 26) & 0x3fff, height: u16le(b, 28) & 0x3fff };
    return null;
  }
  if (b[0] === 0xff && b[1] === 0xd8) {
    // Walk the markers to the first start-of-frame.
    let i = 2;
    while (i + 9 < b.length) {
      if (b[i] !== 0xff) return null;
      const marker = b[i + 1];
      if (marker === 0xff) {
        i++;
        continue;
      }
      const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
      if (isFrame) return { width: u16be(b, i + 7), height: u16be(b, i + 5) };
      i += 2 + u16be(b, i + 2);
    }
  }
  return null;
}
