import { describe, expect, it } from "vitest";
import { turnsConnect } from "../../testing/bust";
import type { DraftPiece, GarmentDraft, GarmentInput } from "../../framework";
import { smoothstep } from "../../maths";
import {
  bellWidth,
  dressBlockOf,
  dressInputs,
  GIRLS_DRESS_TABLE,
  girlsDressEngine,
  rasterise,
  WOMENS_DRESS_TABLE,
  womensDressEngine,
} from ".";

const piece = (d: GarmentDraft, id: string): DraftPiece => d.pieces.find((p) => p.id === id)!;
const codes = (engine: typeof womensDressEngine, input: GarmentInput) =>
  engine.validate(input).errors.map((issue) => issue.code);

describe("the girls' dress at size 2, 16 × 20", () => {
  it("rounds the circumferences to whole groups of 4 stitches and the lengths to whole rows", () => {
    const block = dressBlockOf(dressInputs(GIRLS_DRESS_TABLE, { size: "2" })!);
    // 4 stitches an inch: bust 21 + 2, waist 21 + 2, hip max(22 + 2, 23), hem max(24 + 10, 23 + 10).
    expect([block.bust * 4, block.waist * 4, block.hip * 4, block.hem * 4]).toEqual([92, 92, 96, 136]);
    // Bodice round((8.5 + 0.75) × 5 = 46.25), skirt 11 × 5; bands max(1, round(0.375 × 5 = 1.875)) rounds.
    expect([block.bodiceRows, block.skirtRows, block.band * 5]).toEqual([46, 55, 2]);
    // The bell of revision 2 flares 16 in: max(24 + 16, 23 + 16).
    expect(dressBlockOf(dressInputs(GIRLS_DRESS_TABLE, { size: "2", dressRevision: 2 })!).hem * 4).toBe(160);
  });

  it("drafts its pieces from the rasterised outlines", () => {
    const d = girlsDressEngine.draft({ size: "2", chartOrientation: "asWorn" });
    // A half of the body: the front's waist row is 92 / 2 stitches, the skirt's hem 136 / 2.
    expect(
      ["dress_front", "dress_back", "skirt_front", "dress_neckband", "dress_armband"].map((id) => [
        piece(d, id).baseStitches,
        piece(d, id).rows,
      ]),
    ).toEqual([
      [46, 46],
      [46, 46],
      [68, 55],
      [44, 2],
      [35, 2],
    ]);
    // The skirt's top row is the bodice's first, so the waist seam matches stitch for stitch.
    expect(piece(d, "skirt_front").rowCounts.at(-1)).toBe(piece(d, "dress_front").rowCounts[0]);
    expect(piece(d, "dress_armband")).toMatchObject({ qty: 2, worked: "round", roundOpening: "armhole" });
    expect(piece(d, "dress_neckband")).toMatchObject({ worked: "round", roundOpening: "neckline" });
    expect(piece(d, "dress_front").parts.map((part) => part.id)).toEqual(["leftShoulder", "rightShoulder"]);
    expect(d.noteCodes).toEqual(["note.dressGauge", "note.rowSides", "note.counts"]);
  });
});

describe("the scanline rasteriser", () => {
  it("samples the first row just above its edge and the others at mid-row", () => {
    // A triangle: at mid-row the first row would be narrower than the base it stands on.
    const triangle: [number, number][] = [
      [-2, 0],
      [2, 0],
      [0, 2],
    ];
    expect(rasterise(triangle, 2, 2, 2)).toEqual([
      [[-4, 4]],
      // y = 0.75: x = ±1.25, ×2 = ±2.5, half to even ±2.
      [[-2, 2]],
    ]);
  });
});

describe("the bell skirt", () => {
  it("falls back to smoothstep when the quadratic through waist, hip and hem would curve inward", () => {
    // w 5, hip 15, hem 25 a quarter; n = 5 / 20: a = (10 − 20 × 0.25) / (0.0625 − 0.25) = −26.67,
    // o = 46.67, 2a + o < 0.
    const width = bellWidth({ waist: 20, hip: 60, hem: 100, skirtHeight: 20 }, 5);
    expect(width(1)).toBeCloseTo(5 + 10 * smoothstep(0.2), 12);
    expect(width(5)).toBeCloseTo(15, 12);
    expect(width(20)).toBeCloseTo(25, 12);
  });

  it("passes through hip and hem on the power curve when the quadratic's straight term is negative", () => {
    // w 5, hip 6, hem 25: i = 1, r = 20, n = 0.5 → a = (1 − 10) / −0.25 = 36, o = −16.
    const width = bellWidth({ waist: 20, hip: 24, hem: 100, skirtHeight: 20 }, 10);
    expect(width(10)).toBeCloseTo(6, 12);
    expect(width(20)).toBeCloseTo(25, 12);
    expect(width(0)).toBe(5);
  });
});

