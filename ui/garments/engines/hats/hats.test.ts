import { describe, expect, it } from "vitest";
import { draftGarment } from "../../draft";
import { DraftError, type GarmentInput } from "../../framework";
import { estimateGarmentYarn } from "../../yarn";
import {
  beanieEngine,
  checkedHatInputs,
  earflapEngine,
  hatDrawingGeometry,
  hatGeometry,
  hatInputs,
  slouchyEngine,
  type HatEngine,
  type HatId,
} from ".";

const geometryOf = (hat: HatId, input: GarmentInput) => hatGeometry(checkedHatInputs(hatInputs(hat, input)!));
const piecesOf = (engine: HatEngine, input: GarmentInput) =>
  Object.fromEntries(engine.draft({ chartOrientation: "asWorn", ...input }).pieces.map((piece) => [piece.id, piece]));
const codes = (engine: HatEngine, input: GarmentInput) => {
  const { errors, warnings } = engine.validate(input);
  return [errors.map((issue) => issue.code), warnings.map((issue) => issue.code)];
};

describe("the beanie M classic at 14 × 16", () => {
  const g = geometryOf("beanie-hat", { size: "M" });

  it("has the worked figures", () => {
    // 23 × 0.9 × 3.5 = 72.45 → 72 stitches; 6 × floor(72 / 6) = 72.
    expect([g.bodyStitches, g.fullCrown]).toEqual([72, 72]);
    // f = 23 / 4 + (0.22684 × 23 − 23 / 2π) = 5.75 + 1.5568 = 7.3068; + 0.5 × 0.10882 × 23 = 8.558 → 8.5.
    expect(g.height).toBe(8.5);
    // 0.1 × 23 = 2.3 → 2.25, within 1 to 2.5.
    expect(g.brimHeight).toBe(2.25);
    // (8.5 − 2.25) × 4 = 25 rounds.
    expect(g.rounds).toBe(25);
    // Ratio ceil(23.5 / (23 × 1.22) × 100) / 100 = 0.84 → 0.85; 0.85 × 23 = 19.55 in;
    // width round(2.25 × 3.5 = 7.875) = 8; rows 2 × round(19.55 × 5 / 2 = 48.875) = 98.
    expect([g.brim!.ratio, g.brim!.length, g.brim!.width, g.brim!.rows]).toEqual([0.85, 19.55, 8, 98]);
    // 72 body stitches over 49 joins: round(72 (i + 1) / 49) − round(72 i / 49).
    expect(g.brim!.advances).toHaveLength(49);
    expect(g.brim!.advances.reduce((a, b) => a + b, 0)).toBe(72);
    expect(g.brim!.advances.slice(0, 4)).toEqual([1, 2, 1, 2]);
    // Round e aims at 2π (e / 4) × 3.5 = 5.50 e: 5.5, 11.0, 16.5, 22.0, 27.5, 33.0 (→ 30, held), 38.5 …
    expect(g.crown).toEqual([6, 12, 18, 24, 30, 30, 36, 42, 48, 54, 60, 66, 72]);
    expect(g.bodyCounts).toEqual([...g.crown, ...Array(12).fill(72)]);
  });

  it("drafts its body in rounds from the crown, each centred, and its brim sideways through the back loop", () => {
    const { hat_body: body, hat_brim: brim } = piecesOf(beanieEngine, { size: "M" });
    expect(body.rowCounts).toEqual(g.bodyCounts);
    expect(body.intervals[0]).toEqual([[33, 39]]);
    expect(body.constructionDirection).toMatchObject({ kind: "inRound", rowsFrom: "top", startLabel: "crown" });
    expect(body.counts).toEqual({ body_sts: 72, rounds_total: 25, crown_rounds: 13, full_sts: 72, adjust_incs: 0 });
    expect(body.landmarks).toEqual([
      { id: "crownEnd", row: 13 },
      { id: "bodyEnd", row: 25 },
    ]);
    expect([brim.cols, brim.rows, brim.backLoopOnly, brim.gauge]).toEqual([
      8,
      98,
      true,
      { stitchesPer4in: 14, rowsPer4in: 20 },
    ]);
    expect(brim.constructionDirection).toMatchObject({ kind: "sidewaysBand", attachEdge: "top" });
    expect(brim.constructionDirection?.fold).toBeUndefined();
    expect(brim.join).toMatchObject({ edgeStitches: 72, ribRows: 98, rowPairs: 49, advance1: 26, advance2: 23 });
    // The origins meet: the body's last round, last stitch, and the brim's first row.
    expect(body.notches).toEqual([
      expect.objectContaining({ id: "body_origin", row: 25, col: 71, meets: "hat_brim_origin" }),
    ]);
    expect(brim.notches).toEqual([
      expect.objectContaining({ id: "hat_brim_origin", row: 1, col: 7, meets: "body_origin" }),
    ]);
  });

  it("works a folded brim twice as wide as it shows, with its fold line", () => {
    const { hat_brim: brim } = piecesOf(beanieEngine, { size: "M", brim: "folded" });
    // round(2.25 × 2 × 3.5 = 15.75) = 16.
    expect(brim.cols).toBe(16);
    expect([brim.finished.height_visible, brim.finished.height_worked]).toEqual([2.25, 4.5]);
    expect(brim.constructionDirection?.fold).toEqual({ axis: "rows", at: 0.5, visible: "last", turn: true });
    expect(brim.noteCodes).toEqual(["note.hatBrim", "note.hatFold"]);
    expect(hatDrawingGeometry("beanie-hat", { size: "M", brim: "folded" }).style).toBe("beanie_folded");
  });

  it("has its finished measurements, A and G for drafting only", () => {
    const fin = beanieEngine.finishedMeasurements({ size: "M" });
    expect(fin).toMatchObject({ A: 23, B: 20.7, C: 8.5, D: 2.25, E: 19.55, G: 13, H: 0, I: 0, J: 0 });
    expect(fin.F).toBeCloseTo(20.7 / Math.PI, 12);
    expect(fin.workedCircumference).toBeCloseTo(72 / 3.5, 12);
    const fields = beanieEngine.draft({ size: "M", exportMetadata: true }).measurementFields!;
    expect(fields.filter((f) => f.visibility === "drafting").map((f) => [f.field, f.label])).toEqual([
      ["A", "Body head circumference"],
      ["G", "Crown rounds"],
    ]);
    expect(fields.find((f) => f.field === "B")).toMatchObject({
      label: "Head circumference",
      bodyFields: ["headCircumference"],
    });
  });
});

