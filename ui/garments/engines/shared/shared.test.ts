import { describe, expect, it } from "vitest";
import { DraftError, draftIssue, type DraftPieceOptions, type GarmentInput } from "../../framework";
import type { Interval, RowProfile } from "../../maths";
import { englishGarmentWording as wording } from "../../wording";
import {
  buildBandPiece,
  buildDressPiece,
  buildHatPiece,
  buildPantsPiece,
  buildPonchoPiece,
  buildPulloverPiece,
  buildSkirtPiece,
  evenBandRows,
  pulloverBandJoin,
  validateInFrame,
  type ValidationFrame,
} from ".";

const gauge = { stitchesPer4in: 14, rowsPer4in: 16 };
const ribGauge = { stitchesPer4in: 14, rowsPer4in: 20 };
const rowsOf = (...rows: Interval[][]): RowProfile => ({ base: rows[0]?.[0]?.[1] ?? 0, rows });
const options = (raw: RowProfile, id = "back"): DraftPieceOptions => ({
  id,
  qty: 1,
  section: "body",
  construction: "shaped",
  worked: "bottomUp",
  gauge,
  raw,
});

function draftErrorOf(build: () => unknown): { code: string; fields: readonly string[]; message: string } {
  try {
    build();
  } catch (error) {
    if (error instanceof DraftError) return { code: error.code, fields: error.fields, message: error.message };
    throw error;
  }
  throw new Error("built");
}

// Widens by one stitch on each side, then a row of the same count moved right, then the neck splits it.
const shaped = rowsOf(
  [[1, 9]],
  [[0, 10]],
  [[1, 11]],
  [
    [1, 5],
    [7, 11],
  ],
);

describe("the families' piece builders", () => {
  it("fails a pullover piece with no rows or an empty row as rowsCollapse on the gauge and cross back", () => {
    for (const raw of [rowsOf(), rowsOf([[0, 10]], [[4, 4]])]) {
      expect(draftErrorOf(() => buildPulloverPiece(options(raw, "sleeve"), wording))).toEqual({
        code: "rowsCollapse",
        fields: ["gauge", "crossBack"],
        message: "A row of the Sleeve comes out with no stitches. Check the Gauge and the Cross back.",
      });
    }
  });

  it("rounds the pullover's band join ratio half to even", () => {
    // 5 edge stitches over 8 row pairs: 0.625 goes to 0.62 at two decimals; at three it is exact.
    expect(pulloverBandJoin(5, 16).ratio).toBe(0.625);
    expect(pulloverBandJoin(1, 6).ratio).toBe(0.333);
    expect(pulloverBandJoin(2, 6)).toMatchObject({ ratio: 0.667, rowPairs: 3, advance1: 2 });
  });

  it.each([
    ["the usual builder", (raw: RowProfile) => buildPulloverPiece(options(raw), wording), [2, 3, 4]],
    ["a poncho, only where the count changes", (raw: RowProfile) => buildPonchoPiece(options(raw)), [2, 4]],
    ["pants, shaping only", (raw: RowProfile) => buildPantsPiece(options(raw), wording), [2, 3]],
  ])("finds the shaping of %s", (_, build, rows) => {
    const piece = build(shaped);
    expect(piece.shaping.map((event) => event.row)).toEqual(rows);
  });

  it("calls the poncho's changed rows split or shape, never join", () => {
    const piece = buildPonchoPiece(options(shaped));
    expect(piece.shaping.map((event) => [event.row, event.kind])).toEqual([
      [2, "shape"],
      [4, "split"],
    ]);
  });

  it("lets a dress piece with an empty row through, with its notes", () => {
    const piece = buildDressPiece(options(rowsOf([[0, 4]], [[2, 2]])));
    expect([piece.rows, piece.noteCodes]).toEqual([2, ["note.chTurn", "note.shaping"]]);
  });

  it("centres a skirt's counts in its widest row, two of each, every move a shape", () => {
    const { qty: _qty, ...skirt } = options(rowsOf());
    const piece = buildSkirtPiece({ ...skirt, rowStitches: [10, 8, 8, 7], counts: {} });
    expect(piece.qty).toBe(2);
    expect(piece.profile).toEqual([[[0, 10]], [[1, 9]], [[1, 9]], [[1, 8]]]);
    expect(piece.shaping.map((event) => [event.row, event.kind])).toEqual([
      [2, "shape"],
      [4, "shape"],
    ]);
  });

  it.each([
    ["rounds centred in the widest", "rounds", [6, 12, 18, 18], [[3, 15]], [0, 18]],
    ["attached rows, decreasing by two then alternating singles", "attached", [12, 10, 9, 8, 6], [[1, 11]], [3, 9]],
  ] as const)("lays a hat's %s", (_, layout, rowStitches, second, last) => {
    const piece = buildHatPiece({ ...options(rowsOf()), layout, rowStitches, counts: {} });
    expect(piece.profile[1]).toEqual(second);
    expect(piece.profile[piece.rows - 1]).toEqual([last]);
    expect(piece.rowCounts).toEqual(rowStitches);
  });

  it.each([
    ["a row under one stitch", rowsOf([[0, 10]], [[3, 3]])],
    ["a piece over 1000 stitches wide", rowsOf([[0, 1001]])],
    ["a piece over 1000 rows", { base: 4, rows: Array.from({ length: 1001 }, (): Interval[] => [[0, 4]]) }],
  ])("refuses pants with %s as pantsGridLimit", (_, raw) => {
    expect(draftErrorOf(() => buildPantsPiece(options(raw), wording)).code).toBe("pantsGridLimit");
  });
});

