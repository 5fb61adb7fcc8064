import { describe, expect, it } from "vitest";
import { builtinAlphabet, defaultTextSpec, offsetGeometry, textLayoutMap, type TextSettings } from "../../lettering";
import { caretCell, caretEnds, indexAtCell, selectionCells, textOutline } from "./caret";

const SAMPLER = builtinAlphabet("vq.sampler-block")!;
const origin = { col: 10, row: 20 };
const mapOf = (fields: Partial<TextSettings>) =>
  textLayoutMap({ alphabet: SAMPLER }, defaultTextSpec({ key: 1, ...fields }), offsetGeometry(1, "none", origin));

describe("caret geometry in chart cells", () => {
  it.each([
    ["upright: a caret standing between H and I, snapped to a column", {}, { col: 16, row: 20, cols: 0, rows: 7 }],
    ["lines running down: a caret lying across", { quarterTurns: 1 }, { col: 10, row: 26, cols: 7, rows: 0 }],
  ])("%s", (_, turn, cell) => {
    expect(caretCell(mapOf({ text: "HI", ...turn }), origin, 1)).toEqual(cell);
  });

  it("gives a turned text's caret a box of at least one cell, and its outline four corners", () => {
    const map = mapOf({ text: "HI", angle: 30 });
    const box = caretCell(map, origin, 1);
    expect(box.cols).toBeGreaterThanOrEqual(1);
    expect(box.rows).toBeGreaterThanOrEqual(1);
    expect(textOutline(map, origin)).toHaveLength(4);
  });

  it("boxes a selection across a line break per line and finds the index back from a cell", () => {
    const map = mapOf({ text: "AB\nC" });
    const [first, second] = selectionCells(map, origin, 1, 4);
    expect(first).toMatchObject({ row: 20, rows: 7 });
    expect(second).toMatchObject({ col: 10, row: 20 + 7 + SAMPLER.leading, rows: 7 });
    expect(indexAtCell(map, origin, 10, 30)).toBe(3);
    const [from, to] = caretEnds(map, origin, 4, 1);
    expect(from).toEqual({ col: 15.5, row: 20 });
    expect(to).toEqual({ col: 10 + SAMPLER.glyphs["C"]!.width, row: 20 + 14 + SAMPLER.leading });
  });
});
