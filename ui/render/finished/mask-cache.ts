// The masks every finished-look renderer of the program shares: rasterised
// once per seed, model, variant, orientation and size, kept least recently
// used first and trimmed to a fixed budget.
import type { YarnMask } from "../yarn/mask";

export const MASK_CACHE_BYTES = 25_165_824;

/** Coverage, light and specular floats and the shadow byte of each pixel. */
export const maskBytes = (mask: YarnMask): number => mask.w * mask.h * 13;

const masks = new Map<string, YarnMask>();
let bytes = 0;

/** The cached mask of `key`, made by `build` when missing; the entry just made is never trimmed away. */
export function sharedMask(key: string, build: () => YarnMask): YarnMask {
  const cached = masks.get(key);
  if (cached) {
    masks.delete(key);
    masks.set(key, cached);
    return cached;
  }
  const mask = build();
  masks.set(key, mask);
  bytes += maskBytes(mask);
  for (const [old, entry] of masks) {
    if (bytes <= MASK_CACHE_BYTES || old === key) break;
    masks.delete(old);
    bytes -= maskBytes(entry);
  }
  return mask;
}

export const sharedMaskBytes = (): number => bytes;

export const hasSharedMask = (key: string): boolean => masks.has(key);
