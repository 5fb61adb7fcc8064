import type { Decompress } from "./woff2/woff2";
import { woff2ToSfnt } from "./woff2/woff2";

let decoder: Promise<Decompress> | undefined;

/** The Brotli decoder, loaded when the first WOFF2 file is met; a failed load is tried again next time. */
export function loadBrotli(): Promise<Decompress> {
  if (!decoder) {
    decoder = import("brotli/decompress").then(
      (m) => (data: Uint8Array, expected: number) => m.decompress(data, expected),
    );
    decoder.catch(() => {
      decoder = undefined;
    });
  }
  return decoder;
}

/** A WOFF2 file converted with the Brotli decoder loaded on demand. */
export async function convertWoff2(bytes: Uint8Array): Promise<Uint8Array> {
  return woff2ToSfnt(bytes, await loadBrotli());
}
