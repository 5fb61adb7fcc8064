import { describe, expect, it } from "vitest";
import type { Point } from "../maths";
import type { DraftPiece, GarmentDraft, GarmentSection } from "../framework";
import { handMadeDraft, rectanglePiece } from "../testing/drafts";
import { countSectionStitches, estimateGarmentYarn, yarnAssumptionsFor, type YarnOverrides } from ".";

const NAVY: GarmentSection = { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } };
const CREAM: GarmentSection = { id: "sleeves", fallback: null, default: { name: "Cream", hex: "#efe6d8" } };

interface PieceSpec extends NonNullable<Parameters<typeof rectanglePiece>[2]> {
  cols: number;
  rows: number;
}

const piece = ({ cols, rows, ...options }: PieceSpec): DraftPiece => rectanglePiece(cols, rows, options);

const draftOf = (garmentId: string, pieces: DraftPiece[], extra: Partial<GarmentDraft> = {}) =>
  handMadeDraft(garmentId, pieces, { sections: [NAVY, CREAM], ...extra });

/** One yard a stitch and no waste: yards are stitch counts. */
const YARD_A_STITCH: YarnOverrides = { inchesPerStitchLow: 36, inchesPerStitchHigh: 36, wastePercent: 0 };

describe("stitches per colour", () => {
  it("counts every stitch by its section, times the piece's quantity, listing unused colours", () => {
    const draft = draftOf("varsity-jacket-mens", [
      piece({ cols: 10, rows: 4 }),
      piece({ id: "sleeve", cols: 3, rows: 2, qty: 2 }),
    ]);
    const { resolved, stitches } = countSectionStitches(draft, {});
    expect(resolved.colors.map((c) => c.name)).toEqual(["Navy", "Cream"]);
    expect([...stitches]).toEqual([
      [1, 52],
      [2, 0],
    ]);
    const pants = draftOf("lounge-pants-adult", [piece({ id: "drawstring", cols: 100, rows: 1, qty: 1 })]);
    expect(countSectionStitches(pants, {}).stitches.get(1)).toBe(200);
  });
});

