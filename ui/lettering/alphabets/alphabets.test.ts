import { describe, expect, it } from "vitest";
import { validateStitchAlphabet } from "../../fonts";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import { picture } from "../testing/pictures";
import { builtinAlphabet, builtinAlphabets, DEFAULT_ALPHABET_ID } from "./builtin";

const CHART = { cols: 200, rows: 100, anchor: { col: 10, row: 10 }, selection: null };
const draw = (text: string, fields = {}) => rasterizeObject(defaultTextSpec({ text, key: 1, ...fields }), CHART);

describe("the built-in stitch alphabets", () => {
  it("are valid records, Sampler Block first and the default, with the tabled glyph counts", () => {
    const [sampler, tiny] = builtinAlphabets();
    expect([sampler!.id, tiny!.id, DEFAULT_ALPHABET_ID]).toEqual([
      "vq.sampler-block",
      "vq.tiny-sans",
      "vq.sampler-block",
    ]);
    expect([Object.keys(sampler!.glyphs).length, Object.keys(tiny!.glyphs).length]).toEqual([56, 49]);
    for (const alphabet of builtinAlphabets()) expect(validateStitchAlphabet(alphabet)).toEqual([]);
    expect(builtinAlphabet("vq.none")).toBeUndefined();
    expect(sampler!.glyphs.I!.width).toBe(3);
    expect([tiny!.glyphs.M!.width, tiny!.glyphs.W!.width, tiny!.glyphs.N!.width]).toEqual([4, 4, 4]);
  });

  it("stitch Hello in Sampler Block as capitals, 29 × 6 with the empty seventh row trimmed", () => {
    const draft = draw("Hello");
    expect(draft.missing).toEqual([]);
    expect(picture(draft.stamp)).toEqual([
      "#...#.#####.#.....#......###.",
      "#...#.#.....#.....#.....#...#",
      "#####.####..#.....#.....#...#",
      "#...#.#.....#.....#.....#...#",
      "#...#.#.....#.....#.....#...#",
      "#...#.#####.#####.#####..###.",
    ]);
    expect([draft.col, draft.row, draft.exact, draft.threshold]).toEqual([10, 10, true, null]);
  });

  it("draw Tiny Sans at 10 rows in 2 × 2 blocks with one square between letters", () => {
    const draft = draw("LT", { alphabetId: "vq.tiny-sans", sizeRows: 10 });
    expect(picture(draft.stamp)).toEqual([
      "##.....######",
      "##.....######",
      "##.......##..",
      "##.......##..",
      "##.......##..",
      "##.......##..",
      "##.......##..",
      "##.......##..",
      "######...##..",
      "######...##..",
    ]);
  });

  it.each([
    ["Sampler Block", DEFAULT_ALPHABET_ID, "~", ["~"]],
    ["Tiny Sans", "vq.tiny-sans", ";=#@<>%", [";", "=", "#", "@", "<", ">", "%"]],
  ])("in %s draw the question mark for characters they lack and report them once", (_, alphabetId, text, missing) => {
    const alphabet = builtinAlphabet(alphabetId)!;
    const lacking = rasterizeObject(defaultTextSpec({ alphabetId, text: text + text, key: 1 }), CHART);
    const questions = rasterizeObject(
      defaultTextSpec({ alphabetId, text: "?".repeat(2 * text.length), key: 1 }),
      CHART,
    );
    expect(lacking.missing).toEqual(missing);
    expect(picture(lacking.stamp)).toEqual(picture(questions.stamp));
    expect(alphabet.fallback).toBe("?");
  });
});
