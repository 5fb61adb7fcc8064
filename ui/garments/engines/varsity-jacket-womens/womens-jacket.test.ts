import { describe, expect, it } from "vitest";
import { turnsConnect } from "../../testing/bust";
import { assembleGarment } from "../../assembly";
import { DraftError, type DraftPiece, type GarmentDraft, type GarmentInput } from "../../framework";
import { roundHalfEven } from "../../maths";
import { mensJacketProfiles } from "../varsity-jacket-mens";
import {
  fittedStripeOrder,
  WOMENS_JACKET_TABLE,
  womensJacketEngine,
  womensJacketInputs,
  womensJacketPlan,
  womensJacketPrefill,
  womensJacketProfiles,
  type JacketBustShaping,
  type WomensJacketPlan,
} from ".";

const draft = (input: Partial<GarmentInput> = {}): GarmentDraft =>
  womensJacketEngine.draft({ size: "M", chartOrientation: "asWorn", ...input });
const piece = (d: GarmentDraft, id: string): DraftPiece => d.pieces.find((p) => p.id === id)!;
const bustOf = (d: GarmentDraft, id = "front_left") => piece(d, id).bustShaping as JacketBustShaping | undefined;
const planOf = (input: GarmentInput) => womensJacketPlan(womensJacketInputs(input)!) as WomensJacketPlan;
const codes = (input: GarmentInput) => womensJacketEngine.validate(input).errors.map((issue) => issue.code);

describe("the women's varsity jacket at size M, 14 × 16", () => {
  it("prefills the body record, the neck to wrist from the top of its range and the bust points 0.2 × the bust apart", () => {
    expect(womensJacketPrefill("M")).toEqual({
      bust: 37,
      waist: 29,
      hips: 39,
      crossBack: 15.75,
      upperArm: 11,
      armholeDepth: 7.25,
      // 28–28.5
      neckToWrist: 28.5,
      backWaistLength: 17.25,
      // 0.2 × 37
      apexSpacing: 7.4,
    });
    expect(() => womensJacketPrefill("5X")).toThrow(DraftError);
    // The maker's own bust moves the bust points with it.
    expect(womensJacketInputs({ size: "M", measurements: { bust: 40 } })!.measurements.apexSpacing).toBe(8);
  });

  it("drafts the worked figures of the block", () => {
    const { finished: fin, geometry: g } = planOf({ size: "M" }).block;
    // D = (37 + 6) / 2, E = D − 0.5.
    expect([fin.D, fin.E]).toEqual([21.5, 21]);
    // Drop cap floor(0.16 × (28.5 − 15.75 / 2) / 0.125) × 0.125 = floor(26.4) / 8 = 3.25; the room
    // (21.5 − 15.75) / 2 = 2.875 is less, so C = 15.75 + 2 × 2.875 and the armhole comes in by nothing.
    expect([fin.shoulderDropCap, fin.shoulderDrop, fin.C, fin.armholeOffset]).toEqual([3.25, 2.875, 21.5, 0]);
    // J = 17.25 + 3 / 4 + 6 = 24 to the half inch; G = 28.5 + 1 − 21.5 / 2 = 18.75 to the quarter.
    expect([fin.J, fin.G]).toEqual([24, 18.75]);
    // Body rows (24 − 2.5) × 4; slope rows round(0.27 × (15.75 − 7) / 2 × 4 = 4.725) = 5, raised to 6.
    expect([g.bodyRows, g.slopeRows]).toEqual([86, 6]);
    // Armhole (7.25 + (7.5 − 7.25) + 0.5) × 4 = 32 rows, its cap round(0.1 × 32) = 3; the bicep
    // 2 × Wb2 already passes the upper arm + 4 = 15, so nothing is deepened.
    expect([g.ahdRows, g.capRows]).toEqual([32, 3]);
    expect(2 * g.Wb2).toBeGreaterThanOrEqual(15);
    // Sleeve rows (18.75 − 2.5) × 4.
    expect(g.sleeveRows).toBe(65);
    // Waistband: max(0.8 × (2 × 21 − 1.25) + 1.25 = 33.85, 29 + 4.75 / 8 × 10 = 34.9375) up to the half inch.
    expect([fin.hemCircumferenceBody, fin.bodyAtBandCentre, fin.waistbandCircumferenceClosed]).toEqual([
      40.75, 34.9375, 35,
    ]);
    // I = √(8² + 0²).
    expect(fin.I).toBe(8);
  });

  it("cuts the pieces with halves rounded up", () => {
    const d = draft();
    // Back round(21 × 3.5 = 73.5) = 74, front round((10.5 − 0.625) × 3.5 = 34.56) = 35, sleeve 12 × 3.5.
    expect(
      ["back", "front_left", "front_right", "sleeve"].map((id) => [piece(d, id).baseStitches, piece(d, id).rows]),
    ).toEqual([
      [74, 86],
      [35, 86],
      [35, 86],
      [42, 65],
    ]);
    // Collar round(2.25 × 3.5 = 7.875) = 8 sts; cuff and waistband round(2.5 × 3.5 = 8.75) = 9; the
    // waistband's 2 × round((35 − 1.25) × 5 / 2 = 84.375) = 168 rows; the pocket welt round(1.5 × 3.5 = 5.25).
    expect(["collar", "cuff", "waistband", "pocket_welt"].map((id) => [piece(d, id).cols, piece(d, id).rows])).toEqual([
      [8, 90],
      [9, 40],
      [9, 168],
      [5, 30],
    ]);
    expect(piece(d, "collar").join!.edgeStitches).toBe(piece(d, "collar").counts.neck_prep_sts);
    expect(piece(d, "cuff").join!.edgeStitches).toBe(42);
    expect(piece(d, "waistband").join!.edgeStitches).toBe(74 + 2 * 35);
    // The default order of 9 fits a 9-stitch band as it is.
    const stripe = ["cuffs", "cuffs", "stripeA", "cuffs", "stripeB", "cuffs", "stripeA", "cuffs", "cuffs"];
    expect(piece(d, "cuff").sectionByColumn).toEqual(stripe);
    expect(piece(d, "waistband").sectionByColumn).toEqual(stripe.map((s) => (s === "cuffs" ? "waistband" : s)));
    // At 18 stitches the back's hem of 21 in is 94.5 stitches: 95 halves up, where the men's rounding of
    // the same code gives 94.
    const at18: GarmentInput = { size: "M", gauge: { stitchesPer4in: 18, rowsPer4in: 16 } };
    const inputs = womensJacketInputs(at18)!;
    const { block } = planOf(at18);
    expect(womensJacketProfiles(inputs, block).back.base).toBe(95);
    expect(mensJacketProfiles(inputs, block.geometry, roundHalfEven).back.base).toBe(94);
  });

  it("records the finished values with the chest circumference relabelled as the bust", () => {
    const d = draft({ exportMetadata: true });
    expect(d.finished.bustCircumference).toBe(43);
    expect(d.measurementFields!.find((field) => field.field === "chestCircumference")).toMatchObject({
      meaning: "bustCircumference",
      label: "Bust circumference",
      bodyFields: ["bust"],
    });
    expect(d.noteCodes).toEqual(["note.womensDraft", "note.chTurn", "note.rowSides", "note.counts"]);
    expect(d.pieceCount).toBe(15);
    expect(piece(d, "back").matchPoints.name_number_zone).toEqual({ centre: [0, 21.5 - 6], maxW: 14, maxH: 8 });
  });
});

