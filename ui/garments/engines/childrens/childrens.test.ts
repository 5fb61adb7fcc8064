import { describe, expect, it } from "vitest";
import { DraftError, type DraftPiece, type GarmentDraft, type GarmentInput } from "../../framework";
import { roundDecimalExact, roundHalfEvenTo, stripeSections } from "../../maths";
import { findGarmentEngine } from "../../registry";
import {
  KIDS_TABLE,
  kidsGeometry,
  kidsInputs,
  kidsJacketEngine,
  kidsNewbornEngine,
  kidsPulloverEngine,
  stripeOrderFor,
} from ".";

const find = (draft: GarmentDraft, id: string) => draft.pieces.find((piece) => piece.id === id);
const ids = (draft: GarmentDraft) => draft.pieces.map((piece) => piece.id);

/** What every draft must hold to: intervals with stitches, charts within the limit, even rib rows, joins on their edges. */
function expectSound(draft: GarmentDraft, label: string) {
  for (const piece of draft.pieces) {
    const where = `${label} ${piece.id}`;
    expect(
      piece.profile.every((row) => row.length > 0 && row.every(([a, b]) => b > a)),
      where,
    ).toBe(true);
    expect(piece.cols <= 1000 && piece.rows <= 1000, where).toBe(true);
    if (piece.construction === "band" && piece.backLoopOnly) expect(piece.rows % 2, where).toBe(0);
    if (piece.join) {
      const { edgeStitches, rowPairs, ratio } = piece.join;
      expect(ratio, where).toBe(roundDecimalExact(edgeStitches / rowPairs, 3));
    }
  }
  const base = (id: string) => (find(draft, id) as DraftPiece).baseStitches;
  expect(find(draft, "cuff")!.join!.edgeStitches, label).toBe(base("sleeve"));
  if (draft.garmentId === kidsJacketEngine.id) {
    expect(find(draft, "waistband")!.join!.edgeStitches, label).toBe(base("back") + 2 * base("front_left"));
    const band = find(draft, "snap_band")!;
    const snaps = band.matchPoints.snap_positions_from_bottom as number[];
    const length = band.finished.length;
    const margin = KIDS_TABLE.snaps.diameter / 2;
    expect(
      snaps.every((at) => at >= margin && at <= length - margin),
      label,
    ).toBe(true);
    expect(
      snaps.every((at, i) => i === 0 || at - snaps[i - 1] >= KIDS_TABLE.snaps.minSpacing),
      label,
    ).toBe(true);
  } else {
    expect(find(draft, "hem_rib")!.join!.edgeStitches, label).toBe(2 * base("back"));
  }
}

describe("the children's engines draft", () => {
  const jacketOptions: Omit<GarmentInput, "size">[] = [
    {},
    { smallPockets: true },
    { plainRibs: true },
    { smallPockets: true, plainRibs: true },
  ];
  it.each([
    ...kidsJacketEngine.sizes.flatMap((size) =>
      jacketOptions.map((options) => [kidsJacketEngine, size, options] as const),
    ),
    ...kidsPulloverEngine.sizes.flatMap((size) =>
      [{}, { plainRibs: true }].map((options) => [kidsPulloverEngine, size, options] as const),
    ),
  ])("%s %s %j in its one fit, sound", (engine, size, options) => {
    const fit = engine.fits[0].id;
    const draft = engine.draft({ size, fit, ...options });
    expectSound(draft, `${engine.id} ${size}`);
  });

  it("records the draft: kids shape, the fit, the rib gauge, the notes and the measurements used", () => {
    const draft = kidsPulloverEngine.draft({ size: "6", measurements: { chest: 26 } });
    expect(draft).toMatchObject({
      garmentId: "pullover-sweater-kids",
      shape: "kids",
      fit: "classic",
      stitch: "sc",
      gauge: { stitchesPer4in: 16, rowsPer4in: 18 },
      ribGauge: { stitchesPer4in: 16, rowsPer4in: 22 },
      noteCodes: ["note.kidsGauge", "note.kidsSafety", "note.kidsNeckSwatch"],
    });
    expect(draft.measurements).toEqual({ ...kidsPulloverEngine.prefill("6"), chest: 26 });
    expect(kidsJacketEngine.draft({ size: "6" }).noteCodes).toEqual(["note.kidsGauge", "note.kidsSafety"]);
  });
});

