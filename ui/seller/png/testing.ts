// Test helpers: outside tools that check written pictures, and temporary files for them.
import { spawnSync } from "node:child_process";
import { inflateSync } from "node:zlib";
import { runBinary } from "../../print/testing/tools";
import type { RgbaPicture } from "./encode";

// Temporary files and running checkers work as in the print tests.
export { runBinary, writeTemp } from "../../print/testing/tools";

/** Whether a command of that name is on PATH. */
export function onPath(tool: string): boolean {
  return spawnSync("sh", ["-c", 'command -v "$0"', tool]).status === 0;
}

/**
 * Null when the checker is there; else the reason the tests that need it are
 * skipped, printed so that a skip never passes unseen.
 */
export function missingChecker(available: boolean, what: string, debianPackage: string): string | null {
  if (available) return null;
  const reason = `${what} is missing: install Debian's ${debianPackage} (tools/apt-packages.txt lists it)`;
  console.warn(`skipped: ${reason}`);
  return reason;
}

/** The pixels ImageMagick reads from a PNG file, as 8-bit RGBA. */
export function decodeWithImageMagick(path: string): Uint8Array {
  return new Uint8Array(runBinary("convert", [`png:${path}`, "-depth", "8", "rgba:-"]));
}

/** A picture from a function of the pixel position giving [r, g, b, a]. */
export function pictureOf(
  width: number,
  height: number,
  pixel: (x: number, y: number) => readonly number[],
): RgbaPicture {
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) data.set(pixel(x, y), (y * width + x) * 4);
  return { width, height, data };
}

/** The chunks of a PNG file after its signature: type and data. */
export function chunks(file: Uint8Array): { type: string; data: Uint8Array }[] {
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  const out: { type: string; data: Uint8Array }[] = [];
  for (let at = 8; at < file.length; ) {
    const length = view.getUint32(at);
    out.push({
      type: String.fromCharCode(...file.subarray(at + 4, at + 8)),
      data: file.subarray(at + 8, at + 8 + length),
    });
    at += 12 + length;
  }
  return out;
}

/** Colour type from IHDR and the filter type byte of every row, read from the inflated IDAT. */
export function layout(file: Uint8Array): { colorType: number; filters: number[] } {
  const [ihdr, idat] = chunks(file);
  const width = new DataView(ihdr.data.buffer, ihdr.data.byteOffset).getUint32(0);
  const colorType = ihdr.data[9];
  const rowLength = 1 + width * (colorType === 2 ? 3 : 4);
  const raw = inflateSync(idat.data);
  return { colorType, filters: Array.from({ length: raw.length / rowLength }, (_, y) => raw[y * rowLength]) };
}

/** Deflate through a "deflate" compression stream, the deflater the web view gives the encoder. */
export async function streamDeflate(data: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([data as Uint8Array<ArrayBuffer>]).stream().pipeThrough(new CompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
