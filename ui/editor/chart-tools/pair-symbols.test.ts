import type { Rgb } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { addPaletteEntry, type PaletteEntry, type PaletteKey } from "../../document";
import { CHART_SYMBOLS, confusableSymbolPairs, symbolById } from "../../render";
import { editorHarness } from "../testing/harness";
import { chartTools } from "./index";
import { pickPairSymbols } from "./pair-symbols";

const DARK = { r: 40, g: 30, b: 30 };
const LIGHT = { r: 230, g: 220, b: 200 };
const entry = (key: number, rgb: Rgb, symbolId = ""): PaletteEntry => ({
  key: key as PaletteKey,
  name: `Colour ${key}`,
  abbrev: "",
  rgb,
  symbolId,
  order: key,
});
const alike = (x: string, y: string) =>
  confusableSymbolPairs.some(([p, q]) => (p === x && q === y) || (p === y && q === x));
const density = (id: string) => symbolById(id)!.density;

describe("new symbols for a pair", () => {
  it.each([
    ["the first colour is the darker", DARK, LIGHT],
    ["the second colour is the darker", LIGHT, DARK],
  ])("gives two unlike symbols of different families, the denser to the darker colour: %s", (_name, rgbA, rgbB) => {
    const picked = pickPairSymbols([entry(1, rgbA), entry(2, rgbB)], 1, 2)!;
    const [a, b] = [symbolById(picked.a)!, symbolById(picked.b)!];
    expect(a.family).not.toBe(b.family);
    expect(alike(a.id, b.id)).toBe(false);
    const darker = rgbA === DARK ? a : b;
    const lighter = darker === a ? b : a;
    expect(darker.density).toBeGreaterThan(lighter.density);
  });

  it("passes over the symbols other colours use and their look-alikes", () => {
    const first = pickPairSymbols([entry(1, DARK), entry(2, LIGHT)], 1, 2)!;
    const others = [entry(3, DARK, first.a), entry(4, LIGHT, first.b)];
    const again = pickPairSymbols([entry(1, DARK), entry(2, LIGHT), ...others], 1, 2)!;
    for (const id of [again.a, again.b])
      for (const used of [first.a, first.b]) expect(id === used || alike(id, used), `${id} beside ${used}`).toBe(false);
    expect(density(again.a)).toBeGreaterThan(density(again.b));
  });

  it.each([
    ["a colour not in the palette", [entry(1, DARK)]],
    [
      "every symbol taken by other colours",
      [entry(1, DARK), entry(2, LIGHT), ...CHART_SYMBOLS.map((s, i) => entry(10 + i, LIGHT, s.id))],
    ],
  ])("gives none for %s", (_name, palette) => {
    expect(pickPairSymbols(palette, 1, 2)).toBeNull();
  });
});

describe("changing a pair's symbols from the colour check", () => {
  const pair = {
    a: 1,
    b: 2,
    kinds: ["deutan" as const],
    normalDeltaE: 20,
    simulated: {},
    sharedEdges: 3,
    symbolsDiffer: false,
    change: 2,
  };

  it("sets both symbols in one undo step and says so", () => {
    const h = editorHarness({ craft: "crossStitch" });
    const steps = h.doc.history.entries.length;
    expect(chartTools(h.ctl.core).colorCheck.changeSymbols(pair)).toBe(true);
    expect(h.doc.history.entries.length).toBe(steps + 1);
    const [a, b] = [1, 2].map((k) => h.doc.pattern.palette.find((e) => e.key === k)!.symbolId);
    expect(a && b && a !== b).toBeTruthy();
    expect(h.toastTexts().at(-1)).toMatch(/ and .* have new symbols\.$/);
  });

  it("changes nothing when no symbols are free", () => {
    const h = editorHarness({ craft: "crossStitch" });
    CHART_SYMBOLS.forEach((s, i) => h.doc.execute(addPaletteEntry(entry(100 + i, LIGHT, s.id))));
    const before = structuredClone(h.doc.pattern.palette);
    expect(chartTools(h.ctl.core).colorCheck.changeSymbols(pair)).toBe(false);
    expect(h.doc.pattern.palette).toEqual(before);
    expect(h.toastTexts().at(-1)).toBe("There are no free symbols left that look different enough.");
  });
});