describe("the children's finished measurements", () => {
  it("letters the jacket A to L and the pullover A to O, with the export names of each", () => {
    const jacket = kidsJacketEngine.draft({ size: "4T", exportMetadata: true });
    expect(kidsJacketEngine.finishedMeasurements({ size: "4T" })).toEqual(jacket.finished);
    // F: (22 waistband + 1 band) / 2; J: 51 / 4.5 + 1.75; K and L the welt and the 3 in slit.
    expect(jacket.finished).toMatchObject({ A: 5.5, B: 1.25, D: 14, E: 14, F: 11.5, H: 1.75, J: 13.083, K: 1, L: 3 });
    const meanings = (fields: GarmentDraft["measurementFields"]) =>
      Object.fromEntries((fields ?? []).map((field) => [field.field, field.meaning]));
    expect(meanings(jacket.measurementFields)).toMatchObject({ B: "collarHeight", K: "weltWidth", L: "pocketLength" });
    const pullover = kidsPulloverEngine.draft({ size: "12M", exportMetadata: true });
    expect(meanings(pullover.measurementFields)).toMatchObject({
      B: "neckbandHeight",
      K: "frontNeckDepth",
      L: "upperArmWidth",
      M: "cuffWidth",
      N: "backNeckWidth",
      O: "shoulderOverlap",
    });
    const { headOpeningFloor, headOpeningRelaxed, headOpeningAtDesignGive } = pullover.finished;
    expect(headOpeningFloor).toBe(19.7);
    // The envelope's design give is 1.05 of the opening, its relaxed size 0.92.
    expect(headOpeningAtDesignGive / headOpeningRelaxed).toBeCloseTo(1.05 / 0.92, 3);
    expect(headOpeningAtDesignGive).toBeGreaterThanOrEqual(headOpeningFloor);
  });
});

