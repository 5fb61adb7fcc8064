import { describe, expect, it } from "vitest";
import { LabelRangeError } from "../errors";
import {
  allocateSymbols,
  assignSymbols,
  findConfusableEntries,
  pickDistinctSymbols,
  symbolizePalette,
  type SymbolPaletteEntry,
} from "./allocate";
import { confusableSymbolPairs, symbolsConfusable } from "./confusable";
import { letterLabel, overflowLabel } from "./labels";
import { CHART_SYMBOLS, symbolById } from "./library";
import { librarySymbolProvider } from "./provider";
import { rasterisePath } from "./testing/rasterise";
import type { SymbolFamily } from "./types";

const grey = (v: number) => ({ r: v, g: v, b: v });

describe("library", () => {
  it("holds 120 symbols in 18 families of the stated sizes", () => {
    expect(CHART_SYMBOLS).toHaveLength(120);
    expect(new Set(CHART_SYMBOLS.map((s) => s.id)).size).toBe(120);
    const families: Partial<Record<SymbolFamily, number>> = {};
    for (const s of CHART_SYMBOLS) families[s.family] = (families[s.family] ?? 0) + 1;
    expect(families).toEqual({
      "half-fill": 15,
      "dot-pattern": 12,
      square: 11,
      triangle: 10,
      bar: 10,
      arrow: 10,
      cross: 8,
      composite: 7,
      polygon: 7,
      circle: 6,
      diamond: 6,
      semicircle: 4,
      wedge: 4,
      star: 3,
      heart: 2,
      wave: 2,
      checker: 2,
      drop: 1,
    });
    expect(CHART_SYMBOLS.slice(0, 3).map((s) => s.id)).toEqual([
      "circle-filled",
      "square-hollow",
      "triangle-up-filled",
    ]);
  });

  it("keeps the shapes given literally", () => {
    expect(symbolById("square-hollow")?.d).toBe("M16 16H84V84H16ZM27 27V73H73V27Z");
    expect(symbolById("corner-triangle-tl")?.d).toBe("M16 16H84L16 84Z");
    expect(symbolById("circle-half-left")?.d).toBe(
      "M50 12A38 38 0 1 1 50 88A38 38 0 1 1 50 12ZM50 23V77A27 27 0 0 0 50 23Z",
    );
    expect(symbolById("nope")).toBeUndefined();
  });

  it.each(CHART_SYMBOLS.map((s) => [s.id, s] as const))("%s stays inside 12..88 at its density", (_id, symbol) => {
    expect(symbol.d).toMatch(/^[MLHVAZ0-9 .-]+$/);
    const raster = rasterisePath(symbol.d, 200);
    const { minX, minY, maxX, maxY } = raster.bounds;
    expect(Math.min(minX, minY)).toBeGreaterThanOrEqual(12);
    expect(Math.max(maxX, maxY)).toBeLessThanOrEqual(88);
    expect(Math.abs(raster.density - symbol.density)).toBeLessThanOrEqual(0.02);
  });

  it("draws no two symbols alike", () => {
    const shapes = CHART_SYMBOLS.map((s) => rasterisePath(s.d, 40).inside.join(""));
    expect(new Set(shapes).size).toBe(120);
  });

  it("answers library ids only", () => {
    expect(librarySymbolProvider.getPath("drop")).toEqual({ d: symbolById("drop")?.d, viewBox: 100 });
    expect(librarySymbolProvider.getPath("made-up")).toBeNull();
  });
});

describe("confusable pairs", () => {
  it("lists 80 pairs of library ids and looks them up in either order", () => {
    expect(confusableSymbolPairs).toHaveLength(80);
    for (const [a, b] of confusableSymbolPairs) expect(symbolById(a) && symbolById(b)).toBeTruthy();
    expect(symbolsConfusable("x-bold", "plus-bold")).toBe(true);
    expect(symbolsConfusable("plus-bold", "x-bold")).toBe(true);
    expect(symbolsConfusable("drop", "drop")).toBe(true);
    expect(symbolsConfusable("drop", "hash")).toBe(false);
  });
});

describe("pickDistinctSymbols", () => {
  it("picks from the front and returns them densest first", () => {
    expect(pickDistinctSymbols(3).map((s) => s.id)).toEqual(["circle-filled", "triangle-up-filled", "square-hollow"]);
    expect(pickDistinctSymbols(0)).toEqual([]);
    expect(pickDistinctSymbols(-4)).toEqual([]);
  });

  it("returns the whole library from 120 upwards, densest first", () => {
    const all = pickDistinctSymbols(500);
    expect(all).toHaveLength(120);
    for (let i = 1; i < all.length; i++) expect(all[i - 1].density).toBeGreaterThanOrEqual(all[i].density);
  });

  it("avoids confusable pairs while the library allows", () => {
    const pool = pickDistinctSymbols(60);
    for (const a of pool) for (const b of pool) if (a !== b) expect(symbolsConfusable(a.id, b.id)).toBe(false);
  });
});

