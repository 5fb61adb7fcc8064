import { describe, expect, it } from "vitest";
import { DATE_LAYOUTS, dateSamples, daysInMonth, formatDate, keepDayInMonth, parseDate } from "./dates";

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
const march14 = { year: 2026, month: 3, day: 14 };
const today = new Date(2031, 5, 9);

describe("writing dates", () => {
  it("writes 14 March 2026 in every layout, in order", () => {
    expect(DATE_LAYOUTS.map((layout) => formatDate(march14, layout, MONTHS))).toEqual([
      "03.14.2026",
      "14.03.2026",
      "March 14, 2026",
      "2026",
      "3·14·26",
    ]);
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

  it("samples the 28th of each month of 2026", () => {
    const samples = dateSamples("MMMM D, YYYY", MONTHS);
    expect(samples).toHaveLength(12);
    expect([samples[0], samples[8]]).toEqual(["January 28, 2026", "September 28, 2026"]);
  });
});

describe("reading dates", () => {
  it.each([
    ["14.03.2026", "DD.MM.YYYY", { year: 2026, month: 3, day: 14 }],
    ["14.03.2026", "MM.DD.YYYY", null],
    ["  03.14.2026 ", "MM.DD.YYYY", { year: 2026, month: 3, day: 14 }],
    ["03-14-2026", "MM.DD.YYYY", null],
    ["3·5·26", "M·D·YY", { year: 2026, month: 3, day: 5 }],
    ["february 29, 2025", "MMMM D, YYYY", null],
    ["february 29, 2024", "MMMM D, YYYY", { year: 2024, month: 2, day: 29 }],
    ["SEPTEMBER 3, 1999", "MMMM D, YYYY", { year: 1999, month: 9, day: 3 }],
    ["Septembre 3, 1999", "MMMM D, YYYY", null],
    ["2030", "YYYY", { year: 2030, month: 1, day: 1 }],
    ["31.04.2026", "DD.MM.YYYY", null],
    ["05.03", "DD.MM", { year: 2031, month: 3, day: 5 }],
    ["(2026)+", "(YYYY)+", { year: 2026, month: 1, day: 1 }],
    ["2026", "(YYYY)+", null],
    ["a.b", "a.b", { year: 2031, month: 1, day: 1 }],
    ["axb", "a.b", null],
  ])("reads %j with %s", (text, layout, date) => {
    expect(parseDate(text, layout, MONTHS, today)).toEqual(date);
  });

  it("reads a hostile layout from a file quickly and literally", () => {
    const layout = `${"(.*)+".repeat(7)}D`;
    const started = performance.now();
    expect(parseDate(`${"x".repeat(5000)}!`, layout, MONTHS, today)).toBeNull();
    expect(parseDate("(.*)+".repeat(7) + "7", layout, MONTHS, today)).toEqual({ year: 2031, month: 1, day: 7 });
    expect(performance.now() - started).toBeLessThan(1000);
  });
});

describe("months", () => {
  it.each([
    [2026, 2, 28],
    [2024, 2, 29],
    [1900, 2, 28],
    [2000, 2, 29],
    [2026, 4, 30],
    [2026, 12, 31],
  ])("%i-%i has %i days", (year, month, days) => {
    expect(daysInMonth(year, month)).toBe(days);
  });

  it("keeps the day inside the month: February from day 31 gives 28, 29 in a leap year", () => {
    expect(keepDayInMonth({ year: 2026, month: 2, day: 31 })).toEqual({ year: 2026, month: 2, day: 28 });
    expect(keepDayInMonth({ year: 2028, month: 2, day: 31 })).toEqual({ year: 2028, month: 2, day: 29 });
    expect(keepDayInMonth({ year: 2028, month: 3, day: 31 }).day).toBe(31);
  });
});
