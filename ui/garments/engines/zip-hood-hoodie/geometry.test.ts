import { describe, expect, it } from "vitest";
import { hoodieGeometry, hoodieInputs, hoodOf, isHoodFailure, type HoodPieces } from ".";

// Size M of the charted rows at the default 14 × 16: 3.5 stitches and 4 rows an inch, the rib 5 rows an inch.
const inputs = hoodieInputs({ size: "M" })!;
const g = hoodieGeometry(inputs);
const hood = hoodOf(inputs, g) as HoodPieces;

describe("the hoodie's block, size M at 14 × 16", () => {
  it.each([
    ["chest circumference: max(chest 39, hips 40) + 6", g.chestCircumference, 46],
    ["body width W: 46 / 2", g.W, 23],
    ["body length: back waist 17 + 8 below the waist", g.bodyLength, 25],
    ["body height: 25 − the 2.5 in hem rib", g.bodyHeight, 22.5],
    ["raglan depth: armhole 9.25 + 0.75", g.raglanDepth, 10],
    ["raglan run: (23 − neck 7.5) / 2", g.raglanRun, 7.75],
    ["raglan seam: √(10² + 7.75²)", g.raglanSeam, Math.sqrt(160.0625)],
    ["bicep: upper arm 13 + 3", g.bicep, 16],
    ["cap height: √(seam² − ((16 − 4) / 2)²)", g.capHeight, Math.sqrt(160.0625 - 36)],
    ["sleeve length: neck to wrist 33.25 − 7.5 / 2", g.sleeveLength, 29.5],
    ["underarm seam: 29.5 − the cap − the 5.5 in cuff", g.underarmSeam, 29.5 - Math.sqrt(124.0625) - 5.5],
    ["full neckline: 2 × 7.5 + 8", g.fullNeckline, 23],
    ["mask neckline: 2 × round(7.5 × 3.5 / 2 = 13.125) / 3.5", g.maskNeckline, 26 / 3.5],
    ["hood neckline: (26 + 2 × round(4 × 3.5)) / 3.5", g.hoodNeckline, 54 / 3.5],
    ["kangaroo width: min(0.36 × 23 = 8.28, 8)", g.pocketWidth, 8],
    [
      "zip: round(22.5 × 4) / 4 + round(2.5 × 3.5 = 8.75) / 3.5 + round(8 × 3.5) / 3.5",
      g.zipLength,
      22.5 + 9 / 3.5 + 8,
    ],
    ["zip to buy: ceil((33.07 + 2) / 2) × 2", g.zipBuyLength, 36],
  ])("%s", (_, value, expected) => {
    expect(value).toBeCloseTo(expected, 12);
  });

  it("counts the body and sleeve from the block", () => {
    expect(g).toMatchObject({
      bodyRows: 90, // 22.5 × 4
      raglanStart: 50, // (22.5 − 10) × 4
      bodyBase: 80, // 2 × round(23 × 3.5 / 2 = 40.25)
      neckStitches: 26,
      sleeveRows: 96, // round((12.86 + 11.14) × 4)
      underarmRows: 51, // round(12.86 × 4 = 51.45)
      sleeveBottomStitches: 37, // round((cuff 8.5 + 2) × 3.5 = 36.75)
      bicepStitches: 56, // 16 × 3.5
      sleeveTopStitches: 14, // 4 × 3.5
    });
  });

  it("draws the hood from the head and the mask from its height", () => {
    // Hood height: max(0.53 × 23 = 12.19, mask 8 + eye gap 1.5 + 4) = 13.5; depth 23 / 3 + 1.
    expect(hood.hoodLeft.finished.height).toBe(13.5);
    expect(hood.hoodLeft.finished.depth).toBeCloseTo(23 / 3 + 1, 12);
    // 13.5 × 4 = 54 rows from half the hood neckline, 27 stitches, out to the depth, round(8.67 × 3.5) = 30.
    expect([hood.hoodLeft.rows, hood.hoodLeft.baseStitches, hood.hoodLeft.cols]).toEqual([54, 27, 30]);
    // The mask: 28 columns (8 × 3.5), folding at round(0.4 × 28 = 11.2) = 11; its neck round(26 / 7 × 5 = 18.57) = 19
    // rows and its cheek max(20, round(0.34 × 23 × 5 = 39.1)) = 39 rows.
    expect(hood.maskLeft.matchPoints.foldColumn).toBe(11);
    expect([hood.maskLeft.cols, hood.maskLeft.rows, hood.maskNeckRows]).toEqual([28, 39, 19]);
  });

  it("makes the sleeve's raglan edge exactly as long as the body's seam", () => {
    const edge = Math.sqrt(g.capHeight * g.capHeight + g.halfBicepDifference * g.halfBicepDifference);
    expect(edge).toBeCloseTo(g.raglanSeam, 12);
    expect(isHoodFailure(hood)).toBe(false);
  });
});