describe("the bust short rows", () => {
  it("works cup D's passes inside full row 43, right to left first", () => {
    const bust = bustOf(draft({ cup: "D" }))!;
    // Apex round((7.4 / 2 − 0.625) × 3.5 = 10.76) = 11 at row round((21.5 − (8 + 1.5 + 1)) × 4) = 44; the
    // plateau 11 ± max(2, round(3.5)); the wider level 3 stitches out each side.
    expect([bust.apexStitch, bust.apexRow, bust.shortRows]).toEqual([11, 44, 4]);
    expect(bust.levels).toEqual([
      [4, 18],
      [7, 15],
    ]);
    // r = 44 − 4 / 2 + 1 = 43, odd: the first pass runs right to left and the directions alternate; worked
    // from the right, each turn starts where the pass before ended (4, 15, 7, 18).
    expect(bust.rowsAfter).toBe(42);
    expect(bust.detour).toEqual([
      { interval: [4, 18], direction: "rightToLeft" },
      { interval: [4, 15], direction: "leftToRight" },
      { interval: [7, 15], direction: "rightToLeft" },
      { interval: [7, 18], direction: "leftToRight" },
      { interval: [4, 18], direction: "rightToLeft" },
    ]);
    // Worked from the side: 36 − 18 before the passes, 4 after; 14 + 11 + 8 + 11 + 14 − 14 extra stitches.
    expect([bust.leadStitches, bust.tailStitches, bust.frontWidthStitches, bust.extraStitches]).toEqual([
      18, 4, 36, 44,
    ]);
    expect([bust.extraHeightIn, bust.fullRows]).toEqual([1, 86]);
  });

  it("starts cup C's passes left to right in even row 44", () => {
    const bust = bustOf(draft({ cup: "C" }))!;
    expect(bust.levels).toEqual([[7, 15]]);
    expect(bust.detour.map((pass) => pass.direction)).toEqual(["leftToRight", "rightToLeft", "leftToRight"]);
    expect([bust.rowsAfter, bust.leadStitches, bust.tailStitches]).toEqual([43, 7, 21]);
  });

  it("gives cups A and B the same draft without short rows, C 2 and D 4, on both fronts", () => {
    expect(draft({ cup: "A" })).toEqual(draft({ cup: "B" }));
    const b = draft({ cup: "B" });
    expect(bustOf(b)).toBeUndefined();
    expect(piece(b, "front_left").landmarks.map((landmark) => landmark.id)).not.toContain("bustShortRows");
    for (const [cup, shortRows] of [
      ["C", 2],
      ["D", 4],
    ] as const) {
      const d = draft({ cup });
      const [left, right] = [piece(d, "front_left"), piece(d, "front_right")];
      expect(bustOf(d)!.shortRows).toBe(shortRows);
      expect(left.landmarks).toContainEqual({ id: "bustShortRows", row: bustOf(d)!.rowsAfter + 1 });
      expect(right.landmarks).toContainEqual({ id: "bustShortRows", row: bustOf(d)!.rowsAfter + 1 });
      expect(right.noteCodes).toContain("note.bustShortRows");
      // The right front is the left seen from the other side: mirrored on its 36 columns, directions swapped.
      const mirrored = bustOf(d, "front_right")!;
      expect(mirrored.levels[0]).toEqual([left.cols - bustOf(d)!.levels[0][1], left.cols - bustOf(d)!.levels[0][0]]);
      expect(mirrored.detour[0].direction).not.toBe(bustOf(d)!.detour[0].direction);
    }
  });

  it("refuses a bust point that falls in the pocket slit rows, in validation and in the draft", () => {
    // 6 in shorter: 62 body rows, the underarm at (62 − 6 − 32) / 4 = 6 in, the apex at row 20 among the slit's.
    const input: GarmentInput = { size: "M", cup: "D", lengthAdjust: -6 };
    const [error] = womensJacketEngine.validate(input).errors;
    expect(error).toEqual({
      severity: "error",
      code: "bustWedgeInvalid",
      fields: ["apexSpacing", "backWaistLength", "gauge"],
      params: {},
      message: "The bust short rows cannot fit inside this front. Check bust-point spacing, body length and gauge.",
    });
    expect(() => womensJacketEngine.draft(input)).toThrow(expect.objectContaining({ code: "bustWedgeInvalid" }));
    // Without short rows the same jacket drafts.
    expect(womensJacketEngine.validate({ ...input, cup: "B" }).errors).toEqual([]);
  });
});

