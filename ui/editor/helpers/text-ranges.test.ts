import { describe, expect, it } from "vitest";
import { lineRange, platformWordSegmenter, wordRange } from "./text-ranges";

describe("lineRange", () => {
  it.each([
    ["one\ntwo", 5, 4, 7],
    ["one\ntwo", 3, 0, 3],
    ["one\ntwo", 4, 4, 7],
    ["\nx", 0, 0, 0],
    ["one\ntwo", 99, 4, 7],
    ["one\ntwo", -3, 0, 3],
  ])("in %j at %i is %i..%i", (text, index, start, end) => {
    expect(lineRange(text, index)).toEqual({ start, end });
  });
});

// Both ways of finding words must agree on the cases that matter.
describe.each([
  ["the platform's word breaker", platformWordSegmenter],
  ["character classes", null],
])("wordRange with %s", (_, segmenter) => {
  it.each([
    ["it's done", 2, 0, 4],
    ["it's done", 0, 0, 4],
    ["a  b", 2, 1, 3],
    ["a  b", 1, 0, 1],
    ["hello", 5, 0, 5],
    ["one two\nthree", 10, 8, 13],
    ["one, two", 3, 0, 3],
    ["", 0, 0, 0],
    ["a\n   \nb", 3, 3, 3],
    ["a\n\nb", 2, 2, 2],
  ])("in %j at %i selects %i..%i", (text, index, start, end) => {
    expect(wordRange(text, index, segmenter)).toEqual({ start, end });
  });
});

describe("wordRange without a word breaker", () => {
  it("selects a run of one repeated mark, and letters outside the basic plane as letters", () => {
    expect(wordRange("a --- b", 3, null)).toEqual({ start: 2, end: 5 });
    expect(wordRange("x 𝒜𝒷c y", 3, null)).toEqual({ start: 2, end: 7 });
  });
});
