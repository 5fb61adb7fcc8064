import { describe, expect, it } from "vitest";
import type { YarnMask } from "../yarn/mask";
import { hasSharedMask, MASK_CACHE_BYTES, maskBytes, sharedMask, sharedMaskBytes } from "./mask-cache";

const maskOf = (w: number, h: number): YarnMask => ({
  w,
  h,
  ox: 0,
  oy: 0,
  a: new Float32Array(w * h),
  l: new Float32Array(w * h),
  s: new Float32Array(w * h),
  shadow: new Uint8Array(w * h),
});

describe("the shared mask cache", () => {
  it("trims the least recently used masks to its budget, never the one just made", () => {
    const oneMiB = maskOf(284, 284);
    expect(maskBytes(oneMiB)).toBeGreaterThan(1_000_000);
    for (let i = 0; i < 40; i++) {
      sharedMask(`test|${i}`, () => oneMiB);
      // the first stays in use, so it stays
      sharedMask("test|0", () => oneMiB);
    }
    expect(sharedMaskBytes()).toBeLessThanOrEqual(MASK_CACHE_BYTES);
    expect(hasSharedMask("test|0")).toBe(true);
    expect(hasSharedMask("test|1")).toBe(false);
    expect(hasSharedMask("test|39")).toBe(true);
    const huge = maskOf(1500, 1500);
    expect(sharedMask("test|huge", () => huge)).toBe(huge);
    expect(hasSharedMask("test|huge")).toBe(true);
    expect(hasSharedMask("test|39")).toBe(false);
  });

  it("answers a cached mask without building it again", () => {
    const first = maskOf(2, 2);
    sharedMask("test|again", () => first);
    expect(sharedMask("test|again", () => maskOf(3, 3))).toBe(first);
  });
});
