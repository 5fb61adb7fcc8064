import { describe, expect, it } from "vitest";
import { fieldValue, lengthText, parseLength, summaryLengthText, switchUnit } from "./lengths";
import { initialState } from "./state";
import { findGarmentEngine } from "../../../garments";

const state = (typed: Record<string, string>, unit: "in" | "cm" = "in") =>
  initialState(findGarmentEngine("pullover-sweater-mens")!, { typed, unit });

describe("typed lengths", () => {
  it.each([
    ["12", 12],
    ["12.5", 12.5],
    [".5", 0.5],
    ["  12 1/2 ", 12.5],
    ["25/2", 12.5],
    ["31,75", 31.75],
    ["1/0", NaN],
    ["12 1/0", NaN],
    ["", NaN],
    ["   ", NaN],
    ["-3", NaN],
    ["12in", NaN],
    ["1e3", NaN],
    ["2*6", NaN],
    ["12.5.1", NaN],
  ])("%j reads as %d", (text, expected) => {
    expect(parseLength(text)).toBe(expected);
  });

  it.each([
    ["12 1/2 typed in inches", { chest: "12 1/2" }, "in", "chest", 12.5],
    ["31,75 typed in centimetres", { chest: "31,75" }, "cm", "chest", 12.5],
    ["100 typed in centimetres, to 12 decimals", { chest: "100" }, "cm", "chest", 39.370078740157],
    ["an age, never converted", { age: "7" }, "cm", "age", 7],
    ["a text that is no number", { chest: "lots" }, "in", "chest", NaN],
    ["an untouched field", {}, "in", "chest", NaN],
  ] as const)("%s is %d inches", (_case, typed, unit, field, inches) => {
    expect(fieldValue(state(typed, unit), field)).toBe(inches);
  });

  it("100 cm shows 39.37 in inches and 100 again back in centimetres, from the exact inches kept", () => {
    const inches = switchUnit(state({ chest: "100", age: "7", hips: "lots" }, "cm"), "in");
    expect(inches.typed).toEqual({ chest: "39.37", age: "7", hips: "lots" });
    expect(fieldValue(inches, "chest")).toBe(39.370078740157);
    const back = switchUnit(inches, "cm");
    expect(back.typed).toEqual({ chest: "100", age: "7", hips: "lots" });
    expect(fieldValue(switchUnit(switchUnit(back, "in"), "cm"), "chest")).toBe(39.370078740157);
  });

  it("a text retyped after a switch is read as typed, not from the kept inches", () => {
    const inches = switchUnit(state({ chest: "100" }, "cm"), "in");
    expect(fieldValue({ ...inches, typed: { chest: "40" } }, "chest")).toBe(40);
  });

  it.each([
    [12.5, "in", "12.5", "12.5"],
    [12.504, "in", "12.5", "12.5"],
    [12, "in", "12", "12"],
    [12.3, "in", "12.3", "12.5"],
    [39.370078740157, "cm", "100", "100"],
    [12.34, "cm", "31.3", "31"],
  ] as const)("%d in shows as %j in %s, %j in a summary", (inches, unit, shown, summary) => {
    expect([lengthText(inches, unit), summaryLengthText(inches, unit)]).toEqual([shown, summary]);
  });
});
