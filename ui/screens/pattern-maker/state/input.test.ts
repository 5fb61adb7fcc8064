import { describe, expect, it } from "vitest";
import { findGarmentEngine, screenRecord } from "../../../garments";
import { garmentInput } from "./input";
import { initialState } from "./state";
import type { PatternMakerState } from "./types";

const inputOf = (engineId: string, extra: Partial<PatternMakerState>) =>
  garmentInput(initialState(findGarmentEngine(engineId)!, extra), screenRecord(engineId)!);

describe("the drafting input", () => {
  it("takes the size, fit, stitch and the typed measurements that parse, in inches", () => {
    expect(
      inputOf("pullover-sweater-mens", {
        size: "L",
        unit: "cm",
        typed: { chest: "101,6", hips: "lots", crossBack: "" },
      }),
    ).toEqual({ size: "L", fit: "classic", stitch: "sc", measurements: { chest: 40 } });
  });

  it.each([
    ["an option's initial value when none is set", "beanie-hat", {}, { brim: "ribbed", crown: "flat" }],
    ["a valid choice", "beanie-hat", { brim: "folded" }, { brim: "folded", crown: "flat" }],
    ["the initial value for a choice the garment lacks", "beanie-hat", { brim: "huge" }, { brim: "ribbed" }],
    ["a choice by size, its initial value at that size", "scarf", {}, { fringe: 5 }],
    ["a toggle given a text, its initial value", "zip-hood-hoodie", { hoodUp: "yes" }, { hoodUp: false }],
    ["a text option", "zip-hood-hoodie", { letterChest: "ANNA" }, { letterChest: "ANNA" }],
    ["the skirt's style default length left out", "skirt-womens", {}, { skirtStyle: "aLine" }],
    ["a skirt length chosen", "skirt-womens", { skirtLength: "midi" }, { skirtLength: "midi" }],
  ])("options: %s", (_case, engineId, options, expected) => {
    const size = engineId === "scarf" ? "adult-m" : "M";
    const input = inputOf(engineId, { size, options });
    expect(input).toMatchObject(expected);
    if (engineId === "skirt-womens" && !("skirtLength" in options)) expect("skirtLength" in input).toBe(false);
  });

  it.each([
    ["the varsity jackets draw their finished preview", "varsity-jacket-kids", { finishedPreview: 2 }],
    ["the dresses draft their second revision", "fit-flare-dress-girls", { dressRevision: 2 }],
  ])("%s", (_case, engineId, expected) => {
    expect(inputOf(engineId, { size: "6" })).toMatchObject(expected);
  });

  it("passes the construction choices that are on, with their typed sizes out of the measurements", () => {
    const input = inputOf("varsity-jacket-kids", {
      size: "6",
      separateRightSleeve: true,
      options: {
        sleeveBackFaces: true,
        separateCollarLining: false,
        smallPockets: true,
        backNeckBand: true,
        childClosureCount: 5,
      },
      typed: { chest: "26", backNeckBandHeight: "1 1/4", childSnapDiameter: "1/2", childSnapSpacing: "x" },
    });
    expect(input).toMatchObject({
      separateRightSleeve: true,
      sleeveBackFaces: true,
      smallPockets: true,
      backNeckBand: { height: 1.25 },
      childClosure: { count: 5, snapDiameter: 0.5 },
      measurements: { chest: 26 },
    });
    expect("separateCollarLining" in input).toBe(false);
  });

  it.each([
    ["no closure, band, cup or adjustment asked for", {}, {}],
    ["the cup and both length adjustments", { cup: "C", lengthAdjust: 1.5, sleeveAdjust: -0.5 }, { cup: "C" }],
  ])("leaves out what is not asked for: %s", (_case, extra, expected) => {
    const input = inputOf("varsity-jacket-womens", extra);
    for (const field of ["childClosure", "backNeckBand", "gauge", "separateRightSleeve"])
      expect(field in input, field).toBe(false);
    expect(input).toMatchObject(expected);
    expect([input.lengthAdjust, input.sleeveAdjust]).toEqual(
      "lengthAdjust" in extra ? [1.5, -0.5] : [undefined, undefined],
    );
  });

  it.each([
    ["house mode takes the garment's gauge", "house", { stitches: "14", rows: "16" }, undefined],
    [
      "swatch mode passes the counts",
      "swatch",
      { stitches: "14,5", rows: "16" },
      { stitchesPer4in: 14.5, rowsPer4in: 16 },
    ],
    [
      "counts that do not parse go on to fail the checks",
      "swatch",
      { stitches: "", rows: "a" },
      { stitchesPer4in: NaN, rowsPer4in: NaN },
    ],
  ] as const)("gauge: %s", (_case, gaugeMode, swatch, gauge) => {
    expect(inputOf("pullover-sweater-mens", { gaugeMode, swatch }).gauge).toEqual(gauge);
  });
});
