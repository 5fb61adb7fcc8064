import { describe, expect, it } from "vitest";
import { colourMask, softShoulder } from "./colour";
import { toLinear, toSrgbByte } from "../raster/linear";

describe("the soft shoulder", () => {
  it.each([
    [0, 0],
    [0.5, 0.5],
    [0.8, 0.8],
    [1, 0.8 + 0.2 * (1 - Math.exp(-1))],
    [5, 0.99999999],
  ])("maps linear %f to %f", (e, out) => {
    expect(softShoulder(e)).toBeCloseTo(out, 6);
  });

  it("rolls 1.0 off to about 0.9264 instead of clipping", () => {
    expect(softShoulder(1)).toBeCloseTo(0.9264, 4);
  });
});

describe("colouring a mask", () => {
  // One pixel half covered at full light, one with only shadow.
  const mask = {
    w: 2,
    h: 1,
    ox: -1,
    oy: 3,
    a: Float32Array.of(0.5, 0),
    l: Float32Array.of(0.5, 0),
    s: Float32Array.of(0, 0),
    shadow: Uint8Array.of(0, 120),
  };

  it("lights the colour in linear light, premultiplies by coverage and keeps the shadow", () => {
    const sprite = colourMask(mask, { r: 200, g: 100, b: 0 }, 1);
    const channel = (byte: number) => toSrgbByte(softShoulder(toLinear(byte))) * 0.5;
    expect([...sprite.rgba.subarray(0, 4)]).toEqual([Math.round(channel(200)), Math.round(channel(100)), 0, 128]);
    expect([...sprite.rgba.subarray(4)]).toEqual([0, 0, 0, 0]);
    expect([sprite.w, sprite.h, sprite.ox, sprite.oy, [...sprite.shadow]]).toEqual([2, 1, -1, 3, [0, 120]]);
  });

  it("brightens with the tint and adds the specular to every channel", () => {
    const shiny = { ...mask, s: Float32Array.of(0.2, 0) };
    const plain = colourMask(mask, { r: 60, g: 60, b: 60 }, 1).rgba[0];
    expect(colourMask(mask, { r: 60, g: 60, b: 60 }, 1.5).rgba[0]).toBeGreaterThan(plain);
    expect(colourMask(shiny, { r: 60, g: 60, b: 60 }, 1).rgba[2]).toBeGreaterThan(plain);
  });

  it("ends every light as the shoulder and encoding would, at the lookup's cell edges and past its end", () => {
    // white at full cover and no tint: each pixel's light is its mask light
    const lights: number[] = [-0.25, -1e-7, Number.NaN, 3, 40];
    for (let k = 0; k <= 2.6 * 16_384; k++)
      for (const d of [-1e-6, 0, 1e-6]) lights.push((k - 0.5) / 16_384 + d, (k + 0.5) / 4096 + d);
    const l = Float32Array.from(lights);
    const n = l.length;
    const sheet = { w: n, h: 1, ox: 0, oy: 0, a: new Float32Array(n).fill(1), l, s: new Float32Array(n) };
    const rgba = colourMask({ ...sheet, shadow: new Uint8Array(n) }, { r: 255, g: 255, b: 255 }, 1).rgba;
    const wrong = [...l].filter((x, i) => rgba[4 * i] !== toSrgbByte(softShoulder(x)));
    expect(wrong).toEqual([]);
  });

  it("ends lights between the steps' neighbouring numbers as the shoulder and encoding would", () => {
    // a tint just off 1 moves each float light onto doubles between floats, next to the bytes' steps
    const lights: number[] = [];
    for (let k = 0; k <= 2.6 * 8192; k++) for (const d of [-3e-8, -1e-8, 0, 1e-8, 3e-8]) lights.push(k / 8192 + d);
    for (let i = 0; i < 200_000; i++) lights.push((2.6 * ((i * 2654435761) >>> 0)) / 2 ** 32);
    const l = Float32Array.from(lights);
    const n = l.length;
    const sheet = { w: n, h: 1, ox: 0, oy: 0, a: new Float32Array(n).fill(1), l, s: new Float32Array(n) };
    for (const tint of [1 + 2 ** -30, 1 - 3 * 2 ** -31]) {
      const rgba = colourMask({ ...sheet, shadow: new Uint8Array(n) }, { r: 255, g: 255, b: 255 }, tint).rgba;
      const wrong = [...l].filter((x, i) => rgba[4 * i] !== toSrgbByte(softShoulder(x * tint)));
      expect(wrong).toEqual([]);
    }
  });
});
