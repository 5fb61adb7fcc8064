import { describe, expect, it } from "vitest";
import { builtinAlphabet } from "../alphabets/builtin";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import { offsetGeometry, SQUARE_GEOMETRY } from "../raster/geometry";
import type { LetteringFont, TextSettings } from "../raster/types";
import { builtinOutline } from "../testing/pictures";
import { textLayoutMap } from "./layout-map";
import { caretAlong, caretSegment, indexAtPoint, indexOnLine, selectionRects } from "./queries";

const SAMPLER = builtinAlphabet("vq.sampler-block")!;
const settings = (fields: Partial<TextSettings>): TextSettings => defaultTextSpec({ key: 1, ...fields });
const mapOf = (fields: Partial<TextSettings>, font: LetteringFont = { alphabet: SAMPLER }) =>
  textLayoutMap(font, settings(fields), SQUARE_GEOMETRY);

describe("carets of a stitch alphabet", () => {
  it.each([
    ["between letters, half a cell into the tracking gap", "HI", 1, 5.5],
    ["at the start", "HI", 0, 0],
    ["after the last letter, at its edge", "HI", 2, 5 + 1 + SAMPLER.glyphs["I"]!.width],
  ])("puts the caret %s", (_, text, index, along) => {
    expect(caretAlong(mapOf({ text }), index)).toBe(along);
  });

  it("gives a character the font lacks no room: the carets on both sides of it coincide", () => {
    const bare = { ...SAMPLER, fallback: "" };
    const map = mapOf({ text: "H\u20acI" }, { alphabet: bare });
    expect(map.lines[0]!.along).toEqual([0, 5.5, 5.5, 5 + 1 + SAMPLER.glyphs["I"]!.width]);
  });

  it("draws a selection across a line break as one rectangle per line, the first half a cell past its end", () => {
    const map = mapOf({ text: "AB\nC" });
    const [first, second] = selectionRects(map, 1, 4);
    const end = caretAlong(map, 2);
    expect(first).toEqual({ col: 5.5, row: 0, cols: end + 0.5 - 5.5, rows: 7 });
    expect(second).toMatchObject({ col: 0, row: 7 + SAMPLER.leading, rows: 7 });
    expect(selectionRects(map, 4, 1)).toEqual([first, second]);
  });

  it("maps carets of quarter-turned text onto the turned cells: lines run down the chart", () => {
    const map = mapOf({ text: "HI", quarterTurns: 1 });
    expect(caretSegment(map, 1)).toEqual([
      { x: 7, y: 5.5 },
      { x: 0, y: 5.5 },
    ]);
  });

  it("moves up and down to the caret nearest a position along the neighbouring line", () => {
    const map = mapOf({ text: "HIHI\nH" });
    expect(indexOnLine(map, 3, 1, caretAlong(map, 3))).toBe(6);
    expect(indexOnLine(map, 6, -1, caretAlong(map, 6))).toBe(1);
    expect([indexOnLine(map, 6, 1, 0), indexOnLine(map, 1, -1, 0)]).toEqual([6, 0]);
  });
});

describe("carets of turned text", () => {
  it("puts the caret beside a letter clicked on text turned 30°", () => {
    const spec = defaultTextSpec({ key: 1, text: "H    I", angle: 30 });
    const draft = rasterizeObject(spec, { cols: 80, rows: 80, anchor: { col: 0, row: 0 }, selection: null });
    const map = textLayoutMap({ alphabet: SAMPLER }, settings({ text: spec.text, angle: 30 }), SQUARE_GEOMETRY);
    const filled: { col: number; row: number }[] = [];
    for (let r = 0; r < draft.stamp.rows; r++)
      for (let c = 0; c < draft.stamp.cols; c++)
        if (draft.stamp.cells[r * draft.stamp.cols + c]) filled.push({ col: draft.col + c, row: draft.row + r });
    const rightmost = filled.reduce((a, b) => (b.col > a.col ? b : a));
    const leftmost = filled.reduce((a, b) => (b.col < a.col ? b : a));
    expect([5, 6]).toContain(indexAtPoint(map, rightmost.col + 0.5, rightmost.row + 0.5));
    expect([0, 1]).toContain(indexAtPoint(map, leftmost.col + 0.5, leftmost.row + 0.5));
  });

  it("finds the caret of an outline font on wide cells, in columns", () => {
    const font = { outline: builtinOutline("google:archivoblack") };
    const map = textLayoutMap(
      font,
      settings({ text: "II", sizeRows: 10 }),
      offsetGeometry(2, "none", { col: 0, row: 0 }),
    );
    const [top, bottom] = caretSegment(map, 2);
    expect(top.x).toBe(bottom.x);
    expect(bottom.y - top.y).toBeGreaterThanOrEqual(10);
    expect(indexAtPoint(map, top.x + 0.1, 5)).toBe(2);
  });
});