describe("the crowns", () => {
  it("domes by the quarter sine: 21 rounds aimed at 72 sin(t / 4 / r), then straight", () => {
    const g = geometryOf("beanie-hat", { size: "M", crown: "domed" });
    // r = 20.7 / 2π = 3.2945; round(20.7 / 4 × 4) = 21 rounds; t = 1 aims at 72 sin(0.0759) = 5.5 → 6.
    expect(g.crown).toEqual([6, 12, 18, 24, 24, 30, 36, 42, 48, 48, 54, 54, 60, 60, 66, 66, 72, 72, 72, 72, 72]);
    expect(g.straightRounds).toBe(25 - 21);
    expect(g.profile[0]).toEqual([0, 0]);
    expect(g.profile[21]).toEqual([3.295, -3.295]);
    expect(g.profile.slice(-2)).toEqual([
      [3.295, -4.295],
      [3.295, -6.545],
    ]);
  });

  it("reaches a body count that is not a multiple of 6 in the first body round", () => {
    // L classic: 24 × 0.9 × 3.5 = 75.6 → 76 stitches, full crown 72.
    const g = geometryOf("beanie-hat", { size: "L" });
    expect([g.bodyStitches, g.fullCrown]).toEqual([76, 72]);
    expect(g.bodyCounts.slice(g.crown.length - 1, g.crown.length + 2)).toEqual([72, 76, 76]);
    expect(piecesOf(beanieEngine, { size: "L" }).hat_body.counts.adjust_incs).toBe(4);
  });
});

