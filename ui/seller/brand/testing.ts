// Logo fixtures for tests: a PNG's opening bytes (all the size checks read)
// and a stand-in for the web view's decoder.
import { vi } from "vitest";
import type { LogoDrawer } from "./logo";

/** The signature and header chunk of a PNG of the given sides. */
export function pngHeader(width: number, height: number): Uint8Array {
  const bytes = new Uint8Array(33);
  bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
  const view = new DataView(bytes.buffer);
  view.setUint32(16, width);
  view.setUint32(20, height);
  bytes.set([8, 6, 0, 0, 0], 24);
  return bytes;
}

/**
 * Draws like the web view at the sides `fit` gives for a picture of
 * `own` sides (0 × 0 for one without a size), or fails when `own` is null.
 */
export const fakeDrawer = (own: { width: number; height: number } | null) =>
  vi.fn<LogoDrawer>(async (_bytes, _type, fit) => {
    if (!own) return null;
    const { width, height } = fit(own.width, own.height);
    return { width, height, data: new Uint8Array(width * height * 4) };
  });