describe("the bust charts", () => {
  it("gives each front a bust chart of its own name, started where its first pass starts", () => {
    const d = draft({ cup: "D" });
    const charts = assembleGarment(d).pieces.filter((chart) => chart.bust);
    expect(charts.map((chart) => [chart.bust!.piece.id, chart.bust!.pattern.meta.title.split(" – ").at(-1)])).toEqual([
      ["front_left_bust", expect.stringContaining("Left front: bust short rows")],
      ["front_right_bust", expect.stringContaining("Right front: bust short rows")],
    ]);
    // The left front's first pass runs right to left, the right front's left to right.
    expect(charts.map((chart) => chart.bust!.pattern.instructions.startCorner)).toEqual(["bottomRight", "bottomLeft"]);
  });
});

describe("the stripe order", () => {
  const order8 = ["MC", "A", "B", "A", "B", "A", "B", "MC"];
  it.each([
    // 9 − 8 is odd: the middle entry (the fifth) is doubled.
    [order8, 9, ["MC", "A", "B", "A", "B", "B", "A", "B", "MC"]],
    // 11 entries on 7 stitches lose two from each end.
    [["A", "B", "MC", "A", "B", "A", "B", "MC", "A", "B", "A"], 7, ["MC", "A", "B", "A", "B", "MC", "A"]],
    // 3 entries on 7 stitches gain MC at both ends twice.
    [["A", "B", "A"], 7, ["MC", "MC", "A", "B", "A", "MC", "MC"]],
  ])("fits %j to a band of %i stitches", (order, stitches, fitted) => {
    expect(fittedStripeOrder(order, stitches)).toEqual(fitted);
  });

  it("makes plain bands one section whatever the order, and refuses an empty or unknown order", () => {
    const d = draft({ stripes: "plain", stripeOrder: ["A", "B"] });
    for (const id of ["collar", "cuff", "waistband"]) expect(new Set(piece(d, id).sectionByColumn).size).toBe(1);
    expect(codes({ size: "M", stripeOrder: [] })).toEqual(["stripeOrderInvalid"]);
    expect(codes({ size: "M", stripeOrder: ["MC", "C"] })).toEqual(["stripeOrderInvalid"]);
  });
});

