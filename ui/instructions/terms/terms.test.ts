import { describe, expect, it } from "vitest";
import { joinWithAnd, listRows, ordinalSuffix } from "./english";
import { buildAbbreviationGlossary, termsAbbreviations } from "./glossary";
import { selectTerms, UK_TERMS, US_TERMS } from "./stitch-terms";
import { translateTerms } from "./translate-terms";

describe("stitch terms", () => {
  it("picks UK only for UK", () => {
    expect([selectTerms("UK"), selectTerms("US"), selectTerms("AU"), selectTerms(undefined)]).toEqual([
      UK_TERMS,
      US_TERMS,
      US_TERMS,
      US_TERMS,
    ]);
  });

  it.each([
    ["2 sc in next sc, Sc2tog", "US", "UK", "2 dc in next dc, Dc2tog"],
    ["dc in each dc across", "US", "UK", "tr in each tr across"],
    ["Single Crochet, then DC and HDC", "US", "UK", "Double crochet, then TR and HTR"],
    ["yo and draw up a loop; sk 2 (not scale or disc)", "US", "UK", "yrh and draw up a loop; sk 2 (not scale or disc)"],
    ["Yarn  over twice, double\ncrochet", "US", "UK", "Yarn round hook twice, treble crochet"],
    ["2 dc, trtr, htr", "UK", "US", "2 sc, dtr, hdc"],
    ["sc stays sc", "US", "US", "sc stays sc"],
  ])("%j from %s to %s", (text, from, to, expected) => {
    expect(translateTerms(text, from as "US" | "UK", to as "US" | "UK")).toBe(expected);
  });
});

describe("English number and list rules", () => {
  it("writes ordinals", () => {
    expect([1, 2, 3, 4, 11, 12, 13, 21, 22, 23, 101, 111, 112].map(ordinalSuffix)).toEqual([
      "1st",
      "2nd",
      "3rd",
      "4th",
      "11th",
      "12th",
      "13th",
      "21st",
      "22nd",
      "23rd",
      "101st",
      "111th",
      "112th",
    ]);
  });

  it("joins without a serial comma and shows ten rows at most", () => {
    expect([[], ["a"], ["a", "b"], ["a", "b", "c"]].map(joinWithAnd)).toEqual(["", "a", "a and b", "a, b and c"]);
    expect(listRows([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])).toBe("1, 2, 3, 4, 5, 6, 7, 8, 9, 10 … (+2 more)");
    expect(listRows([4, 9])).toBe("4, 9");
  });
});

describe("abbreviation glossary", () => {
  const entries = [
    ...termsAbbreviations(US_TERMS),
    { abbr: "blk", meaning: "block", afterDigit: true },
    { abbr: "sp", meaning: "space", afterDigit: true },
    { abbr: "st", meaning: "stitch" },
    { abbr: "sts", meaning: "stitches" },
    { abbr: "inc/dec", meaning: "increase at the start, decrease at the end" },
  ];
  const found = (text: string) => buildAbbreviationGlossary(text, entries, "en-US").map((entry) => entry.abbr);

  it.each([
    ["5blk, 2sp, 5sc", ["blk", "sp"]],
    ["12 sts in all", ["sts"]],
    ["Row 2 (inc/dec): K5 A, P3 B", ["inc/dec", "K", "P"]],
    ["2 sl  st then sc's and sc_x and xsc", ["sl st"]],
    ["ch 3, dc in 4th ch, yo", ["ch", "dc", "yo"]],
  ])("%j lists %j", (text, expected) => {
    expect(found(text)).toEqual(expected);
  });

  it("never lists a stitch whose abbreviation is its name", () => {
    expect(termsAbbreviations(US_TERMS).map((entry) => entry.abbr)).toEqual([
      "ch",
      "sl st",
      "sc",
      "hdc",
      "dc",
      "tr",
      "dtr",
      "Tss",
      "K",
      "P",
      "yo",
    ]);
  });
});
