import { describe, expect, it } from "vitest";
import { datePreview, fieldSamples, formatDate } from "./dates";
import type { Translate } from "./texts";

const MONTHS = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
];
const t: Translate = (key) => MONTHS[Number(key.replace("month.", "")) - 1] ?? key;
const march14 = { year: 2026, month: 3, day: 14 };

describe("formatDate", () => {
  it.each([
    ["MM.DD.YYYY", "03.14.2026"],
    ["DD.MM.YYYY", "14.03.2026"],
    ["MMMM D, YYYY", "March 14, 2026"],
    ["YYYY", "2026"],
    ["M·D·YY", "3·14·26"],
  ])("writes 14 March 2026 in %s as %s", (layout, text) => {
    expect(formatDate(march14, layout, MONTHS)).toBe(text);
  });

  it("pads years and writes 5 March 2026 as 3·5·26", () => {
    expect(formatDate({ year: 987, month: 1, day: 2 }, "YYYY/YY", MONTHS)).toBe("0987/87");
    expect(formatDate({ year: 2026, month: 3, day: 5 }, "M·D·YY", MONTHS)).toBe("3·5·26");
  });

  it.each([
    { year: 2026, month: 13, day: 1 },
    { year: 2026, month: 0, day: 1 },
    { year: 2026, month: 2, day: 32 },
    { year: 2026, month: 2, day: 0 },
    { year: 2026.5, month: 2, day: 1 },
  ])("refuses %j", (date) => {
    expect(() => formatDate(date, "YYYY", MONTHS)).toThrow(new RangeError("Not a calendar date."));
  });

  it("needs month names only for MMMM", () => {
    expect(() => formatDate(march14, "MMMM", [])).toThrow("This layout needs the month names from the string table.");
    expect(formatDate(march14, "MM", [])).toBe("03");
  });
});

describe("fill-in samples and previews", () => {
  it("previews in the field's layout, else MM.DD.YYYY", () => {
    expect(datePreview({ kind: "date", dateFormat: "MMMM D, YYYY" }, march14, t)).toBe("March 14, 2026");
    expect(datePreview({ kind: "date" }, march14, t)).toBe("03.14.2026");
  });

  it("samples a date field with the 28th of every month of 2026", () => {
    const samples = fieldSamples({ kind: "date", dateFormat: "DD.MM.YYYY" }, "ignored", t);
    expect(samples).toHaveLength(12);
    expect(samples[0]).toBe("28.01.2026");
    expect(samples[11]).toBe("28.12.2026");
    expect(fieldSamples({ kind: "date", dateFormat: "MMMM D, YYYY" }, "", t)[8]).toBe("September 28, 2026");
  });

  it.each([
    [undefined, "Maximiliana", "Maximiliana"],
    [4, "Maximiliana", "Maxi"],
    [3, "A😀BC", "A😀B"],
    [10, "Ann", "Ann"],
  ])("samples words with the limit %s: %s gives %s", (maxLetters, words, sample) => {
    expect(fieldSamples({ kind: "words", maxLetters }, words, t)).toEqual([sample]);
  });
});
