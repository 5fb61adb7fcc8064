import { describe, expect, it } from "vitest";
import { paletteKey, type PaletteEntry } from "../../document";
import type { ArtResult } from "../../photo";
import { clipArtBlock } from "./block";
import { blocksSvg } from "./preview";

const t = (key: string) => key.replace("colorName.", "");
const chartInk: PaletteEntry = {
  key: paletteKey(7),
  name: "Midnight",
  abbrev: "M",
  rgb: { r: 10, g: 10, b: 40 },
  symbolId: "star",
  yarn: { brand: "Acme", colorName: "Midnight", colorCode: "99", lineId: "acme-dk" },
  order: 3,
};
/** Two colours over a 3 × 2 drawing with one empty cell; the second reused the chart's ink. */
const result = {
  cols: 3,
  rows: 2,
  cells: Uint16Array.from([1, 1, 2, 0, 2, 2]),
  colors: [
    { rgb: { r: 230, g: 20, b: 30 }, count: 2 },
    { rgb: { r: 10, g: 10, b: 40 }, catalog: { catalogId: "acme-dk", code: "99" }, reusedPaletteKey: 7, count: 3 },
  ],
} as unknown as ArtResult;

describe("clipArtBlock", () => {
  it("keys the colours from 1 with letters, gives a reused colour the chart entry's settings and masks empty cells", () => {
    const block = clipArtBlock(result, [chartInk], "crossStitch", t);
    expect(block.palette.map((e) => [e.key, e.abbrev, e.name])).toEqual([
      [1, "A", expect.any(String)],
      [2, "M", "Midnight"],
    ]);
    expect(block.palette[1]).toMatchObject({ yarn: chartInk.yarn, symbolId: "star" });
    expect(block.palette[0].symbolId).not.toBe("");
    expect([...block.mask!]).toEqual([1, 1, 1, 0, 1, 1]);
    expect(clipArtBlock({ ...result, cells: Uint16Array.from([1, 1, 2, 2, 2, 2]) }, [], "crossStitch", t).mask).toBe(
      undefined,
    );
  });
});

describe("blocksSvg", () => {
  it("draws squares of 100 / max(cols, rows) in each colour, leaving empty cells out", () => {
    const svg = blocksSvg(result);
    expect(svg).toContain('viewBox="0 0 100 100"');
    expect(svg).toContain('<path fill="#e6141e" d="M0 0h33.333v33.333h-33.333zM33.333 0h33.333v33.333h-33.333z"/>');
    expect(svg.match(/h33\.333v/g)).toHaveLength(5);
    // Tight: the box of the drawing alone, 3 × 2 squares.
    expect(blocksSvg(result, true)).toContain('viewBox="0 0 100 66.667"');
  });
});
