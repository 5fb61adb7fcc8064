import { describe, expect, it } from "vitest";
import { finishedMeasurementList, labelFromKey, measurementFieldsFor, UPPER_BODY_LETTERS } from ".";

describe("finished measurements", () => {
  it.each([
    ["armholeOffset", "Armhole offset"],
    ["snap_band-width", "Snap band width"],
    ["length_hps", "Length hps"],
    ["A", "A"],
    ["", ""],
  ])("labelFromKey (%j) is %j", (key, label) => {
    expect(labelFromKey(key)).toBe(label);
  });

  it("names a finished record by its letters, the vocabulary and its aliases", () => {
    const finished = {
      A: 8,
      I: 9.2,
      K: 1,
      cbnToCuff: 33,
      armholeDepthVertical: 9.5,
      shoulderDrop: 0.4,
      bellyWidth: 20,
    };
    const letters = { ...UPPER_BODY_LETTERS, K: "weltWidth" };
    expect(measurementFieldsFor(finished, letters)).toEqual([
      {
        field: "A",
        meaning: "neckWidth",
        label: "Neck width",
        visibility: "finished",
        labelKey: "print.sizes.finished.A",
      },
      {
        field: "I",
        meaning: "armholeStraightSeam",
        label: "Armhole straight seam",
        visibility: "finished",
        labelKey: "print.sizes.finished.I",
      },
      {
        field: "K",
        meaning: "weltWidth",
        label: "Pocket welt width",
        visibility: "finished",
        labelKey: "print.sizes.finished.K",
      },
      {
        field: "cbnToCuff",
        meaning: "centreBackNeckToCuff",
        label: "Centre back neck to cuff",
        visibility: "finished",
        labelKey: "print.sizes.finished.cbnToCuff",
      },
      {
        field: "armholeDepthVertical",
        meaning: "armholeDepth",
        label: "Armhole depth",
        visibility: "finished",
        labelKey: "print.sizes.finished.armholeDepthVertical",
      },
      { field: "shoulderDrop", meaning: "shoulderDrop", label: "Shoulder drop", visibility: "drafting" },
      { field: "bellyWidth", meaning: "bellyWidth", label: "Belly width", visibility: "finished" },
    ]);
    // A letter given as a record overrides the vocabulary's words; body fields come along as a copy.
    const [bust] = measurementFieldsFor({ D: 20 }, { D: { meaning: "bustCircumference", label: "Bust" } });
    expect(bust).toEqual({
      field: "D",
      meaning: "bustCircumference",
      label: "Bust",
      visibility: "finished",
      bodyFields: ["bust", "chest"],
    });
  });

  it("lists what the maker sees: no drafting values, no meaning twice, finite values only", () => {
    const finished = {
      A: 8,
      armholeDepth: 9.5,
      armholeDepthVertical: 9.5,
      highHipEstimate: 38,
      J: NaN,
      chestCircumference: 43,
    };
    const measurementFields = measurementFieldsFor(finished, UPPER_BODY_LETTERS);
    expect(finishedMeasurementList({ finished, measurementFields }).map((f) => [f.field, f.value])).toEqual([
      ["A", 8],
      ["armholeDepth", 9.5],
      ["chestCircumference", 43],
    ]);
    // Without measurement fields every finite value is listed under its own key.
    expect(finishedMeasurementList({ finished }).map((f) => [f.field, f.label])).toEqual([
      ["A", "A"],
      ["armholeDepth", "Armhole depth"],
      ["armholeDepthVertical", "Armhole depth vertical"],
      ["highHipEstimate", "High hip estimate"],
      ["chestCircumference", "Chest circumference"],
    ]);
  });
});
