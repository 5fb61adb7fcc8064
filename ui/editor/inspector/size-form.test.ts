import { describe, expect, it } from "vitest";
import { checkAddMargins, checkSizeForm, insertStepper, readInsertCount } from "./size-form";

describe("the resize form", () => {
  it.each([
    ["40", "30", true],
    ["1", "2000", true],
    ["2000", "2000", true],
    ["0", "30", false],
    ["2001", "30", false],
    ["40", "", false],
    ["1.5", "30", false],
    ["-4", "30", false],
    ["4e2", "30", false],
    [" 40 ", "30", true],
  ])("width %j and height %j can apply: %s", (w, h, ok) => {
    expect(checkSizeForm(w, h).ok).toBe(ok);
  });
});

describe("the insert dialog's count", () => {
  it.each([
    ["3", 3],
    ["2,6", 3],
    ["2.4", 2],
    ["", Number.NaN],
    ["two", Number.NaN],
    ["5x", Number.NaN],
  ])("reads %j as %s", (text, value) => {
    expect(readInsertCount(text)).toBe(value);
  });

  it.each([
    [1, 2, { fewerDisabled: true, moreDisabled: false, overMax: null }],
    [2, 2, { fewerDisabled: false, moreDisabled: true, overMax: null }],
    [5, 2, { fewerDisabled: false, moreDisabled: true, overMax: 2 }],
    [Number.NaN, 2, { fewerDisabled: true, moreDisabled: false, overMax: null }],
  ])("value %s with room for %s", (value, max, stepper) => {
    expect(insertStepper(value, max)).toEqual(stepper);
  });
});

describe("the add-rows-and-columns dialog's entries", () => {
  const entries = (top: string, bottom: string, left: string, right: string) => ({ top, bottom, left, right });
  it.each([
    // entries, chart size, new size, fits (no alert), Add offered
    [entries("0", "0", "0", "0"), [40, 30], [40, 30], true, false],
    [entries("2", "3", "0", "5"), [40, 30], [45, 35], true, true],
    [entries("1.5", "0", "0", "0"), [40, 30], [40, 30], false, false],
    [entries("-1", "0", "0", "0"), [40, 30], [40, 30], false, false],
    [entries("", "0", "0", "0"), [40, 30], [40, 30], false, false],
    [entries(" 1", "0", "0", "0"), [40, 30], [40, 30], false, false],
    [entries("0", "0", "0", "1"), [2000, 30], [2001, 30], false, false],
    [entries("0", "0", "1", "0"), [1999, 30], [2000, 30], true, true],
    [entries("1970", "0", "0", "0"), [40, 30], [40, 2000], true, true],
    [entries("99999999999999999999", "0", "0", "0"), [40, 30], [40, 30], false, false],
  ])("%j on %j: new size %j, fits %s, Add %s", (texts, [cols, rows], size, fits, canAdd) => {
    const check = checkAddMargins(texts, cols!, rows!);
    expect([check.cols, check.rows]).toEqual(size);
    expect(check.fits).toBe(fits);
    expect(check.canAdd).toBe(canAdd);
  });
});
