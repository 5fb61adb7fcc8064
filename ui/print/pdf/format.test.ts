import { describe, expect, it } from "vitest";
import { pdfDate, pdfHexText, pdfNumber } from "./format";
import { documentLanguage } from "./write-pdf";

describe("PDF text forms", () => {
  it.each([
    [12.5, "12.5"],
    [3, "3"],
    [-0.25, "-0.25"],
    [0.001, "0.001"],
    [1 / 3, "0.333"],
    [2.0004, "2"],
    [-0, "0"],
    [-0.0004, "0"],
    [NaN, "0"],
    [Infinity, "0"],
    [1e21, "1000000000000000000000"],
    [1e-7, "0"],
  ])("number %s is written %s", (value, text) => {
    expect(pdfNumber(value)).toBe(text);
  });

  it("writes text strings as UTF-16BE hex and dates in UTC", () => {
    expect(pdfHexText("Aé😀")).toBe("<FEFF004100E9D83DDE00>");
    expect(pdfDate(new Date(Date.UTC(2024, 0, 2, 3, 4, 5)))).toBe("(D:20240102030405Z)");
  });

  it.each([
    ["en_US", "enUS"],
    ["___", "en"],
    [undefined, "en"],
    ["de-CH", "de-CH"],
    ["fr (x)", "frx"],
  ])("language %s becomes %s", (lang, expected) => {
    expect(documentLanguage(lang)).toBe(expected);
  });
});