describe("the yarn estimate", () => {
  it.each([
    // The men's jacket buys one spare skein only above 0.6 of a skein (218.4 yd).
    [200, 200, 1, 1],
    [200, 219, 1, 2],
    // One spare on top of the four skeins that cover the low would fall short of the high.
    [1456, 1839, 4, 6],
  ])("a jacket colour of %s to %s yards covers its low with %s skeins and buys %s", (low, high, atLeast, toBuy) => {
    const draft = draftOf("varsity-jacket-mens", [piece({ cols: low, rows: 1 })]);
    const estimate = estimateGarmentYarn(draft, {}, { ...YARD_A_STITCH, inchesPerStitchHigh: (36 * high) / low });
    expect(estimate.perColor[0]).toMatchObject({ yardsLow: low, skeinsAtLeast: atLeast, skeinsToBuy: toBuy });
    expect(estimate.perColor[0].yardsHigh).toBeCloseTo(high, 9);
    expect(estimate.perColor[1]).toMatchObject({ stitches: 0, yardsLow: 0, skeinsToBuy: 0 });
  });

  it("works out yards, metres and grams from the family's assumptions", () => {
    const draft = draftOf("varsity-jacket-mens", [piece({ cols: 100, rows: 10 })]);
    const [navy] = estimateGarmentYarn(draft).perColor;
    // 1,000 stitches × 1.9 in × 1.15 / 36.
    expect(navy.yardsLow).toBeCloseTo((1000 * 1.9 * 1.15) / 36, 12);
    expect(navy.metersLow).toBeCloseTo(navy.yardsLow * 0.9144, 12);
    expect(navy.gramsHigh).toBeCloseTo((navy.yardsHigh * 198) / 364, 12);
    // At 16 × 20 the same stitches are smaller: (14 × 16) / (16 × 20) = 0.7 of the yarn.
    const fine = estimateGarmentYarn({ ...draft, gauge: { stitchesPer4in: 16, rowsPer4in: 20 } });
    expect(fine.assumptions.gaugeAreaFactor).toBeCloseTo(0.7, 12);
    expect(fine.perColor[0].yardsLow).toBeCloseTo(navy.yardsLow * 0.7, 12);
    // The yarn's own skein, and overrides that reach the assumptions.
    const own = estimateGarmentYarn(draft, {
      body: { name: "Navy", hex: "#20334a", yarn: { yardsPerSkein: 20, gramsPerSkein: 10 } },
    });
    expect(own.perColor[0]).toMatchObject({ skeinsAtLeast: 4, gramsLow: (own.perColor[0].yardsLow * 10) / 20 });
    const overridden = estimateGarmentYarn(
      draft,
      {},
      { inchesPerStitchLow: 2, wastePercent: 20, skein: { yards: 200, grams: 100 } },
    );
    expect(overridden.assumptions).toMatchObject({
      inchesPerStitchLow: 2,
      inchesPerStitchHigh: 2.4,
      wastePercent: 20,
      skein: { yards: 200, grams: 100 },
    });
    expect(overridden.perColor[0].yardsLow).toBeCloseTo((1000 * 2 * 1.2) / 36, 12);
  });

  it.each([
    [83, 90],
    [90.0000000001, 90],
    [90.01, 100],
  ])("rounds a children's colour of %s yards up to %s", (yards, rounded) => {
    // A piece of that many square inches / 18 at the children's reference gauge is that many yards at a yard a stitch.
    const outline: Point[] = [
      [0, 0],
      [yards / 18, 0],
      [yards / 18, 1],
      [0, 1],
    ];
    const draft = draftOf("varsity-jacket-kids", [piece({ cols: 4, rows: 4, outline })], {
      gauge: { stitchesPer4in: 16, rowsPer4in: 18 },
    });
    const estimate = estimateGarmentYarn(draft, {}, YARD_A_STITCH);
    // Children buy one skein over what covers the high: one 100-yard skein covers both.
    expect(estimate.perColor[0]).toMatchObject({ yardsLow: rounded, skeinsToBuy: 2 });
    // The unused colour buys nothing.
    expect(estimate.perColor[1]).toMatchObject({ stitches: 0, yardsLow: 0, skeinsToBuy: 0 });
  });

  it("reckons children's bands by their finished sizes, back-loop bands at 22 / 18", () => {
    const band = piece({
      id: "cuff",
      cols: 2,
      rows: 10,
      worked: "sideways",
      finished: { height: 1, length: 9 },
      backLoopOnly: true,
    });
    const draft = draftOf("pullover-sweater-kids", [band], { gauge: { stitchesPer4in: 16, rowsPer4in: 18 } });
    // 9 sq in × 22 / 18 × 18 stitches a square inch = 198 yards at a yard a stitch, rounded up to 200.
    expect(estimateGarmentYarn(draft, {}, YARD_A_STITCH).perColor[0].yardsLow).toBe(200);
  });

  it("gives a scarf's yarn by its area, with the fringe on the body colour and lettering like the body", () => {
    const body = piece({ id: "scarf_body", cols: 28, rows: 240 });
    const lettering = piece({ id: "letters", cols: 2, rows: 2, section: "lettering" });
    const draft = draftOf("scarf", [body, lettering], {
      sections: [NAVY, { id: "lettering", fallback: null, default: { name: "Gold", hex: "#caa35b" } }],
      measurements: { fringeYards: 12 },
    });
    const estimate = estimateGarmentYarn(draft);
    // 28 × 240 stitches at 14 × 16 are 480 sq in; 26.64 in a square inch at 10 % waste low, 34.92 at 15 % high.
    const [low, high] = [Math.round(((480 * 26.64) / 36) * 1.1), Math.round(((480 * 34.92) / 36) * 1.15)];
    expect(estimate.perColor.map((c) => [c.yardsLow, c.yardsHigh])).toEqual([
      [low + 12, high + 12],
      [low, high],
    ]);
    expect(estimate.assumptions).toMatchObject({ wastePercentLow: 10, wastePercentHigh: 15, gaugeAreaFactor: 1 });
  });

  it("shops for a hat by the larger of the estimate and the published patterns", () => {
    const draft = draftOf("beanie-hat", [piece({ id: "hat_body", cols: 120, rows: 1 })], { sections: [NAVY] });
    const estimate = estimateGarmentYarn(draft, {}, YARD_A_STITCH);
    expect(estimate.perColor[0]).toMatchObject({ yardsHigh: 120, skeinsToBuy: 1 });
    expect(estimate.shoppingYards).toBe(150);
    // With 140-yard skeins the 150 shopping yards need a second skein.
    const small = estimateGarmentYarn(draft, {}, { ...YARD_A_STITCH, skein: { yards: 140, grams: 50 } });
    expect([small.perColor[0].skeinsToBuy, small.skeinsToBuy]).toEqual([2, 2]);
    // Hats round up to 5 yards, the low without waste.
    const plain = estimateGarmentYarn({ ...draft, pieces: [piece({ id: "hat_body", cols: 100, rows: 10 })] });
    expect(plain.perColor[0].yardsLow).toBe(Math.ceil((1000 * 1.876) / 36 / 5) * 5);
  });

  it("reckons a poncho by square inches of double crochet, and other stitches by the stitch", () => {
    const dc = piece({
      id: "front_panel",
      cols: 13,
      rows: 7,
      gauge: { stitchesPer4in: 13, rowsPer4in: 7 },
      stitch: "dc",
    });
    const sc = piece({
      id: "neck_band",
      cols: 10,
      rows: 10,
      gauge: { stitchesPer4in: 14, rowsPer4in: 20 },
      section: "sleeves",
    });
    const draft = draftOf("poncho-circular-womens", [dc, sc], { gauge: { stitchesPer4in: 13, rowsPer4in: 7 } });
    const estimate = estimateGarmentYarn(draft);
    // 91 dc at 16 / 91 sq in each: 16 sq in.
    expect(estimate.perColor[0].yardsLow).toBeCloseTo(16 * 0.65 * 1.15, 12);
    expect(estimate.perColor[0].yardsHigh).toBeCloseTo(16 * 0.8 * 1.15, 12);
    expect(estimate.perColor[1].yardsLow).toBeCloseTo(((100 * 1.9) / 36) * (224 / 280) * 1.15, 12);
    expect(estimate.assumptions).toMatchObject({
      method: "ponchoMixedStitches",
      bodyYardsPerSquareInch: { low: 0.65, high: 0.8 },
      skein: { yards: 200, grams: 100 },
    });
    expect(yarnAssumptionsFor("poncho-two-rectangle-kids")).toBe(yarnAssumptionsFor("poncho-circular-mens"));
  });

  it("adds the totals over the colours", () => {
    const draft = draftOf("varsity-jacket-mens", [
      piece({ cols: 100, rows: 10 }),
      piece({ id: "sleeve", cols: 50, rows: 10, section: "sleeves" }),
    ]);
    const estimate = estimateGarmentYarn(draft);
    expect(estimate.totalStitches).toBe(1500);
    expect(estimate.totalYardsHigh).toBeCloseTo(estimate.perColor[0].yardsHigh + estimate.perColor[1].yardsHigh, 12);
    expect(estimate.totalKgLow).toBeCloseTo((estimate.perColor[0].gramsLow + estimate.perColor[1].gramsLow) / 1000, 12);
    expect(estimate.skeinsToBuy).toBe(estimate.perColor[0].skeinsToBuy + estimate.perColor[1].skeinsToBuy);
    expect(estimate).not.toHaveProperty("shoppingYards");
  });
});