describe("the women's bust short rows", () => {
  it("works cup D's two levels inside row 49, left to right first", () => {
    const front = piece(womensDressEngine.draft({ size: "M", cup: "D", chartOrientation: "asWorn" }), "dress_front");
    const bust = front.bustShaping!;
    // k = round(1 × 5 / 2 = 2.5) = 2; a = round(bust line × 5) − 2 = 48, even: left to right first.
    expect([bust.shortRows, bust.rowsAfter]).toEqual([4, 48]);
    // Centre 38 of [0, 76); l = round(7 × 4 / 2) + 2 = 16: [38 − 16 − 2 + j, 38 + 16 + 2 − j).
    expect(bust.levels).toEqual([
      [20, 56],
      [21, 55],
    ]);
    expect(bust.detour.map(({ interval, direction }) => [...interval, direction])).toEqual([
      [20, 56, "leftToRight"],
      [21, 56, "rightToLeft"],
      [21, 55, "leftToRight"],
      [20, 55, "rightToLeft"],
      [20, 56, "leftToRight"],
    ]);
    // a even: the lead is from the row's start to the widest level's.
    expect([bust.leadStitches, bust.tailStitches, bust.frontWidthStitches]).toEqual([20, 20, 76]);
    expect(front.landmarks).toContainEqual({ id: "bustShortRows", row: 49 });
  });

  it("starts cup C's single level right to left in odd row a = 49", () => {
    const bust = piece(womensDressEngine.draft({ size: "M", cup: "C" }), "dress_front").bustShaping!;
    expect([bust.shortRows, bust.rowsAfter, bust.detour[0].direction]).toEqual([2, 49, "rightToLeft"]);
  });

  it("drafts cup B without short rows, refuses a cup on the girls' dress and bust points that do not fit", () => {
    expect(piece(womensDressEngine.draft({ size: "M", cup: "B" }), "dress_front").bustShaping).toBeUndefined();
    expect(codes(girlsDressEngine, { size: "2", cup: "B" })).toEqual(["dressCup"]);
    expect(codes(womensDressEngine, { size: "M", cup: "E" })).toEqual(["dressCup"]);
    // 16.5 in apart the widest level [38 − 35 − 2, 38 + 35 + 2) leaves less than 2 stitches at the sides.
    expect(codes(womensDressEngine, { size: "M", cup: "D", measurements: { apexSpacing: 16.5 } })).toEqual([
      "dressApex",
    ]);
    expect(codes(womensDressEngine, { size: "M", measurements: { apexSpacing: 18 } })).toEqual(["dressApex"]);
  });
});

describe("validation", () => {
  it("refuses measurements that do not fit together, and warns of a bust far from the size's", () => {
    expect(codes(womensDressEngine, { size: "M", measurements: { armholeDepth: 16.5 } })).toEqual(["dressProportion"]);
    expect(codes(womensDressEngine, { size: "M", gauge: { stitchesPer4in: 41, rowsPer4in: 20 } })).toEqual([
      "gaugeRange",
    ]);
    const { warnings } = womensDressEngine.validate({ size: "M", measurements: { bust: 44 } });
    expect(warnings.map((issue) => [issue.code, issue.params])).toEqual([
      ["unlikelyAbsolute", { value: 44, lo: 31, hi: 43 }],
    ]);
    expect(() => womensDressEngine.prefill("5XL")).toThrow("Unknown dress size 5XL");
  });
});

describe("every size", () => {
  const cases: [typeof womensDressEngine, GarmentInput][] = [
    ...WOMENS_DRESS_TABLE.sizes.flatMap((size) =>
      [undefined, "A", "B", "C", "D"].flatMap((cup) =>
        [undefined, 2 as const].map((dressRevision): [typeof womensDressEngine, GarmentInput] => [
          womensDressEngine,
          { size, cup, dressRevision },
        ]),
      ),
    ),
    ...GIRLS_DRESS_TABLE.sizes.flatMap((size) =>
      [undefined, 2 as const].map((dressRevision): [typeof womensDressEngine, GarmentInput] => [
        girlsDressEngine,
        { size, dressRevision },
      ]),
    ),
  ];

  it("drafts both dresses at every size and revision, the women's with every cup, in whole groups of 4", () => {
    for (const [engine, input] of cases) {
      const d = engine.draft(JSON.parse(JSON.stringify(input)));
      const name = JSON.stringify(input);
      for (const key of ["bustCircumference", "waistCircumference", "hipCircumference", "hemCircumference"]) {
        expect(Number.isInteger((d.finished[key] * d.gauge.stitchesPer4in) / 16), `${name} ${key}`).toBe(true);
      }
      for (const p of d.pieces) {
        expect(
          p.intervals.every((row) => row.length > 0 && row.every(([a, b]) => a < b)),
          `${name} ${p.id}`,
        ).toBe(true);
        expect(p.cols <= 1000 && p.rows <= 1000, `${name} ${p.id}`).toBe(true);
      }
      expect(piece(d, "skirt_back").rowCounts.at(-1)).toBe(piece(d, "dress_front").rowCounts[0]);
      const bust = piece(d, "dress_front").bustShaping;
      if (bust) {
        const [start, end] = bust.levels[0];
        expect(bust.leadStitches + end - start + bust.tailStitches, name).toBe(bust.frontWidthStitches);
        expect(turnsConnect(bust.detour), name).toBe(true);
      }
    }
  });
});