describe("bands", () => {
  it.each([
    [9.5, 5, 48],
    [9.7, 5, 48],
    [9.9, 5, 50],
    [0.1, 5, 0],
  ])("gives a rib band of %s in at %s rows an inch %s rows, always even", (length, rpi, rows) => {
    expect(evenBandRows(length, rpi)).toBe(rows);
  });

  it("works a rib sideways through the back loop at the rib gauge, joined to its edge", () => {
    const band = buildBandPiece({
      id: "cuff",
      qty: 2,
      section: "cuffs",
      stitches: 10,
      rows: 48,
      gauge,
      ribGauge,
      joinEdge: 30,
    });
    expect(band).toMatchObject({
      construction: "band",
      worked: "sideways",
      constructionDirection: { kind: "sidewaysBand" },
      backLoopOnly: true,
      gauge: ribGauge,
      cols: 10,
      rows: 48,
      join: { edgeStitches: 30, rowPairs: 24 },
    });
    const plain = buildBandPiece({
      id: "snap_band",
      qty: 2,
      section: "body",
      stitches: 6,
      rows: 10,
      gauge,
      ribGauge,
      rib: false,
      worked: "folded",
    });
    expect([plain.backLoopOnly, plain.gauge, plain.join]).toEqual([false, gauge, undefined]);
  });
});

describe("the validation frame", () => {
  interface Inputs {
    readonly size: string;
    readonly fit: string;
    readonly stitch: string;
    readonly chest: number;
  }
  const frame = (extra: Partial<ValidationFrame<Inputs>> = {}): ValidationFrame<Inputs> => ({
    inputsOf: (input) =>
      input.size === "M"
        ? {
            size: "M",
            fit: input.fit ?? "classic",
            stitch: input.stitch ?? "sc",
            chest: input.measurements?.chest ?? 40,
          }
        : undefined,
    fits: [
      { id: "classic", available: true, ease: 3 },
      { id: "snug", available: false, ease: 1 },
    ],
    stitches: [{ id: "sc", available: true }],
    choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
    measurementsOf: ({ chest }) => ({ chest }),
    maxMeasurement: 100,
    gaugeLimit: (stitches, _, w) =>
      stitches > 60 ? draftIssue(w, "error", "pulloverGaugeLimit", ["gauge"]) : undefined,
    usualGauge: { stitches: { lo: 8, hi: 24 }, rows: { lo: 8, hi: 30 } },
    plausibility: ({ chest }, w) =>
      chest > 60 ? [draftIssue(w, "warning", "unlikelyAbsolute", ["chest"], { value: chest, lo: 26, hi: 60 })] : [],
    ...extra,
  });
  const codes = (input: GarmentInput, extra?: Partial<ValidationFrame<Inputs>>) => {
    const { errors, warnings } = validateInFrame(input, frame(extra), wording);
    return [errors.map((issue) => issue.code), warnings.map((issue) => issue.code)];
  };

  it.each([
    ["the shared check first", { size: "M", lengthAdjust: 7 }, undefined, [["adjustOutOfRange"], []]],
    ["an unknown size alone", { size: "Q", fit: "baggy" }, undefined, [["unknownSize"], []]],
    ["a fit never heard of as unavailable", { size: "M", fit: "baggy" }, undefined, [["fitUnavailable"], []]],
    [
      "…or as unknown, when the engine tells them apart",
      { size: "M", fit: "baggy" },
      { namesUnknownChoices: true },
      [["fitUnknown"], []],
    ],
    ["a measurement over the limit", { size: "M", measurements: { chest: 101 } }, undefined, [["absurd"], []]],
    [
      "the gauge limit",
      { size: "M", gauge: { stitchesPer4in: 61, rowsPer4in: 16 } },
      undefined,
      [["pulloverGaugeLimit"], []],
    ],
    [
      "an unusual gauge as a warning",
      { size: "M", gauge: { stitchesPer4in: 25, rowsPer4in: 16 } },
      undefined,
      [[], ["gaugeUnlikely"]],
    ],
    [
      "no warnings past an error",
      { size: "M", fit: "snug", measurements: { chest: 70 } },
      undefined,
      [["fitUnavailable"], []],
    ],
    [
      "…unless only a measurement stops them",
      { size: "M", fit: "snug", measurements: { chest: 70 } },
      { warnsPastChoiceErrors: true },
      [["fitUnavailable"], ["unlikelyAbsolute"]],
    ],
  ] as const)("reports %s", (_, input, extra, expected) => {
    expect(codes(input as GarmentInput, extra)).toEqual(expected);
  });

  it("returns the block's errors before the geometry runs, and survives a geometry that throws", () => {
    const blockErrors = () => [draftIssue(wording, "error", "shoulderWiderThanChest", ["crossBack", "chest"])];
    let ran = false;
    const geometryChecks = () => {
      ran = true;
      throw new Error("no geometry");
    };
    expect(codes({ size: "M" }, { blockErrors, geometryChecks })).toEqual([["shoulderWiderThanChest"], []]);
    expect(ran).toBe(false);
    expect(codes({ size: "M" }, { geometryChecks })).toEqual([[], []]);
    expect(ran).toBe(true);
  });
});
