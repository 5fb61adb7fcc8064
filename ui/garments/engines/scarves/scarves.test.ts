import { describe, expect, it } from "vitest";
import { verifyPieceInstructions } from "../../assembly";
import { draftGarment } from "../../draft";
import { DraftError, type GarmentEngine, type GarmentInput } from "../../framework";
import { estimateGarmentYarn } from "../../yarn";
import { infinityScarfEngine, plainScarfEngine, SCARF_SIZES, wrapEngine } from ".";

const engines: readonly GarmentEngine[] = [plainScarfEngine, infinityScarfEngine, wrapEngine];
const codes = (engine: GarmentEngine, input: GarmentInput) => {
  const { errors, warnings } = engine.validate(input);
  return [errors.map((issue) => issue.code), warnings.map((issue) => issue.code)];
};

describe("the scarf adult-m at 14 × 16", () => {
  const draft = plainScarfEngine.draft({ size: "adult-m", chartOrientation: "asWorn", exportMetadata: true });
  const [piece] = draft.pieces;

  it("has the worked figures", () => {
    // odd(7.5 × 3.5 = 26.25) = 2 × 13 + 1 = 27 stitches; odd(66 × 4 = 264) = 265 rows.
    expect([piece.id, piece.cols, piece.rows]).toEqual(["scarf_body", 27, 265]);
    expect(piece.counts).toEqual({ width_sts: 27, rows: 265, cells: 27 * 265, usable_width_sts: 23 });
    // Centre (27 + 1) / 2 = 14; k = floor(26 / 6) = 4: columns 14 + 3 (j − 4), j = 0 … 8.
    expect(piece.matchPoints.centre).toEqual([14, 133]);
    expect(piece.matchPoints.fringe_stitches).toEqual([2, 5, 8, 11, 14, 17, 20, 23, 26]);
    // Strand 2 × 5 + 2 = 12 in; 2 ends × 9 tassels × 3 strands × 12 / 36 = 18 yd.
    expect(draft.measurements).toMatchObject({ fringe: 5, tassels: 9, cutStrand: 12, fringeYards: 18 });
    expect(piece.materialExtras).toEqual({ cutYarn: [{ section: "body", yards: 18 }] });
    expect(draft.finished).toMatchObject({ A: 7.71, B: 66.25, C: 5, D: 76.25, G: 2.5, H: 2.75 });
  });

  it("has its five zones, each with its match point, and a landmark at the end of all but the last", () => {
    expect(piece.chartZones).toEqual({
      "edge-start": { id: "edge-start", kind: "border", rows: [1, 10] },
      "end-text-start": { id: "end-text-start", kind: "charted", rows: [11, 21], rotation: 0 },
      // 22 to 265 − 21 = 244.
      body: { id: "body", kind: "charted", rows: [22, 244], rotation: "free" },
      "end-text-finish": { id: "end-text-finish", kind: "charted", rows: [245, 255], rotation: 180 },
      "edge-finish": { id: "edge-finish", kind: "border", rows: [256, 265] },
    });
    // Centre (27 / 3.5 / 2, (22 + 244 − 1) / 2 / 4); 23 usable stitches; 223 rows.
    expect(piece.matchPoints.body).toEqual({ centre: [27 / 3.5 / 2, 265 / 8], maxW: 23 / 3.5, maxH: 223 / 4 });
    expect(piece.landmarks.map((landmark) => landmark.row)).toEqual([10, 21, 244, 255]);
    expect(piece.constructionDirection).toMatchObject({ kind: "bottomUp" });
  });

  it("writes rows that match the drafted counts and adds the fringe yards to the body's colour", () => {
    const { patterns, yarn } = draftGarment(plainScarfEngine, { size: "adult-m", chartOrientation: "asWorn" });
    expect(verifyPieceInstructions(patterns.pieces[0]).mismatches).toEqual([]);
    // Area 27 × 265 × 16 / 224 = 511.0 sq in: low round(511 × 26.64 / 36 × 1.1) = 416, high round(511 × 34.92 / 36 × 1.15) = 570.
    expect(yarn.perColor.map((colour) => [colour.yardsLow, colour.yardsHigh])).toEqual([[416 + 18, 570 + 18]]);
    const plain = estimateGarmentYarn(plainScarfEngine.draft({ size: "adult-m", fringe: 0 }));
    expect(plain.perColor.map((colour) => [colour.yardsLow, colour.yardsHigh])).toEqual([[416, 570]]);
  });
});

