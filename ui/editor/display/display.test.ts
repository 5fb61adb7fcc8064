import { describe, expect, it } from "vitest";
import type { DisplayMode } from "../../render";
import { paletteKey, type PaletteEntry } from "../../document";
import { CUSTOM_GRADIENT, gradientBand, gradientCells, gradientNoise, gradientPosition } from "../../chart-tools";
import { LensPalette } from "./lens";
import { rememberedMode } from "./memory";
import { chooseDisplayMode, showsSymbols, toggleFinishedLook, toggleSymbols } from "./modes";

describe("display modes", () => {
  it.each<[DisplayMode, DisplayMode]>([
    ["blocks", "blocksSymbols"],
    ["blocksSymbols", "blocks"],
    ["virtual", "virtualSymbols"],
    ["virtualSymbols", "virtual"],
    ["symbols", "blocks"],
    ["coloredSymbols", "blocks"],
  ])("the symbol toggle turns %s into %s", (from, to) => {
    expect(toggleSymbols(from)).toBe(to);
    expect(showsSymbols(to)).toBe(to.endsWith("Symbols") || to === "symbols");
  });

  it("toggling symbols twice from symbols alone ends on blocks with symbols", () => {
    expect(toggleSymbols(toggleSymbols("symbols"))).toBe("blocksSymbols");
  });

  it.each<[string, DisplayMode, DisplayMode]>([
    ["colored symbols come back", "coloredSymbols", "coloredSymbols"],
    ["plain blocks come back", "blocks", "blocks"],
    ["symbols alone come back", "symbols", "symbols"],
  ])("entering and leaving the finished look: %s", (_, from, back) => {
    const inside = toggleFinishedLook(from, null);
    expect(inside).toEqual({ displayMode: from === "blocks" ? "virtual" : "virtualSymbols", modeBeforeFinished: from });
    expect(toggleFinishedLook(inside.displayMode, inside.modeBeforeFinished)).toEqual({
      displayMode: back,
      modeBeforeFinished: null,
    });
  });

  it("a symbol toggle inside the finished look wins over the remembered mode", () => {
    const inside = toggleFinishedLook("blocks", null);
    const withSymbols = toggleSymbols(inside.displayMode);
    expect(toggleFinishedLook(withSymbols, inside.modeBeforeFinished)).toEqual({
      displayMode: "blocksSymbols",
      modeBeforeFinished: null,
    });
    expect(toggleFinishedLook("virtual", null).displayMode).toBe("blocks");
    expect(toggleFinishedLook("virtual", "virtualSymbols").displayMode).toBe("blocks");
  });

  it.each<[DisplayMode, unknown, DisplayMode]>([
    ["coloredSymbols", undefined, "symbols"],
    ["blocks", undefined, "blocksSymbols"],
    ["blocks", "virtualSymbols", "virtualSymbols"],
    ["blocks", "sparkles", "blocksSymbols"],
  ])("choosing a mode from %s with %s gives %s and forgets the finished look's memory", (from, asked, to) => {
    expect(chooseDisplayMode(from, asked)).toEqual({ displayMode: to, modeBeforeFinished: null });
  });

  it.each<[string, unknown, unknown]>([
    [
      "a sound record",
      { displayMode: "virtualSymbols", modeBeforeFinished: "coloredSymbols" },
      { displayMode: "virtualSymbols", modeBeforeFinished: "coloredSymbols" },
    ],
    ["nothing remembered", undefined, null],
    ["an unknown mode", { displayMode: "neon", modeBeforeFinished: null }, null],
    [
      "an unknown mode before the finished look",
      { displayMode: "virtual", modeBeforeFinished: 3 },
      { displayMode: "virtual", modeBeforeFinished: null },
    ],
    ["not a record", "blocks", null],
  ])("reads back %s", (_, stored, expected) => {
    expect(rememberedMode({ read: () => stored, write: () => {} })).toEqual(expected);
  });
});

