import { describe, expect, it } from "vitest";
import { builtinAlphabet, defaultTextSpec } from "../../lettering";
import { stampText } from "./lettering";

const tiny = builtinAlphabet("vq.tiny-sans")!;

describe("stampText", () => {
  it("places a stitch alphabet's cells from the origin, its size from the alphabet and scale when none is given", () => {
    const stamped = stampText(
      defaultTextSpec({ text: "I", key: 4, sizeRows: 0, scale: 2 }),
      { alphabet: tiny },
      { col: 3, row: 5 },
    );
    expect([stamped?.col, stamped?.row, stamped?.stamp.cols, stamped?.stamp.rows]).toEqual([3, 5, 6, 10]);
    expect(stamped?.stamp.cells[0]).toBe(4);
  });

  it.each([
    ["no font", {}, "I", 4],
    ["blank words", { alphabet: tiny }, " \n ", 4],
    ["colour 0", { alphabet: tiny }, "I", 0],
  ])("gives none for %s", (_, source, text, key) => {
    expect(stampText(defaultTextSpec({ text, key }), source)).toBeUndefined();
  });
});
