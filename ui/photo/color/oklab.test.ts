import { describe, expect, it } from "vitest";
import { OklabCache, PackedColorMemo, colorSlot, oklabToRgb, pack, paletteOklab } from "./oklab";

describe("Oklab", () => {
  it.each([
    [{ r: 255, g: 255, b: 255 }, [1, 0, 0]],
    [{ r: 0, g: 0, b: 0 }, [0, 0, 0]],
  ])("puts %o at %o", (rgb, lab) => {
    [...paletteOklab([rgb])].forEach((v, i) => expect(v).toBeCloseTo(lab[i], 4));
  });

  it("goes back to the same 8-bit colour", () => {
    for (const rgb of [{ r: 12, g: 200, b: 90 }, { r: 255, g: 0, b: 128 }, { r: 77, g: 77, b: 77 }]) {
      const [L, a, b] = paletteOklab([rgb]);
      expect(oklabToRgb(L, a, b)).toEqual(rgb);
    }
  });
});

describe("per-colour memos", () => {
  // Two colours that share a slot of the direct-mapped table.
  const first = pack(10, 20, 30);
  let second = first + 1;
  while (colorSlot(second) !== colorSlot(first)) second++;
  const unpack = (p: number) => [(p >> 16) & 255, (p >> 8) & 255, p & 255] as const;

  it("answers the right Oklab value when colours collide in a slot", () => {
    const cache = new OklabCache();
    const out = new Float32Array(3);
    for (const p of [first, second, first]) {
      const [r, g, b] = unpack(p);
      cache.oklabInto(r, g, b, out, 0);
      expect([...out]).toEqual([...paletteOklab([{ r, g, b }])]);
    }
  });

  it("misses after another colour took the slot, and knows black from an empty slot", () => {
    const memo = new PackedColorMemo();
    expect(memo.get(0)).toBe(-1);
    memo.set(first, 4);
    expect(memo.get(first)).toBe(4);
    memo.set(second, 7);
    expect([memo.get(first), memo.get(second)]).toEqual([-1, 7]);
    memo.set(0, 2);
    expect(memo.get(0)).toBe(2);
  });

  it("hands out empty memos, reusing released ones but never one still held", () => {
    const a = PackedColorMemo.acquire();
    a.set(5, 1);
    a.release();
    const b = PackedColorMemo.acquire();
    expect(b).toBe(a);
    expect(b.get(5)).toBe(-1);
    expect(PackedColorMemo.acquire()).not.toBe(b);
    b.release();
  });
});
