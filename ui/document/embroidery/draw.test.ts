import { describe, expect, it } from "vitest";
import { drawEmbroideryDesign, substituteColor, type EmbroideryPicture } from "./draw";
import { readEmbroideryDesign } from "./read";
import { pathOf } from "./stitches";
import { dstFile, dstRecord, embroideryError } from "./testing/builders";
import type { EmbroideryCommand, EmbroideryDesign, EmbroideryThread } from "./types";

type Rec = [number, number, EmbroideryCommand];
function design(records: Rec[], threads: EmbroideryThread[] = []): EmbroideryDesign {
  const stitches = pathOf(
    [...records, records.at(-1)!].map(([x, y, cmd], i) => ({ x, y, cmd: i === records.length ? "end" : cmd })),
  );
  const colorBlocks = records.filter((r) => r[2] === "colorChange").length + 1;
  return {
    format: "DST",
    stitches,
    threads,
    colorBlocks,
    hasThreadColors: threads.length === colorBlocks,
    warnings: [],
    detectedBy: "extension",
  };
}

const pixel = (p: EmbroideryPicture, x: number, y: number) => [
  ...p.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 4),
];
const opaqueColors = (p: EmbroideryPicture) => {
  const seen = new Set<string>();
  for (let i = 0; i < p.data.length; i += 4)
    if (p.data[i + 3] > 0) seen.add(`${p.data[i]},${p.data[i + 1]},${p.data[i + 2]},${p.data[i + 3]}`);
  return seen;
};

describe("drawing a design", () => {
  it("keeps a tiny design's thread at an eighth of the long edge: 1 mm apart gives 679 × 342", () => {
    const picture = drawEmbroideryDesign(
      design([
        [0, 0, "stitch"],
        [10, 0, "stitch"],
      ]),
    );
    expect([picture.width, picture.height]).toEqual([679, 342]);
    // The thread is 150 pixels wide around the line from (152, 152) to (527, 152).
    expect(pixel(picture, 339, 171)).toEqual([214, 56, 56, 255]);
    expect(pixel(picture, 339, 227)[3]).toBe(255);
    expect(pixel(picture, 339, 228)[3]).toBe(0);
    expect(pixel(picture, 0, 0)[3]).toBe(0);
  });

  it("draws a DST of four blocks in the four stand-in colours", () => {
    const blocks = [0, 1, 2, 3].flatMap((k) => [
      dstRecord(0, 0, k === 0 ? "stitch" : "colorChange"),
      dstRecord(30, 0),
      dstRecord(0, 30),
    ]);
    const read = readEmbroideryDesign(dstFile([...blocks, dstRecord(0, 0, "end")]), "four.dst");
    expect(read.colorBlocks).toBe(4);
    expect(opaqueColors(drawEmbroideryDesign(read, { longEdge: 200 }))).toEqual(
      new Set(["214,56,56,255", "56,214,102,255", "148,56,214,255", "214,195,56,255"]),
    );
    expect([0, 1, 2, 3].map(substituteColor)).toEqual([
      { r: 214, g: 56, b: 56 },
      { r: 56, g: 214, b: 102 },
      { r: 148, g: 56, b: 214 },
      { r: 214, g: 195, b: 56 },
    ]);
  });

  it("uses the file's threads, flips y so the design's up is up, and draws nothing along a jump", () => {
    const red = { rgb: { r: 200, g: 0, b: 0 } };
    const blue = { rgb: { r: 0, g: 0, b: 200 } };
    // Block 0: a line along the top; a jump down; block 1 (after the change) a line along the bottom.
    const picture = drawEmbroideryDesign(
      design(
        [
          [0, 100, "stitch"],
          [100, 100, "stitch"],
          [0, 0, "jump"],
          [0, 0, "colorChange"],
          [0, 0, "stitch"],
          [100, 0, "stitch"],
        ],
        [red, blue],
      ),
      { longEdge: 200, threadWidthUnits: 2 },
    );
    // Scale 2, margin 6: the top line is row 6, the bottom line row 206 of 212.
    expect([picture.width, picture.height]).toEqual([212, 212]);
    expect(pixel(picture, 106, 6)).toEqual([200, 0, 0, 255]);
    expect(pixel(picture, 106, 206)).toEqual([0, 0, 200, 255]);
    // The jump from the top right to the bottom left crosses the middle: still transparent there.
    expect(pixel(picture, 106, 106)[3]).toBe(0);
  });

  it("stamps a lone stitch after a trim and clamps the long edge and thread width", () => {
    const picture = drawEmbroideryDesign(
      design([
        [0, 0, "stitch"],
        [0, 0, "trim"],
        [4, 4, "stitch"],
      ]),
      { longEdge: 3, threadWidthUnits: 0 },
    );
    // Long edge 16 and thread 1: scale min(16/4, 16/8) = 2, margin 4.
    expect([picture.width, picture.height]).toEqual([16, 16]);
    expect(pixel(picture, 4, 12)[3]).toBe(255);
    expect(pixel(picture, 12, 4)[3]).toBe(255);
    expect(pixel(picture, 8, 8)[3]).toBe(0);
  });

  it("refuses a drawing past 67,108,864 pixels", () => {
    const error = embroideryError(() =>
      drawEmbroideryDesign(
        design([
          [0, 0, "stitch"],
          [1000, 1000, "stitch"],
        ]),
        { longEdge: 9000 },
      ),
    );
    expect(error).toMatchObject({ kind: "tooBig", message: "render would be 9076x9076, over the 67108864 pixel cap" });
  });
});
