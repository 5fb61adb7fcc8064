import { describe, expect, it } from "vitest";
import { countLetters, cutToLetters } from "./letters";

describe("letters", () => {
  it.each([
    ["", 0],
    ["ABC DEFG", 7],
    [" A\tB\nC ", 3],
    ["A😀B", 3],
  ])("%j has %i letters", (text, n) => {
    expect(countLetters(text)).toBe(n);
  });

  it.each([
    [6, "ABC DEFG", "ABC DEF"],
    [3, "ABC DEFG", "ABC "],
    [10, "MAXIMILIANA", "MAXIMILIAN"],
    [10, "ANNA MARIA LOUISA", "ANNA MARIA L"],
    [2, "A😀BC", "A😀"],
    [1, "  A B", "  A "],
    [undefined, "ABC DEFG", "ABC DEFG"],
  ])("cut to %s letters, %j gives %j", (maxLetters, text, cut) => {
    expect(cutToLetters({ maxLetters }, text)).toBe(cut);
  });
});
