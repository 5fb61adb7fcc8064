import { describe, expect, it } from "vitest";
import type { ListenCommand } from "../base/services/types";
import { buildListenGrammar, matchListenPhrases, type WordRecord } from "./phrases";

const COMMANDS: ListenCommand[] = [
  { id: "next", phrases: ["next", "next row", "next color"] },
  { id: "back", phrases: ["back", "go back"] },
  { id: "repeat", phrases: ["repeat", "again", "say again"] },
  { id: "resume", phrases: ["go on", "carry on", "resume"] },
];

const words = (...confs: number[]): WordRecord[] => confs.map((conf, i) => ({ word: `w${i}`, conf }));

describe("buildListenGrammar", () => {
  it("sends every phrase once in its normal form, in command order, and the unknown word last", () => {
    const grammar = buildListenGrammar([
      { id: "next", phrases: ["  Next   Row ", "next", "  "] },
      { id: "back", phrases: ["next row", "GO\tback"] },
    ]);
    expect(grammar).toEqual(["next row", "next", "go back", "[unk]"]);
    expect(buildListenGrammar([])).toEqual(["[unk]"]);
  });
});

describe("matchListenPhrases", () => {
  it.each([
    ["one phrase alone and sure", "go back", words(0.95, 0.92), { id: "back", phrase: "go back", confidence: "high" }],
    ["one unsure word makes it low", "go back", words(0.95, 0.5), { id: "back", phrase: "go back", confidence: "low" }],
    [
      "the same command twice is at most medium",
      "next row next row",
      words(1, 1, 1, 1),
      { id: "next", phrase: "next row", confidence: "medium" },
    ],
    [
      "an unknown word skipped is at most medium",
      "[unk] next",
      words(0.99, 0.99),
      { id: "next", phrase: "next", confidence: "medium" },
    ],
    [
      "the longest phrase wins",
      "Say  AGAIN",
      words(0.9, 0.9),
      { id: "repeat", phrase: "say again", confidence: "high" },
    ],
    [
      "three records for two tokens: the smallest for both",
      "go back",
      words(0.95, 0.7, 0.99),
      { id: "back", phrase: "go back", confidence: "medium" },
    ],
    ["no records count as sure", "next", [], { id: "next", phrase: "next", confidence: "high" }],
    ["confidences above 1 are capped", "go on", words(3), { id: "resume", phrase: "go on", confidence: "high" }],
  ])("%s", (_, text, records, heard) => {
    expect(matchListenPhrases(text, records, COMMANDS)).toEqual({ type: "heard", ...heard });
  });

  it("takes each token's own confidence when records and tokens pair up", () => {
    // The low word is outside the phrase, so the phrase keeps its own high confidence (medium: skipped).
    expect(matchListenPhrases("hello next", words(0.1, 0.95), COMMANDS)).toMatchObject({ confidence: "medium" });
    // Unpaired, every token takes the smallest: low.
    expect(matchListenPhrases("hello next", words(0.1, 0.95, 0.9), COMMANDS)).toMatchObject({ confidence: "low" });
  });

  it.each([
    ["two commands", "next back"],
    ["no phrase", "hello"],
    ["only unknown words", "[unk] [unk]"],
  ])("%s is missed", (_, text) => {
    expect(matchListenPhrases(text, words(0.99, 0.99), COMMANDS)).toEqual({ type: "missed" });
  });

  it("gives nothing for text without words", () => {
    expect(matchListenPhrases("", [], COMMANDS)).toBeNull();
    expect(matchListenPhrases(" \t ", words(0.9), COMMANDS)).toBeNull();
  });
});