describe("validation", () => {
  it("checks in the Part's order and words the gauge limit with its dashes", () => {
    expect(codes({ size: "M", stitch: "hdc", cup: "E", measurements: { bust: 120 } })).toEqual([
      "stitchUnavailable",
      "womensCupUnavailable",
      "absurd",
    ]);
    const [gauge] = womensJacketEngine.validate({ size: "M", gauge: { stitchesPer4in: 41, rowsPer4in: 16 } }).errors;
    expect(gauge.message).toBe(
      "Use a single-crochet gauge between 8–40 stitches and 8–48 rows per 4 in. Swatch the body and rib separately.",
    );
    expect(
      womensJacketEngine
        .validate({ size: "M", gauge: { stitchesPer4in: 25, rowsPer4in: 16 } })
        .warnings.map((issue) => issue.code),
    ).toEqual(["gaugeUnlikely"]);
  });

  it("warns of measurements unusual for the maker's own bust, to 2 decimals", () => {
    const { warnings } = womensJacketEngine.validate({ size: "M", measurements: { bust: 40, upperArm: 17 } });
    expect(warnings.map((issue) => [issue.code, issue.fields[0], issue.params])).toEqual([
      // 0.234 × 40 to 0.403 × 40.
      ["unlikelyAbsolute", "upperArm", { value: 17, lo: 9.36, hi: 16.12 }],
    ]);
  });

  it("turns the block's problems into errors with their own words and no values", () => {
    const [shoulders] = womensJacketEngine.validate({ size: "M", measurements: { crossBack: 30 } }).errors;
    expect(shoulders).toMatchObject({
      code: "shoulderWiderThanChest",
      params: {},
      message: "Check the bust and cross-back measurements; the shoulder leaves no usable armhole.",
    });
    const [lengths] = womensJacketEngine.validate({ size: "M", measurements: { neckToWrist: 12 } }).errors;
    expect(lengths).toMatchObject({
      code: "womensGeometryInvalid",
      message: "These measurements leave too little body or sleeve length, or insufficient upper-arm room.",
    });
  });
});

describe("every size", () => {
  const inputs = WOMENS_JACKET_TABLE.sizes.flatMap((size) => [
    ...["A", "B", "C", "D"].map((cup) => ({ size, cup })),
    { size, stripes: "plain" },
  ]);

  it("drafts every size with every cup and with plain bands, within the chart limits", () => {
    for (const input of inputs) {
      const d = womensJacketEngine.draft({ ...input, chartOrientation: "asWorn" });
      for (const p of d.pieces) {
        expect(
          p.intervals.every((row) => row.every(([a, b]) => a < b)),
          `${input.size} ${p.id}`,
        ).toBe(true);
        expect(p.cols <= 1000 && p.rows <= 1000, `${input.size} ${p.id}`).toBe(true);
      }
      const [left, right] = [piece(d, "front_left"), piece(d, "front_right")];
      expect(right.rowCounts).toEqual(left.rowCounts);
      expect(right.parts.map((part) => part.id)).toEqual([
        "frontSideSection",
        "frontCenterSection",
        "frontAbovePocket",
      ]);
      for (const front of [left, right]) {
        const bust = front.bustShaping;
        if (!bust) continue;
        const [widestStart, widestEnd] = bust.levels[0];
        expect(bust.leadStitches + widestEnd - widestStart + bust.tailStitches).toBe(front.rowCounts[bust.rowsAfter]);
        expect(turnsConnect(bust.detour), `${input.size} ${front.id}`).toBe(true);
      }
    }
  });

  it("raises no warning at the table's own measurements", () => {
    for (const size of WOMENS_JACKET_TABLE.sizes) expect(womensJacketEngine.validate({ size }).warnings).toEqual([]);
  });
});