describe("the slouchy and earflap hats", () => {
  it("makes the slouchy hat in one fit, its body 10 % over the head and longer by its slouch", () => {
    expect(slouchyEngine.fits.map((fit) => fit.id)).toEqual(["classic"]);
    expect(slouchyEngine.fitsForSize("NB").map((fit) => [fit.id, fit.available])).toEqual([["classic", true]]);
    const g = geometryOf("slouchy-hat", { size: "M" });
    // 23 × 1.1 = 25.3 in, 25.3 × 3.5 = 88.55 → 89 stitches; slouch 0.11 × 23 = 2.53 → 2.5; 8.5 + 2.5 = 11.
    expect([g.circumference, g.bodyStitches, g.slouchAllowance, g.height]).toEqual([25.3, 89, 2.5, 11]);
    expect(codes(slouchyEngine, { size: "M", fit: "roomy" })[0]).toEqual(["hatFit"]);
    expect(hatDrawingGeometry("slouchy-hat", { size: "M" }).style).toBe("slouchy");
  });

  it("has the earflap M classic's flaps and edging round", () => {
    const g = geometryOf("earflap-hat", { size: "M" });
    const flaps = g.earflaps!;
    // min(max(6, round((0.06101 × 23 + 1.5) × 3.5 = 10.16)), floor(72 / 4) − 4 = 14) = 10.
    expect(flaps.width).toBe(10);
    // max(floor(10 / 2), round((0.10882 × 23 + 0.5) × 4 = 12.01)) = 12 rows, from 10 stitches down to 1.
    expect(flaps.rows).toBe(12);
    expect(flaps.widths).toEqual([10, 9, 8, 8, 7, 6, 5, 4, 3, 3, 2, 1]);
    // 18 − 3 − 10 + 1 = 6 to 18 − 3 = 15; 73 − 15 = 58 to 73 − 6 = 67; gap 2 × (18 − 13) = 10.
    expect([flaps.first, flaps.last, flaps.mirrorFirst, flaps.mirrorLast, flaps.gapAtBack]).toEqual([
      6, 15, 58, 67, 10,
    ]);
    // Sides round(3.5 / 4 × 11 = 9.625) = 10; edging 72 − 20 + 2 × (2 × 10 + 3) = 98.
    expect([flaps.sideStitches, flaps.edgingStitches]).toEqual([10, 98]);
    // Height quarter(7.3068) = 7.25: 29 rounds, the last of them the edging round.
    expect([g.height, g.brimHeight, g.rounds, g.bodyCounts.length]).toEqual([7.25, 0, 29, 28]);
    expect(g.brim).toBeUndefined();
  });

  it("drafts two flaps in attached rows and the edging round, notched to the body", () => {
    const { hat_body: body, hat_earflap: flap, hat_edging: edging } = piecesOf(earflapEngine, { size: "M" });
    expect([flap.qty, flap.worked, flap.section]).toEqual([2, "attachedRows", "earflaps"]);
    // One off each edge for a decrease of two, single decreases alternating, the first at the start.
    expect(flap.intervals.slice(0, 5)).toEqual([[[0, 10]], [[1, 10]], [[1, 9]], [[1, 9]], [[2, 9]]]);
    expect(flap.matchPoints).toMatchObject({ first: 6, last: 15, mirror_first: 58, mirror_last: 67 });
    expect(edging.counts).toEqual({ body_sts: 52, side_sts: 10, tip_sts: 3, edge_sts: 98 });
    expect(edging.baseStitches).toBe(98);
    expect(body.notches[0].meets).toBe("hat_edging_origin");
    expect(edging.notches[0]).toMatchObject({ id: "hat_edging_origin", meets: "body_origin", row: 1, col: 97 });
    const fin = earflapEngine.finishedMeasurements({ size: "M" });
    // I = 0.10882 × 23 + 0.5 = 3.00; J = min(1.403 + 1.5, 10 / 3.5 = 2.857) = 2.86.
    expect([fin.I, fin.J, fin.D, fin.E]).toEqual([3, 2.86, 0, 0]);
  });

  it("is not made below 12 months, and a fit whose flaps leave under 4 back stitches is unavailable", () => {
    expect(earflapEngine.sizes[0]).toBe("12M");
    expect(codes(earflapEngine, { size: "6M" })[0]).toEqual(["hatSize"]);
    expect(() => earflapEngine.prefill("6M")).toThrow(DraftError);
    // 12M snug: 17.75 × 0.85 × 3.5 = 52.8 → 53; the flap of 9 fills floor(53 / 4) − 4, leaving 2 × (13 − 12) = 2.
    expect(earflapEngine.fitsForSize("12M").map((fit) => [fit.id, fit.available])).toEqual([
      ["classic", true],
      ["roomy", true],
      ["snug", false],
    ]);
    expect(earflapEngine.validate({ size: "12M", fit: "snug" }).errors).toEqual([
      expect.objectContaining({ code: "hatFit", fields: ["fit", "size"], params: {} }),
    ]);
  });
});

