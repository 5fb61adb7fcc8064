import { describe, expect, it } from "vitest";
import { hash32, hashUnit, randomStream, smoothstep, stringHash, valueNoise } from "./random";

/** Mulberry32 written again over BigInt, so no step can lose bits the way a float multiply does. */
function bigMulberry(seed: number): () => number {
  const M = 1n << 32n;
  const mul = (a: bigint, b: bigint) => (a * b) % M;
  let state = BigInt(seed >>> 0);
  return () => {
    state = (state + 1831565813n) % M;
    let z = state;
    z = mul(z ^ (z >> 15n), z | 1n);
    z = (z ^ (z + mul(z ^ (z >> 7n), z | 61n))) % M;
    return Number(z ^ (z >> 14n)) / 2 ** 32;
  };
}

/** hash32 again over BigInt. */
function bigHash(a: number, b: number, c: number, d: number): number {
  const M = 1n << 32n;
  const u = (n: number) => BigInt(n >>> 0);
  let h = (u(a) * 2654435761n) % M ^ (u(b) * 2246822519n) % M ^ (u(c) * 3266489917n) % M ^ (u(d) * 668265263n) % M;
  h ^= h >> 16n;
  h = (h * 2146121005n) % M;
  h ^= h >> 15n;
  h = (h * 2221713035n) % M;
  h ^= h >> 16n;
  return Number(h);
}

describe("hashes and random streams", () => {
  it("hash32 of zero is zero, and every hash matches the exact 32-bit arithmetic", () => {
    expect(hash32(0)).toBe(0);
    const next = randomStream(7);
    for (let k = 0; k < 500; k++) {
      const args = [0, 0, 0, 0].map(() => Math.floor(next() * 2 ** 32) - (k % 3 === 0 ? 2 ** 31 : 0));
      const [a, b, c, d] = args;
      expect(hash32(a, b, c, d)).toBe(bigHash(a, b, c, d));
    }
    expect(hashUnit(1, 2, 3, 4)).toBe(hash32(1, 2, 3, 4) / 2 ** 32);
  });

  it.each([0, 1, 42, 0xffffffff, -5])("Mulberry32 from seed %d agrees with the BigInt version", (seed) => {
    const ours = randomStream(seed);
    const theirs = bigMulberry(seed);
    for (let k = 0; k < 1000; k++) expect(ours()).toBe(theirs());
  });

  it.each([
    ["", 0x811c9dc5],
    ["a", 0xe40c292c],
    ["foobar", 0xbf9cf968],
  ])("FNV-1a of %j is %i", (text, hash) => expect(stringHash(text)).toBe(hash));

  it("value noise meets its lattice values at integer points and stays between them", () => {
    expect(valueNoise(3, 4, 9)).toBe(hashUnit(9, 3, 4));
    const corners = [hashUnit(9, 3, 4), hashUnit(9, 4, 4), hashUnit(9, 3, 5), hashUnit(9, 4, 5)];
    const mid = valueNoise(3.5, 4.5, 9);
    expect(mid).toBeCloseTo(corners.reduce((s, v) => s + v, 0) / 4, 12);
  });

  it.each([
    [0, 1, -1, 0],
    [0, 1, 0.5, 0.5],
    [0, 1, 2, 1],
    [0, 2, 0.5, 0.15625],
  ])("smoothstep(%d, %d, %d) = %d", (e0, e1, x, y) => expect(smoothstep(e0, e1, x)).toBeCloseTo(y, 12));
});
