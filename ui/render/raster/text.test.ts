import { expect, it } from "vitest";
import { newRgbaImage } from "./picture";
import { fillFontText, type FontOutlineSource } from "./text";

/** A font of bars: each character is a box 500 wide and as tall as its code point (font units, y up), advancing 600. */
const bars: FontOutlineSource<number> = {
  metrics: { unitsPerEm: 1000 },
  glyphs: (text) => Array.from(text, (ch) => ch.codePointAt(0)!),
  outline: (height) => [
    { c: "M", x: 0, y: 0 },
    { c: "L", x: 500, y: 0 },
    { c: "L", x: 500, y: height },
    { c: "L", x: 0, y: height },
    { c: "Z" },
  ],
  advance: () => 600,
};

it("sets glyphs on the baseline from the pen at x, scaled by size per em, advancing by each glyph's width", () => {
  const p = newRgbaImage(14, 10);
  // "ɔ" is 596 units tall, "Ĭ" 300: at 10 px to the em, 5.96 and 3 pixels above the baseline at y 9,
  // so row 3 is 0.96 covered (244.8 → 245).
  fillFontText(p, bars, "ɔĬ", 1, 9, 10, { r: 0, g: 0, b: 0 });
  const alpha = (x: number, y: number) => p.data[(y * 14 + x) * 4 + 3];
  const row = (y: number) => Array.from({ length: 14 }, (_, x) => alpha(x, y));
  expect(row(8)).toEqual([0, 255, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 0, 0]);
  expect(row(3)).toEqual([0, 245, 245, 245, 245, 245, 0, 0, 0, 0, 0, 0, 0, 0]);
  expect(row(6)[8]).toBe(255);
  expect(row(5)[8]).toBe(0);
  expect(row(9).every((a) => a === 0)).toBe(true);
});
