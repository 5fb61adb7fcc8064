import { describe, expect, it } from "vitest";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import { builtinOutline, picture } from "../testing/pictures";
import { offsetGeometry } from "./geometry";
import { cutText, normalizeTurn, textLinePitch, textSpanAtLeast, textToCells } from "./text";
import type { RasterContext, TextSpec } from "./types";

const CHART: RasterContext = { cols: 60, rows: 40, anchor: { col: 2, row: 2 }, selection: null };
const draw = (fields: Partial<TextSpec>, ctx: Partial<RasterContext> = {}) =>
  rasterizeObject(defaultTextSpec({ key: 1, ...fields }), { ...CHART, ...ctx });

describe("rasterizing a text object", () => {
  it.each([
    ["spaces and line breaks", { text: "  \n \n" }, undefined],
    ["no colour", { text: "HI", key: 0 }, "objects.needColor"],
    ["an unknown font", { text: "HI", alphabetId: "user:none" }, "objects.text.noAlphabet"],
  ])("gives an empty stamp at the anchor for %s", (_, fields, warning) => {
    const draft = draw(fields);
    expect([draft.stamp.cols, draft.stamp.rows, draft.col, draft.row, draft.warning?.key]).toEqual([
      0,
      0,
      2,
      2,
      warning,
    ]);
  });

  it("keeps a stamp bigger than the chart or hanging off it, with the warning", () => {
    const big = draw({ text: "HELLO WORLD" }, { cols: 40 });
    expect(big.warning).toEqual({ key: "objects.text.tooBig", vars: { cols: 63, rows: 6 } });
    expect(big.stamp.cols).toBe(63);
    const off = draw({ text: "HI" }, { anchor: { col: 55, row: 2 } });
    expect([off.warning?.key, off.stamp.cols]).toEqual(["objects.text.partOff", 9]);
    expect(draw({ text: "HI" }).warning).toBeUndefined();
  });

  it("draws accent, outline and box colours around the letters", () => {
    const outlined = draw({
      text: "I",
      sizeRows: 5,
      alphabetId: "vq.tiny-sans",
      outlineKey: 7,
      boxKey: 9,
      boxPadding: 1,
    });
    expect(picture(outlined.stamp)).toEqual([
      "hhhhhhh",
      "hfffffh",
      "hf###fh",
      "hff#ffh",
      "hhf#fhh",
      "hff#ffh",
      "hf###fh",
      "hfffffh",
      "hhhhhhh",
    ]);
    expect([outlined.col, outlined.row]).toEqual([0, 0]);
  });

  it("cuts words to 400 code units, never between the halves of a surrogate pair", () => {
    expect(cutText("A".repeat(450))).toHaveLength(400);
    expect(cutText("A".repeat(399) + "😀B")).toBe("A".repeat(399));
    expect(cutText("A".repeat(398) + "😀B")).toBe("A".repeat(398) + "😀");
    expect(draw({ text: "I".repeat(500), alphabetId: "vq.tiny-sans" }, { cols: 5000 }).stamp.cols).toBe(400 * 4 - 1);
  });

  it("never gives a negative size with letter spacing −2, and widens each letter one cell with fake bold", () => {
    const tight = draw({ text: "II", alphabetId: "vq.tiny-sans", sizeRows: 5, letterSpacing: -2 });
    expect(picture(tight.stamp)[0]).toBe("#####");
    const dots = draw({ text: "..", alphabetId: "vq.tiny-sans", letterSpacing: -2 });
    expect([dots.stamp.cols, dots.stamp.rows]).toEqual([1, 1]);
    const bold = draw({ text: "I", alphabetId: "vq.tiny-sans", bold: true });
    expect(picture(bold.stamp)).toEqual(["####", ".##.", ".##.", ".##.", "####"]);
  });

  it("justifies every line but the last over its word gaps", () => {
    const draft = draw({ text: "I I I\nIIIIIII\nI I", alphabetId: "vq.tiny-sans", align: "justify" });
    const rows = picture(draft.stamp);
    expect(rows[0]).toBe("###.........###.........###");
    expect(rows[6]).toBe("###.###.###.###.###.###.###");
    expect(rows[12]).toBe("###....###".padEnd(27, "."));
  });

  it("turns by quarter turns, swapping width and height, and takes an angle of 90 as one quarter turn", () => {
    const upright = draw({ text: "HI", alphabetId: "vq.tiny-sans" }).stamp;
    for (const fields of [{ quarterTurns: 1 }, { quarterTurns: 3 }, { angle: 90 }]) {
      const turned = draw({ text: "HI", alphabetId: "vq.tiny-sans", ...fields }).stamp;
      expect([turned.cols, turned.rows]).toEqual([upright.rows, upright.cols]);
    }
    expect(draw({ text: "HI", angle: 90 }).stamp).toEqual(draw({ text: "HI", quarterTurns: 1 }).stamp);
    expect(normalizeTurn(3, 100)).toEqual({ quarterTurns: 0, degrees: 10 });
    expect(normalizeTurn(1, -90)).toEqual({ quarterTurns: 0, degrees: 0 });
  });

  it("gives the line pitch of both kinds of font", () => {
    const tiny = { alphabet: { height: 5, leading: 1 } } as never;
    expect(textLinePitch(tiny, { sizeRows: 10, lineSpacing: 2 })).toBe(13);
    const archivo = builtinOutline("google:archivoblack");
    expect(textLinePitch({ outline: archivo }, { sizeRows: 12, lineSpacing: -2 })).toBeGreaterThan(10);
  });
});