describe("the children's edge cases", () => {
  it("drafts the 3M pullover and holds NB back in both pullover engines", () => {
    expect(ids(kidsPulloverEngine.draft({ size: "3M" }))).toContain("neck_trim_front");
    for (const engine of [kidsPulloverEngine, kidsNewbornEngine]) {
      expect(engine.validate({ size: "NB" }).errors.map((issue) => issue.code)).toEqual(["kidsNewbornHeld"]);
    }
    expect(kidsJacketEngine.validate({ size: "NB" }).errors).toEqual([]);
  });

  it("gives the envelope neck two open trims and the crews one neckband", () => {
    const envelope = kidsPulloverEngine.draft({ size: "12M" });
    expect(ids(envelope)).toEqual(["back", "front", "sleeve", "cuff", "hem_rib", "neck_trim_front", "neck_trim_back"]);
    expect(find(envelope, "front")!.noteCodes).toContain("note.kidsEnvelope");
    expect(find(envelope, "neck_trim_back")!.noteCodes).toContain("note.kidsOpenTrim");
    expect(find(envelope, "front")!.matchPoints).toMatchObject({
      shoulder_seam_sewn_from_shoulder_point: expect.any(Number),
      lap_free_edge_each_side: expect.any(Number),
    });
    expect(envelope.finished).toMatchObject({ N: expect.any(Number), O: expect.any(Number) });
    const crew = kidsPulloverEngine.draft({ size: "4T" });
    expect(ids(crew)).toEqual(["back", "front", "sleeve", "cuff", "hem_rib", "neckband"]);
    expect(crew.warnings.map((issue) => issue.code)).toContain("kidsNeckGive");
  });

  it("gives baby jackets pockets only when asked, and drops a slit under 3 in unless pockets are asked for", () => {
    for (const size of ["NB", "3M", "6M", "12M", "18M", "24M"]) {
      expect(ids(kidsJacketEngine.draft({ size })), size).not.toContain("pocket_welt");
      expect(ids(kidsJacketEngine.draft({ size, smallPockets: true })), size).toContain("pocket_welt");
    }
    // Size 4's slit comes out under 3 in: dropped, unless small pockets are asked for.
    expect(kidsGeometry(kidsInputs("jacket", { size: "4" })!).slit).toBeUndefined();
    expect(kidsGeometry(kidsInputs("jacket", { size: "4", smallPockets: true })!).slit!.length).toBeLessThan(3);
    const pockets = kidsJacketEngine.draft({ size: "4T" });
    expect(ids(pockets)).toEqual([
      "back",
      "front_left",
      "front_right",
      "sleeve",
      "collar",
      "cuff",
      "waistband",
      "snap_band",
      "pocket_welt",
      "pocket_pouch",
    ]);
    const left = find(pockets, "front_left")!;
    expect(left.parts.map((part) => part.id)).toEqual(["frontCenterSection", "frontSideSection", "frontAbovePocket"]);
    expect(left.slitRows).toEqual([7, 19]);
    expect(find(pockets, "front_right")).toMatchObject({ mirrorOf: "front_left" });
    expect(find(pockets, "front_right")!.matchPoints.letter_zone).toBeUndefined();
  });

  it("always sets half the waistband and at least 3 body snaps", () => {
    for (const size of kidsJacketEngine.sizes) {
      const band = find(kidsJacketEngine.draft({ size }), "snap_band")!;
      const snaps = band.matchPoints.snap_positions_from_bottom as number[];
      expect(snaps[0], size).toBe(
        roundHalfEvenTo(KIDS_TABLE.groups[KIDS_TABLE.rows[size].group].waistbandHeight / 2, 2),
      );
      expect(snaps.length - 1, size).toBeGreaterThanOrEqual(3);
      expect(band.finished.snaps, size).toBe(snaps.length);
    }
  });

  it("stripes a band of 12 stitches MC MC A MC B MC A MC MC MC MC MC, and plain ribs all MC", () => {
    expect(stripeSections(12, "collar", stripeOrderFor(12), "MC", false)).toEqual(
      ["MC", "MC", "A", "MC", "B", "MC", "A", "MC", "MC", "MC", "MC", "MC"].map((letter) =>
        letter === "MC" ? "collar" : `stripe${letter}`,
      ),
    );
    // Size 14's collar is 2 in high: 12 stitches at 24 stitches in 4 in.
    const gauge = { stitchesPer4in: 24, rowsPer4in: 18 };
    const collar = find(kidsJacketEngine.draft({ size: "14", gauge }), "collar")!;
    expect(collar.sectionByColumn).toEqual(stripeSections(12, "collar", stripeOrderFor(12), "MC", false));
    expect(collar.noteCodes).toContain("note.stripes");
    const plain = find(kidsJacketEngine.draft({ size: "14", gauge, plainRibs: true }), "collar")!;
    expect(new Set(plain.sectionByColumn)).toEqual(new Set(["collar"]));
    expect(plain.noteCodes).not.toContain("note.stripes");
  });

  it("never makes a cord, and refuses a neck cord outright", () => {
    for (const engine of [kidsJacketEngine, kidsPulloverEngine]) {
      const draft = engine.draft({ size: "6" });
      expect(ids(draft).some((id) => /cord|drawstring|tie/.test(id))).toBe(false);
      expect(() => engine.draft({ size: "6", neckCord: true })).toThrow(
        "Children’s garments must have no neck cords or drawstrings.",
      );
    }
  });
});

describe("the newborn pullover", () => {
  it("is registered, coming soon, offers no fit or stitch and answers its hold from every entry", () => {
    expect(findGarmentEngine("pullover-sweater-kids-newborn")).toBe(kidsNewbornEngine);
    expect(kidsNewbornEngine.status).toBe("comingSoon");
    expect(kidsNewbornEngine.fits.filter((fit) => fit.available)).toEqual([]);
    expect(kidsNewbornEngine.stitches.filter((stitch) => stitch.available)).toEqual([]);
    const hold = "The newborn pullover is coming soon. Choose size 3M or larger.";
    for (const input of [{ size: "NB" }, { size: "NB", lengthAdjust: 2 }, { size: "14" }]) {
      expect(kidsNewbornEngine.validate(input)).toEqual({
        errors: [expect.objectContaining({ code: "kidsNewbornHeld", message: hold })],
        warnings: [],
      });
      for (const entry of [() => kidsNewbornEngine.draft(input), () => kidsNewbornEngine.finishedMeasurements(input)]) {
        expect(entry).toThrow(DraftError);
        expect(entry).toThrow(hold);
      }
    }
    expect(kidsNewbornEngine.prefill("NB")).toEqual(kidsJacketEngine.prefill("NB"));
  });
});