describe("the grid", () => {
  it.each([
    // 7 × 3.5 = 24.5 stitches → 25.
    ["an even count worked with the next odd one", { width: 7 }, 25],
    ["an odd count kept", { width: 25.5 / 3.5 }, 25],
  ])("%s", (_, measurements, stitches) => {
    expect(plainScarfEngine.draft({ size: "adult-s", measurements }).pieces[0].cols).toBe(stitches);
  });

  it("keeps rows 22 to 24 as the body of 45 rows and refuses 43", () => {
    // odd(3.5 × 3.5 = 12.25) = 13 stitches; odd(11.25 × 4) = 45 rows.
    const short = plainScarfEngine.draft({ size: "child", measurements: { width: 3.5, length: 11.25 } });
    expect((short.pieces[0].chartZones as Record<string, { rows: number[] }>).body.rows).toEqual([22, 24]);
    expect(codes(plainScarfEngine, { size: "child", measurements: { width: 3.5, length: 10.75 } })[0]).toEqual([
      "scarfGrid",
    ]);
    expect(codes(plainScarfEngine, { size: "child", measurements: { width: 3, length: 11.25 } })[0]).toEqual([
      "scarfGrid",
    ]);
    expect(codes(plainScarfEngine, { size: "adult-m", measurements: { width: 30, length: 55 } })[0]).toEqual([
      "scarfProportion",
    ]);
  });

  it("seams the infinity strip: sideways, attached on the left, its two notches meeting at the centre column", () => {
    const [strip] = infinityScarfEngine.draft({ size: "adult-m", chartOrientation: "asWorn" }).pieces;
    expect(strip.id).toBe("infinity_body");
    expect(strip.constructionDirection).toMatchObject({ kind: "sidewaysBand", attachEdge: "left" });
    expect(strip.notches.map(({ id, kind, row, col, meets }) => [id, kind, row, col, meets])).toEqual([
      ["seam-start", "single", 1, (strip.cols + 1) / 2 - 1, "seam-finish"],
      ["seam-finish", "single", strip.rows, (strip.cols + 1) / 2 - 1, "seam-start"],
    ]);
    expect(Object.keys(strip.chartZones!)).toEqual(["seam-start", "body", "seam-finish"]);
    expect(strip.noteCodes).toEqual(["note.scarfPlain", "note.scarfLoop"]);
  });
});

describe("scarf validation", () => {
  it("refuses fringe on an infinity scarf, listing only 0", () => {
    expect(infinityScarfEngine.validate({ size: "adult-m", fringe: 3 }).errors).toEqual([
      expect.objectContaining({ code: "scarfFringe", params: { options: "0" } }),
    ]);
    expect(plainScarfEngine.validate({ size: "child", fringe: 5 }).errors[0].params).toEqual({ options: "0, 3" });
  });

  it("has no wrap in the child sizes", () => {
    expect(wrapEngine.sizes).toEqual(["teen", "adult-s", "adult-m", "adult-l"]);
    expect(wrapEngine.validate({ size: "child" }).errors).toEqual([
      expect.objectContaining({ code: "unknownSize", params: { size: "child" } }),
    ]);
    expect(() => wrapEngine.prefill("child")).toThrow(DraftError);
  });

  it.each([
    [
      "a coming stitch and a gauge out of range",
      { size: "teen", stitch: "hdc", gauge: { stitchesPer4in: 41, rowsPer4in: 16 } },
      ["stitchUnavailable", "gaugeRange"],
      [],
    ],
    ["a width over 36 in", { size: "teen", measurements: { width: 37 } }, ["absurd"], []],
    [
      "an unusual width and a length short for the height",
      { size: "adult-m", measurements: { width: 11, length: 45 } },
      [],
      ["unlikelyAbsolute", "unlikelyAbsolute", "scarfHeight"],
    ],
    [
      "a child's scarf over 44 in for a child under 4",
      { size: "child", measurements: { length: 45, age: 3 } },
      [],
      ["unlikelyAbsolute", "scarfChildLength", "scarfUnderFour"],
    ],
  ])("judges %s", (_, input, errors, warnings) => {
    expect(codes(plainScarfEngine, input as GarmentInput)).toEqual([errors, warnings]);
  });

  it("warns of a loop too short to pass over the head", () => {
    const { warnings } = infinityScarfEngine.validate({ size: "adult-m", measurements: { length: 46 } });
    expect(warnings.find((issue) => issue.code === "scarfHead")?.params).toEqual({ clearance: 23, head: 24 });
  });

  it("prefills each size's design, stature in inches and head", () => {
    // (163.3 + 176.8) / 2 = 170.05 cm = 66.95 in → 66.9 (one decimal of the binary value).
    expect(plainScarfEngine.prefill("adult-m")).toEqual({ width: 7.5, length: 66, height: 66.9, head: 24, age: 20 });
    expect(wrapEngine.prefill("teen")).toMatchObject({ width: 16, length: 60, age: 15.5 });
  });
});

describe("every scarf", () => {
  it("drafts every size with every fringe it offers", () => {
    for (const engine of engines) {
      for (const size of engine.sizes) {
        const design = SCARF_SIZES.find((known) => known.code === size)!.designs[engine.id as "scarf"]!;
        for (const fringe of design.fringes) {
          const draft = engine.draft({ size, fringe, chartOrientation: "asWorn" });
          const [piece] = draft.pieces;
          expect(piece.cols % 2, `${engine.id} ${size}`).toBe(1);
          expect(piece.rows % 2, `${engine.id} ${size}`).toBe(1);
          expect(
            piece.intervals.flat().every(([start, end]) => end > start),
            `${engine.id} ${size}`,
          ).toBe(true);
          expect(draft.measurements.fringeYards > 0, `${engine.id} ${size} ${fringe}`).toBe(fringe > 0);
          for (const zone of Object.values(piece.chartZones as Record<string, { rows: [number, number] }>)) {
            expect(zone.rows[1] >= zone.rows[0], `${engine.id} ${size}`).toBe(true);
          }
        }
      }
    }
  });
});