describe("the span of words told without drawing them", () => {
  const archivo = { outline: builtinOutline("google:archivoblack") };
  const fredoka = { outline: builtinOutline("google:fredoka") };
  const tiny5 = { outline: builtinOutline("google:tiny5") };
  // [font, words, settings, cell aspect, stagger, axis]
  it.each([
    [archivo, "MAXIMILIAN", { sizeRows: 60 }, 1, "none", "cols"],
    [archivo, "14.03.2030", { sizeRows: 22 }, 1, "none", "cols"],
    [archivo, "Emma", { sizeRows: 9, edges: 0 }, 0.8, "rows", "cols"],
    [archivo, "Emma", { sizeRows: 30, bold: true, outlineKey: 2 }, 1.25, "columns", "cols"],
    [fredoka, "ivy", { sizeRows: 12, edges: 1 }, 1, "none", "cols"],
    [fredoka, "Noah", { sizeRows: 18, quarterTurns: 2 }, 1, "rows", "cols"],
    [fredoka, "Noah", { sizeRows: 18, angle: 20 }, 1, "none", "cols"],
    [archivo, "Noah", { sizeRows: 26, quarterTurns: 1 }, 0.8, "none", "rows"],
    [fredoka, "Lily", { sizeRows: 14, quarterTurns: 3 }, 1, "none", "rows"],
    [tiny5, "ZOE", { sizeRows: 10 }, 1, "none", "cols"],
  ] as const)("%#: at most the columns or rows the drawing spans", (font, text, settings, aspect, offset, axis) => {
    const full = { ...defaultTextSpec({ key: 1 }), text, ...settings };
    const g = offsetGeometry(aspect, offset, { col: 3, row: 1 });
    const least = textSpanAtLeast(font, full, g, axis);
    const drawn = textToCells(font, full, g).stamp[axis];
    expect(least).not.toBeNull();
    expect(least).toBeLessThanOrEqual(drawn);
    // near enough to rule out sizes without drawing them
    expect(least).toBeGreaterThan(drawn * 0.6);
  });

  it("cannot tell for stitch alphabets, effects, turned pixel fonts or staggered cells down the rows", () => {
    const g = offsetGeometry(1, "none", { col: 0, row: 0 });
    const spec = { ...defaultTextSpec({ key: 1 }), text: "AB", sizeRows: 10 };
    const shadow = { shadow: { enabled: true } } as never;
    expect(textSpanAtLeast({ alphabet: { height: 5, leading: 1 } } as never, spec, g, "cols")).toBeNull();
    expect(textSpanAtLeast(archivo, { ...spec, effects: shadow }, g, "cols")).toBeNull();
    expect(textSpanAtLeast(tiny5, { ...spec, angle: 30 }, g, "cols")).toBeNull();
    expect(textSpanAtLeast(archivo, spec, offsetGeometry(1, "rows", { col: 0, row: 0 }), "rows")).toBeNull();
  });
});