describe("hat validation", () => {
  it.each([
    ["a preemie size", { size: "PRE" }, ["hatSize"], []],
    ["snug for a newborn", { size: "NB", fit: "snug" }, ["hatFit"], []],
    [
      "several at once, in order",
      { size: "M", stitch: "hdc", crown: "pointed", gauge: { stitchesPer4in: 50, rowsPer4in: 16 } },
      ["hatStitch", "hatCrown", "hatGauge"],
      [],
    ],
    ["a brim of no kind", { size: "M", brim: "rolled" }, ["hatBrim"], []],
    ["a head too large", { size: "M", measurements: { headCircumference: 31 } }, ["hatHead"], []],
    [
      "a head unusual and outside the band",
      { size: "XL", measurements: { headCircumference: 27 } },
      [],
      ["hatHeadRange", "hatBand"],
    ],
    [
      "snug on a head under 16.5 in",
      { size: "6M", fit: "snug", measurements: { headCircumference: 16.25 } },
      ["hatFit"],
      [],
    ],
    ["a gauge of too few rounds", { size: "M", gauge: { stitchesPer4in: 14, rowsPer4in: 7 } }, ["hatGauge"], []],
    ["a snug fit the band stretches too far: 23.5 / (68 / 3.5) = 1.21", { size: "M", fit: "snug" }, [], ["hatStretch"]],
  ])("refuses or warns of %s", (_, input, errors, warnings) => {
    expect(codes(beanieEngine, input as GarmentInput)).toEqual([errors, warnings]);
  });

  it("gives every issue its plain text and no params", () => {
    const { errors } = beanieEngine.validate({ size: "M", stitch: "hdc" });
    expect(errors[0]).toEqual({
      severity: "error",
      code: "hatStitch",
      fields: ["stitch"],
      params: {},
      message: "Hats are made in single crochet (sc) only.",
    });
    expect(codes(slouchyEngine, { size: "M", brim: "ribbed" })[0]).toEqual(["hatBrim"]);
  });

  it("refuses a hat that cannot be charted, once for each reason", () => {
    // At 8 stitches the earflap M's flaps fill floor(41 / 4) − 4 = 6 stitches, leaving a gap of 2.
    expect(earflapEngine.validate({ size: "M", gauge: { stitchesPer4in: 8, rowsPer4in: 16 } }).errors).toEqual([
      expect.objectContaining({ code: "hatGeometry", fields: ["gauge", "headCircumference"] }),
    ]);
    // At 40 × 8 the crown outgrows the 13 rounds and each join takes about 4 body stitches.
    const { errors } = beanieEngine.validate({ size: "M", gauge: { stitchesPer4in: 40, rowsPer4in: 8 } });
    expect(errors.map((issue) => issue.code)).toEqual(["hatGeometry", "hatGeometry"]);
    expect(() => beanieEngine.draft({ size: "M", gauge: { stitchesPer4in: 40, rowsPer4in: 8 } })).toThrow(DraftError);
    expect(() => hatDrawingGeometry("beanie-hat", { size: "PRE" })).toThrow(
      expect.objectContaining({ code: "hatSize" }),
    );
  });
});

describe("every hat", () => {
  const engines: readonly HatEngine[] = [beanieEngine, slouchyEngine, earflapEngine];
  const inputs = engines.flatMap((engine) =>
    engine.sizes.flatMap((size) =>
      engine
        .fitsForSize(size)
        .filter((fit) => fit.available)
        .flatMap((fit) =>
          ["flat", "domed"].flatMap((crown) =>
            (engine === beanieEngine ? ["ribbed", "folded"] : [undefined]).map((brim) => ({
              engine,
              input: { size, fit: fit.id, crown, ...(brim && { brim }) } as GarmentInput,
            })),
          ),
        ),
    ),
  );

  it("drafts every offered size, fit, crown and brim within the rules", () => {
    expect(inputs.length).toBe(2 * 2 * (2 * 2 + 10 * 3) + 2 * 12 + 2 * (2 * 2 + 7 * 3));
    for (const { engine, input } of inputs) {
      const label = `${engine.id} ${JSON.stringify(input)}`;
      const pieces = piecesOf(engine, input);
      const body = pieces.hat_body;
      const crown = body.rowCounts.slice(0, body.counts.crown_rounds);
      expect(crown[0], label).toBe(6);
      crown.slice(1).forEach((count, i) => expect(count - crown[i], label).toBeGreaterThanOrEqual(0));
      crown.slice(1).forEach((count, i) => expect(count - crown[i], label).toBeLessThanOrEqual(6));
      expect(body.rowCounts[body.counts.crown_rounds], label).toBe(body.counts.body_sts);
      const brim = pieces.hat_brim;
      if (brim) {
        expect(brim.rows % 2, label).toBe(0);
        const advances = brim.matchPoints.join_advances as number[];
        expect(Math.min(...advances) >= 1 && Math.max(...advances) <= 3, label).toBe(true);
      }
      for (const piece of Object.values(pieces)) {
        expect(
          piece.intervals.flat().every(([start, end]) => end > start),
          `${label} ${piece.id}`,
        ).toBe(true);
      }
    }
  });

  it("drafts as a whole garment and estimates a one-colour hat at least at its published low", () => {
    for (const engine of engines) {
      const { patterns, yarn } = draftGarment(engine, {
        size: "M",
        brim: engine === beanieEngine ? "folded" : undefined,
        chartOrientation: "asWorn",
      });
      expect(patterns.pieces, engine.id).toHaveLength(engine === earflapEngine ? 3 : 2);
      expect(yarn.shoppingYards, engine.id).toBeGreaterThanOrEqual(150);
    }
    // The beanie M's 1362 body and 8 × 98 brim stitches: 2146 × 2.1024 × 1.15 / 36 = 144.1 → 145 high yards, so the published 150 is bought.
    const estimate = estimateGarmentYarn(beanieEngine.draft({ size: "M" }));
    expect(estimate.totalYardsHigh).toBeLessThan(150);
    expect(estimate.shoppingYards).toBe(150);
    expect(estimate.perColor.map((colour) => colour.skeinsToBuy)).toEqual([1]);
  });
});
