import { describe, expect, it } from "vitest";
import { dstFile, dstRecord } from "../../document/embroidery/testing/builders";
import { husFile, type HusCommand } from "../../document/embroidery/testing/hus-builders";
import { MODES } from "../testing/engines";
import { solid } from "../testing/pictures";

type Rec = [HusCommand, number, number];

/** A HUS design of two filled squares side by side: Red (position 3) and Dark Blue (position 13). */
function twoSquares(): Uint8Array {
  const square = (): Rec[] =>
    Array.from({ length: 40 }, (_, row): Rec[] => [
      ["stitch", row % 2 ? -120 : 120, 0],
      ["stitch", 0, 3],
    ]).flat();
  const records: Rec[] = [
    ["stitch", 0, 0],
    ...square(),
    ["jump", 127, -120],
    ["colorChange", 33, 0],
    ...square(),
    ["end", 0, 0],
  ];
  return husFile({ records, colors: [3, 13] });
}

const CHART = { craft: "crossStitch", cols: 20, rows: 10, maxColors: 2, cleanup: 0 } as const;

describe.each(MODES)("embroidery designs in the photo engine (%s mode)", (_mode, makeEngine) => {
  it("loads a design as the picture, and the chart takes the file's colours", async () => {
    const engine = makeEngine();
    const loaded = await engine.loadEmbroidery("squares.hus", twoSquares());
    expect(loaded.info).toMatchObject({
      format: "HUS",
      stitchCount: 161,
      colorBlocks: 2,
      colorsFromFile: true,
      widthMm: 28,
      heightMm: 12,
    });
    expect(loaded.analysis.hasTransparency).toBe(true);
    expect(Math.max(loaded.display.width, loaded.display.height)).toBeLessThan(Math.max(loaded.width, loaded.height));
    expect((await engine.picture(0, 10_000)).width).toBe(loaded.width);
    const chart = await engine.run(CHART).done;
    expect(chart!.colors.map((c) => c.rgb)).toEqual(
      expect.arrayContaining([
        { r: 255, g: 0, b: 0 },
        { r: 0, g: 0, b: 132 },
      ]),
    );
    engine.dispose();
  });

  it("rejects an unreadable design with its kind and reason, and keeps no picture", async () => {
    const engine = makeEngine();
    await engine.load(solid(4, 4));
    const damaged = twoSquares();
    damaged.set([0x0f, 0, 0, 0], 8); // 15 colours named, 2 sewn
    const error = await engine.loadEmbroidery("bad.hus", damaged).catch((e: unknown) => e);
    expect(error).toMatchObject({
      name: "EmbroideryReadError",
      kind: "corrupt",
      reason: "The HUS palette overlaps its compressed stitch data.",
    });
    await expect(engine.picture(0, 4)).rejects.toThrow("No picture loaded.");
    const dot = dstFile([dstRecord(0, 0), dstRecord(0, 0), dstRecord(0, 0, "end")]);
    await expect(engine.loadEmbroidery("dot.dst", dot)).rejects.toMatchObject({
      name: "EmbroideryReadError",
      kind: "noSize",
    });
    engine.dispose();
  });

  it("replaces a design still loading with a newer one", async () => {
    const engine = makeEngine();
    const older = engine.loadEmbroidery(
      "first.dst",
      dstFile([dstRecord(0, 0), dstRecord(50, 0), dstRecord(0, 0, "end")]),
    );
    const newer = engine.loadEmbroidery("second.hus", twoSquares());
    await expect(older).rejects.toThrow("Replaced by a newer file.");
    expect((await newer).info.format).toBe("HUS");
    const closed = engine.loadEmbroidery("third.hus", twoSquares());
    engine.dispose();
    await expect(closed).rejects.toThrow("Closed.");
  });
});
