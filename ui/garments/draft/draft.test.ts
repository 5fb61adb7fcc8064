import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, type GarmentPieceRecord, type Pattern } from "../../document";
import { DraftError, type GarmentEngine } from "../framework";
import { testEngine } from "../testing/test-engine";
import { draftGarment, draftGarmentAsWorn } from ".";

/** The test garment under the scarf's id (with its lettering colour), whose recipe needs nothing but a first piece. */
const engine: GarmentEngine = {
  ...testEngine,
  draft(input, wording) {
    const draft = testEngine.draft(input, wording);
    return { ...draft, garmentId: "scarf", sections: [...draft.sections, { id: "lettering", fallback: "body" }] };
  },
};
const recordOf = (pattern: Pattern) => pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
const fixed = { now: new Date("2026-01-02T03:04:05Z"), idFor: (id: string) => `chart-${id}` };

describe("draftGarment", () => {
  it("stops at the shared input check", () => {
    expect(() => draftGarment(engine, { size: "M", lengthAdjust: 6.01 })).toThrow(DraftError);
  });

  it("draws legacy charts from the as-worn draft, and stores the input without an orientation", () => {
    const input = { size: "M", chartOrientation: "asWorn" as const };
    const legacy = draftGarment(engine, input, {}, { asWorn: false });
    const collar = legacy.draft.pieces.find((piece) => piece.id === "collar")!;
    // The piece still knows its direction, but no copy or record carries it.
    expect(collar.constructionDirection?.kind).toBe("sidewaysBand");
    expect({ ...collar }).not.toHaveProperty("constructionDirection");
    expect(JSON.stringify(collar)).not.toContain("constructionDirection");
    const records = legacy.patterns.pieces.map((chart) => recordOf(chart.pattern));
    expect(records.every((record) => !("chartOrientation" in record) && !("constructionDirection" in record))).toBe(
      true,
    );
    expect(records.map((record) => Object.keys(record.input))).toEqual([["size"], ["size"], ["size"]]);
    expect(legacy.patterns.pieces.map((chart) => [chart.pattern.grid.cols, chart.pattern.grid.rows]).at(-1)).toEqual([
      8, 40,
    ]);

    const worn = draftGarmentAsWorn(engine, { size: "M" });
    expect(recordOf(worn.patterns.pieces[2].pattern)).toMatchObject({
      chartOrientation: "asWorn",
      input: { size: "M", chartOrientation: "asWorn" },
    });
    expect(worn.patterns.pieces.map((chart) => [chart.pattern.grid.cols, chart.pattern.grid.rows]).at(-1)).toEqual([
      40, 8,
    ]);
  });

  it("gives each record its own copy of the input and leaves the caller's input as it was", () => {
    const input = Object.freeze({ size: "M", measurements: Object.freeze({ chest: 44 }), separateRightSleeve: true });
    const set = draftGarmentAsWorn(engine, input);
    expect(set.draft.pieces.map((piece) => piece.id)).toEqual(["back", "sleeve", "sleeve_right", "collar"]);
    const [first, second] = set.patterns.pieces.map((chart) => recordOf(chart.pattern).input);
    expect(first).toEqual({
      size: "M",
      measurements: { chest: 44 },
      separateRightSleeve: true,
      chartOrientation: "asWorn",
    });
    expect(first).not.toBe(second);
    expect(first.measurements).not.toBe(second.measurements);
    expect(input).toEqual({ size: "M", measurements: { chest: 44 }, separateRightSleeve: true });
  });

  it("gives the same charts, records and yarn for the same input and colours", () => {
    const colors = { collar: { name: "Gold", hex: "#caa35b" } };
    const run = () =>
      JSON.stringify(draftGarmentAsWorn(engine, { size: "S", backNeckBand: { height: 1 } }, colors, fixed));
    expect(run()).toBe(run());
  });

  it("brings the export metadata and the yarn overrides", () => {
    const plain = draftGarmentAsWorn(engine, { size: "M" });
    expect(plain.draft.measurementFields).toBeUndefined();
    expect(recordOf(plain.patterns.pieces[0].pattern)).not.toHaveProperty("materialExtras");
    const exported = draftGarmentAsWorn(engine, { size: "M" }, {}, { exportMetadata: true, yarn: { wastePercent: 0 } });
    expect(exported.draft.measurementFields?.map((field) => field.field)).toEqual(["D", "J"]);
    expect(recordOf(exported.patterns.pieces[0].pattern)).toMatchObject({ materialExtras: {}, backLoopOnly: false });
    expect(exported.patterns.assembly.pieces).toEqual([{ name: "Back", qty: 1, pieceId: "back" }]);
    expect(exported.yarn.assumptions.wastePercent).toBe(0);
    expect(exported.yarn.totalYardsLow).toBeLessThan(plain.yarn.totalYardsLow);
  });
});
