import { describe, expect, it } from "vitest";
import { datePreview, fieldSamples } from "./dates";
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
    [6, "ABC DEFG", "ABC DEF"],
    [10, "Ann", "Ann"],
  ])("samples words with the limit %s: %s gives %s", (maxLetters, words, sample) => {
    expect(fieldSamples({ kind: "words", maxLetters }, words, t)).toEqual([sample]);
  });
});