describe("allocateSymbols", () => {
  const library = CHART_SYMBOLS;

  it.each([
    [255, "dot-small"],
    [0, "circle-filled"],
  ])("gives a single colour of grey %d the symbol nearest its darkness: %s", (v, id) => {
    expect(allocateSymbols([{ key: 1, rgb: grey(v) }], library).get(1)).toBe(id);
  });

  it("serves the colours with most cells when the pool is short", () => {
    const entries = Array.from({ length: 200 }, (_, i) => ({
      key: i + 1,
      rgb: grey(i),
      order: i,
      count: i % 2 ? 1000 + i : i,
    }));
    const result = allocateSymbols(entries, library);
    expect(result.size).toBe(120);
    expect(new Set(result.values()).size).toBe(120);
    const served = entries.filter((e) => result.has(e.key));
    expect(Math.min(...served.map((e) => e.count))).toBeGreaterThan(
      Math.max(...entries.filter((e) => !result.has(e.key)).map((e) => e.count)),
    );
  });

  it("lets only the first of two entries locked to one id keep it", () => {
    const locked = new Map([
      [1, "hash"],
      [2, "hash"],
    ]);
    const result = allocateSymbols(
      [
        { key: 1, rgb: grey(0) },
        { key: 2, rgb: grey(0) },
      ],
      library,
      locked,
    );
    expect(result.get(1)).toBe("hash");
    expect(result.get(2)).toBe("circle-filled");
  });

  it("spreads colours from darkest to lightest over the pool from densest to sparsest", () => {
    const result = allocateSymbols(
      [
        { key: 1, rgb: grey(250), order: 0 },
        { key: 2, rgb: grey(10), order: 1 },
        { key: 3, rgb: grey(128), order: 2 },
      ],
      pickDistinctSymbols(5),
    );
    const pool = pickDistinctSymbols(5).map((s) => s.id);
    expect([result.get(2), result.get(3), result.get(1)]).toEqual([pool[0], pool[2], pool[4]]);
  });
});

describe("palette symbols", () => {
  const entry = (key: number, v: number, symbolId = ""): SymbolPaletteEntry => ({
    key,
    rgb: grey(v),
    order: key,
    symbolId,
  });

  it("symbolizes a fresh palette and leaves an empty one alone", () => {
    const empty: SymbolPaletteEntry[] = [];
    expect(symbolizePalette(empty)).toBe(empty);
    const done = symbolizePalette([entry(1, 0), entry(2, 255)], Uint16Array.of(1, 1, 2, 0));
    expect(done.map((e) => e.symbolId)).toEqual(["circle-filled", "square-hollow"]);
  });

  it("never hands an added colour a symbol equal or confusable to one in use", () => {
    const palette = CHART_SYMBOLS.slice(0, 40).map((s, i) => entry(i + 1, (i * 37) % 256, s.id));
    const id = assignSymbols(palette, 99, grey(60), 99);
    expect(id).not.toBe("");
    for (const e of palette) expect(symbolsConfusable(e.symbolId, id)).toBe(false);
  });

  it("finds the entries whose symbol is too like a chosen one", () => {
    const palette = [
      entry(1, 0, "plus-bold"),
      entry(2, 0, "x-bold"),
      entry(3, 0, "plus-thin"),
      entry(4, 0, "drop"),
      entry(5, 0),
    ];
    expect(findConfusableEntries(palette, 9, "plus-bold").map((e) => e.key)).toEqual([1, 2, 3]);
    expect(findConfusableEntries(palette, 1, "plus-bold").map((e) => e.key)).toEqual([2, 3]);
    expect(findConfusableEntries(palette, 9, "")).toEqual([]);
  });
});

describe("labels", () => {
  it.each([
    [0, "A1"],
    [8, "A9"],
    [9, "C1"],
    [134, "Y9"],
    [135, "A10"],
    [135 + 15 * 90 - 1, "Y99"],
    [135 + 15 * 90, "A100"],
  ])("overflowLabel(%d) is %s", (n, want) => {
    expect(overflowLabel(n)).toBe(want);
  });

  it.each([
    [0, "A"],
    [25, "Z"],
    [26, "AA"],
    [701, "ZZ"],
    [702, "AAA"],
  ])("letterLabel(%d) is %s", (i, want) => {
    expect(letterLabel(i)).toBe(want);
  });

  it.each([-1, 1.5, Number.NaN])("refuses %d", (n) => {
    expect(() => overflowLabel(n)).toThrow(
      new LabelRangeError(`overflowLabel: n must be a non-negative integer, got ${n}`),
    );
    expect(() => letterLabel(n)).toThrow(`letterLabel: bad index ${n}`);
    expect(() => letterLabel(n)).toThrow(RangeError);
  });
});
