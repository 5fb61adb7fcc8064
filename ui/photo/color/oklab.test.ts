import { describe, expect, it } from "vitest";
import { seeded } from "../testing/pictures";
import {
  OklabCache,
  OklabNearest,
  PackedColorMemo,
  colorSlot,
  encodeLinear,
  encodeLinearDirect,
  nearestOklab,
  oklabToRgb,
  pack,
  paletteOklab,
} from "./oklab";

describe("Oklab", () => {
  it.each([
    [{ r: 255, g: 255, b: 255 }, [1, 0, 0]],
    [{ r: 0, g: 0, b: 0 }, [0, 0, 0]],
  ])("puts %o at %o", (rgb, lab) => {
    [...paletteOklab([rgb])].forEach((v, i) => expect(v).toBeCloseTo(lab[i], 4));
  });

  it("goes back to the same 8-bit colour", () => {
    for (const rgb of [
      { r: 12, g: 200, b: 90 },
      { r: 255, g: 0, b: 128 },
      { r: 77, g: 77, b: 77 },
    ]) {
      const [L, a, b] = paletteOklab([rgb]);
      expect(oklabToRgb(L, a, b)).toEqual(rgb);
    }
  });
});

describe("encodeLinear", () => {
  const bits = new Float64Array(1);
  const asInt = new BigInt64Array(bits.buffer);
  /** The double `steps` places above (or below, when negative) a non-negative v. */
  const ulps = (v: number, steps: number): number => {
    bits[0] = v;
    asInt[0] += BigInt(steps);
    return bits[0];
  };

  it.each([
    ["zero", 0, 0],
    ["one", 1, 255],
    ["below zero", -0.5, 0],
    ["above one", 3, 255],
    ["not a number", NaN, 0],
    ["a mid grey", 0.2159, 128],
  ])("encodes %s", (_name, linear, byte) => {
    expect(encodeLinear(linear)).toBe(byte);
  });

  it("gives the curve's own byte everywhere, also on the doubles either side of every step", () => {
    const SWEEP = 1 << 18;
    let mismatches = 0;
    let steps = 0;
    let previous = 0;
    for (let i = 1; i <= SWEEP; i++) {
      const v = i / SWEEP;
      const byte = encodeLinearDirect(v);
      if (encodeLinear(v) !== byte) mismatches++;
      if (byte === previous) continue;
      // Narrow the step down to two neighbouring doubles and check the few around it.
      let lo = (i - 1) / SWEEP;
      let hi = v;
      for (let mid = lo + (hi - lo) / 2; mid !== lo && mid !== hi; mid = lo + (hi - lo) / 2) {
        if (encodeLinearDirect(mid) === byte) hi = mid;
        else lo = mid;
      }
      for (let d = -3; d <= 3; d++) if (encodeLinear(ulps(hi, d)) !== encodeLinearDirect(ulps(hi, d))) mismatches++;
      steps += byte - previous;
      previous = byte;
    }
    expect(steps).toBe(255);
    expect(mismatches).toBe(0);
  });
});

describe("OklabNearest", () => {
  const random = seeded(7);
  const byte = () => Math.floor(random() * 256);
  const colors = (n: number) => Array.from({ length: n }, () => ({ r: byte(), g: byte(), b: byte() }));
  const grey = (v: number) => ({ r: v, g: v, b: v });

  it.each([
    ["one colour", [grey(90)]],
    ["repeated colours (ties go to the first)", [grey(200), grey(40), grey(200), grey(40), { r: 255, g: 0, b: 0 }]],
    ["greys of equal L spacing", [0, 64, 128, 192, 255].map(grey)],
    ["thirty colours", colors(30)],
    ["two hundred colours", colors(200)],
  ])("answers what a full search answers: %s", (_name, palette) => {
    const lab = paletteOklab(palette);
    const finder = new OklabNearest(lab);
    const queries = [...paletteOklab(colors(2000)), ...lab, 0.5, 0, 0, -1, 0, 0, 2, 0.3, -0.3];
    for (let q = 0; q < queries.length; q += 3) {
      const [L, a, b] = [queries[q], queries[q + 1], queries[q + 2]];
      expect(finder.find(L, a, b)).toBe(nearestOklab(L, a, b, lab));
    }
  });

  it("searches only the first n values of a longer list", () => {
    // The third value would be the nearest to both queries, but lies past n.
    const centres = Float64Array.from([0.2, 0, 0, 0.8, 0.1, 0, 0.5, 0, 0]);
    const finder = new OklabNearest(centres, 2);
    expect(finder.find(0.45, 0, 0)).toBe(0);
    expect(finder.find(0.6, 0.05, 0)).toBe(1);
  });

  it("answers what a full search answers for L values on round fractions, outside 0..1 and not a number", () => {
    // L values of the palette and the queries on and around multiples of 1/256, repeated values, and beyond both ends.
    const Ls = [0, 1 / 256, 0.25, 0.25, 0.5 - 2 ** -25, 0.5, 0.75, 255 / 256, 1, 1.01];
    const palette = Float32Array.from(Ls.flatMap((L, i) => [L, (i % 3) * 0.01, -(i % 2) * 0.01]));
    const finder = new OklabNearest(palette);
    const queries = [-0.5, ...Ls.flatMap((L) => [L - 1e-9, L, L + 1e-9]), 0.3, 2, NaN];
    for (const L of queries)
      for (const [a, b] of [
        [0, 0],
        [0.01, -0.01],
        [0.02, 0],
      ])
        expect(finder.find(L, a, b)).toBe(nearestOklab(L, a, b, palette));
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
