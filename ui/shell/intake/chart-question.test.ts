import { describe, expect, it } from "vitest";
import { drawSynthetic } from "../../chart-read/testing/synthetic";
import type { RgbaPicture } from "../../photo";
import { PhotoDecodeError } from "../../photo/intake";
import { looksLikeChart } from "./chart-question";

/** A printed grid photographed on a dark table. */
const onTable = (cols: number, rows: number): RgbaPicture =>
  drawSynthetic({
    cols,
    rows,
    cell: 24,
    margin: 40,
    thin: 110,
    heavyEvery: 5,
    heavy: 0,
    table: { border: 60, grey: 50 },
  });
const blank: RgbaPicture = { width: 300, height: 200, data: new Uint8Array(300 * 200 * 4).fill(255) };
const bytes = new Uint8Array(1);

describe("the quick read of a picture that came in", () => {
  it.each<[string, () => RgbaPicture, boolean]>([
    ["a grid of 12 × 9 squares", () => onTable(12, 9), true],
    ["a grid of 4 × 4 squares", () => onTable(4, 4), true],
    ["a blank page", () => blank, false],
    [
      "a picture that cannot be decoded",
      () => {
        throw new PhotoDecodeError("unreadable");
      },
      false,
    ],
  ])(
    "read by the chart reader, takes %s for a chart: %s",
    async (_, picture, expected) => {
      await expect(looksLikeChart(bytes, "page.jpg", { decode: async () => picture() })).resolves.toBe(expected);
    },
    30_000,
  );

  it.each([
    [3, 9, false],
    [9, 3, false],
    [4, 4, true],
  ])("wants at least 4 × 4 squares: %i × %i is a chart: %s", async (cols, rows, expected) => {
    const parts = { decode: async () => blank, readGrid: async () => ({ cols, rows }) };
    await expect(looksLikeChart(bytes, "page.jpg", parts)).resolves.toBe(expected);
  });
});