describe("the colour-vision lens", () => {
  const palette: PaletteEntry[] = [
    { r: 255, g: 255, b: 255 },
    { r: 200, g: 30, b: 30 },
    { r: 30, g: 160, b: 60 },
  ].map((rgb, i) => ({ key: paletteKey(i + 1), name: `c${i}`, abbrev: "", rgb, symbolId: `s${i}`, order: i }));

  it.each(["protan", "deutan", "tritan", "gray"] as const)(
    "%s keeps white white, changes red and keeps keys, names and symbols",
    (lens) => {
      const seen = new LensPalette().of(palette, lens);
      expect(seen[0].rgb).toEqual({ r: 255, g: 255, b: 255 });
      expect(seen[1].rgb).not.toEqual(palette[1].rgb);
      expect(seen.map((e) => [e.key, e.name, e.symbolId])).toEqual(palette.map((e) => [e.key, e.name, e.symbolId]));
    },
  );

  it("gray keeps lightness only; red-weak eyes see red and green closer together", () => {
    const gray = new LensPalette().of(palette, "gray")[1].rgb;
    expect(gray.r).toBe(gray.g);
    expect(gray.g).toBe(gray.b);
    const protan = new LensPalette().of(palette, "protan");
    const gap = (a: { r: number; g: number }, b: { r: number; g: number }) => Math.abs(a.r - b.r) + Math.abs(a.g - b.g);
    expect(gap(protan[1].rgb, protan[2].rgb)).toBeLessThan(gap(palette[1].rgb, palette[2].rgb));
  });

  it("without a lens answers the palette itself, and simulates a palette once per lens", () => {
    const lens = new LensPalette();
    expect(lens.of(palette, null)).toBe(palette);
    expect(lens.of(palette, "deutan")).toBe(lens.of(palette, "deutan"));
    expect(lens.of(palette, "tritan")).not.toBe(lens.of(palette, "deutan"));
  });
});

describe("gradient fills", () => {
  const line = { start: { col: 0, row: 0 }, end: { col: 10, row: 0 } };

  it.each([
    ["linear", 5, 0, 0.5],
    ["linear", -3, 0, 0],
    ["linear", 15, 0, 1],
    ["radial", 0, 5, 0.5],
    ["reflected", -5, 0, 0.5],
    ["diamond", 0, -4, 0.4],
    ["angle", 0, 5, 0.25],
    ["angle", 0, -5, 0.75],
    ["spiral", 5, 0, 0],
  ])("%s at (%i, %i) lies at %f", (type, col, row, position) => {
    expect(gradientPosition(type, col, row, line)).toBeCloseTo(position, 9);
  });

  it("stretches columns by the cell aspect", () => {
    expect(gradientPosition("radial", 0, 5, { ...line, cellAspect: 2 })).toBeCloseTo(0.25, 9);
  });

  it.each([
    [0.19, 0],
    [0.2, 1],
    [1, 4],
  ])("5 colours in bands: position %f takes colour %i", (position, colour) => {
    expect(gradientBand(position, 5, "bands", 0, 0, 0)).toBe(colour);
  });

  it("dithers half-way into the next colour on the Bayer cells below 8, and fully at the band's end", () => {
    const tile = (position: number) =>
      Array.from({ length: 16 }, (_, i) => gradientBand(position, 2, "dither", (i % 4) + 8, Math.floor(i / 4) + 4, 0));
    expect(tile(0.25)).toEqual([1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1]);
    expect(tile(0.5).every((c) => c === 1)).toBe(true);
  });

  it("confetti noise is fixed per cell and seed, inside 0..1", () => {
    const values = Array.from({ length: 200 }, (_, i) => gradientNoise(i % 20, Math.floor(i / 20) - 3, 7));
    expect(values.every((v) => v >= 0 && v < 1)).toBe(true);
    expect(new Set(values).size).toBeGreaterThan(150);
    expect(gradientNoise(3, 4, 7)).toBe(gradientNoise(3, 4, 7));
    expect(gradientNoise(3, 4, 7)).not.toBe(gradientNoise(3, 4, 8));
    expect(gradientBand(0.3, 2, "confetti", 3, 4, 7)).toBe(0.6 > gradientNoise(3, 4, 7) ? 1 : 0);
  });

  it("paints a start-equals-end gradient in its first colour", () => {
    const cells = gradientCells(CUSTOM_GRADIENT, {}, { cols: 3, rows: 2 }, [4, 5, 6], {
      start: { col: 1, row: 1 },
      end: { col: 1, row: 1 },
    });
    expect([...cells]).toEqual([4, 4, 4, 4, 4, 4]);
  });

  it("leaves 0 outside the rect, under the mask and for key 0; a missing colour takes the last key", () => {
    const cells = gradientCells(
      { type: "linear", blend: "bands" },
      { rect: { col: -1, row: 0, cols: 4, rows: 2 }, mask: Uint8Array.from([1, 1, 0, 1, 1, 1, 1, 1]) },
      { cols: 4, rows: 2 },
      [7, 0],
      { start: { col: 0, row: 0 }, end: { col: 3, row: 0 } },
    );
    expect([...cells]).toEqual([7, 0, 0, 0, 7, 7, 0, 0]);
    expect([...gradientCells(CUSTOM_GRADIENT, {}, { cols: 2, rows: 1 }, [], line)]).toEqual([0, 0]);
  });
});
