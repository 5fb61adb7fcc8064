import { describe, expect, it } from "vitest";
import type { LetteringPlaceholder, TextContent } from "../../document";
import type { OutlineFont } from "../../fonts";
import { builtinAlphabet, DEFAULT_ALPHABET_ID } from "../alphabets/builtin";
import type { LetteringFont, TextRaster } from "../raster/types";
import { builtinOutline } from "../testing/pictures";
import { dateSamples } from "./dates";
import { fillPlaceholder, fitPlaceholder, placeholderFrame, readingOf, sizesToTry, type FitBox } from "./fit";
import { cutToLetters } from "./letters";
import { renderWords, wordsSpanAtLeast, type FillChart } from "./render";

const block: LetteringFont = { alphabet: builtinAlphabet(DEFAULT_ALPHABET_ID)! };
const outline: LetteringFont = { outline: {} as OutlineFont };
const chart: FillChart = { cols: 120, rows: 40 };
const MONTHS = [
  "JANUARY",
  "FEBRUARY",
  "MARCH",
  "APRIL",
  "MAY",
  "JUNE",
  "JULY",
  "AUGUST",
  "SEPTEMBER",
  "OCTOBER",
  "NOVEMBER",
  "DECEMBER",
];

const spec: LetteringPlaceholder = {
  label: "Baby's name",
  kind: "words",
  sample: "EMMA",
  overflow: "shrink",
  maxLetters: 10,
};

/** A text layer of these words drawn at its anchor, as placing leaves it. */
function layer(
  words: string,
  settings: Record<string, unknown> = {},
  at = { col: 10, row: 5 },
  on: FillChart = chart,
): TextContent {
  const base: TextContent = {
    font: { id: DEFAULT_ALPHABET_ID, source: "marrowlace" },
    settings: { text: words, sizeRows: 7, key: 1, align: "left", ...settings },
    col: at.col,
    row: at.row,
    render: { dx: 0, dy: 0, stamp: { cols: 0, rows: 0, cells: new Uint16Array(0) } },
    nameFollowsWords: true,
  };
  const drawn = renderWords(base, words, base.settings.sizeRows!, at, block, on)!;
  return { ...base, render: { dx: drawn.dx, dy: drawn.dy, stamp: drawn.stamp } };
}

const width = (words: string, size = 7) =>
  renderWords(layer(words), words, size, { col: 0, row: 0 }, block, chart)!.stamp.cols;

/** A fill-in with its frame reserved for "MAXIMILIANA" cut to its letters. */
function fillIn(
  words: string,
  settings: Record<string, unknown> = {},
  at = { col: 10, row: 5 },
  on = chart,
  with_ = spec,
) {
  const text = layer(words, settings, at, on);
  const frame = placeholderFrame(text, block, [cutToLetters(with_, "MAXIMILIANA")], on);
  return { ...text, placeholder: { ...with_, frame } };
}

describe("reading direction", () => {
  it.each([
    [0, 0, "left", { horizontal: true, forwards: true, align: "low" }],
    [0, 44, "left", { horizontal: true, forwards: true, align: "low" }],
    [0, 46, "left", { horizontal: false, forwards: true, align: "low" }],
    [0, 0, "right", { horizontal: true, forwards: true, align: "high" }],
    [0, 0, "justify", { horizontal: true, forwards: true, align: "low" }],
    [2, 0, "right", { horizontal: true, forwards: false, align: "low" }],
    [2, 0, "left", { horizontal: true, forwards: false, align: "high" }],
    [3, 0, "left", { horizontal: false, forwards: false, align: "high" }],
    [1, 0, "center", { horizontal: false, forwards: true, align: "center" }],
    [0, -100, "left", { horizontal: false, forwards: false, align: "high" }],
  ])("quarter turns %i and %i° aligned %s", (quarterTurns, angle, align, reading) => {
    expect(readingOf({ quarterTurns, angle, align })).toEqual(reading);
  });
});

describe("sizes to try", () => {
  it.each([
    ["a stitch alphabet from 21", 21, block, 1, [21, 14, 7]],
    ["a stitch alphabet below its height", 3, block, 1, [7]],
    ["an outline font to its readable rows", 12, outline, 9, [12, 11, 10, 9]],
    ["an outline font whose readable rows pass the base", 5, outline, 9, [5]],
    ["an outline font from nothing", 0, outline, 0, [1]],
  ])("%s", (_, base, font, minRows, sizes) => {
    expect(sizesToTry(base as number, font as LetteringFont, minRows as number)).toEqual(sizes);
  });

  it("thins more than 48 sizes evenly, largest and smallest kept", () => {
    const sizes = sizesToTry(900, outline, 5);
    expect(sizes).toHaveLength(48);
    expect([sizes[0], sizes[47]]).toEqual([400, 5]);
    expect(new Set(sizes).size).toBe(48);
    expect(sizes.every((s, i) => i === 0 || s < sizes[i - 1])).toBe(true);
  });
});

describe("fitting", () => {
  const box: FitBox = { along: 30, across: 40, reading: readingOf({}), overflow: "shrink" };
  const draw = (words: string, size: number) =>
    renderWords(layer(words), words, size, { col: 0, row: 0 }, block, chart);

  it("needs a size", () => {
    expect(() => fitPlaceholder(box, "EMMA", [], draw)).toThrow(
      new RangeError("fitPlaceholder needs at least one size."),
    );
  });

  it("shrinks to the first size that fits", () => {
    const fit = fitPlaceholder({ ...box, along: width("MAXIMILIANA") }, "MAXIMILIANA", [21, 14, 7], draw);
    expect(fit).toMatchObject({ ok: true, size: 7, shrunk: true });
    expect(fitPlaceholder(box, "EMMA", [7], draw)).toMatchObject({ ok: true, size: 7, shrunk: false });
  });

  it("with stop tries the first size only and answers the letters that fit there", () => {
    const sizes: number[] = [];
    const counting = (words: string, size: number): TextRaster | null => (sizes.push(size), draw(words, size));
    const room = width("MAXIM", 14);
    const fit = fitPlaceholder({ ...box, along: room, overflow: "stop" }, "MAXIMILIANA", [14, 7], counting);
    expect(fit).toEqual({ ok: false, reason: "tooBig", maxLetters: 5 });
    expect(new Set(sizes)).toEqual(new Set([14]));
  });

  it.each([
    ["MAXIMILIAN", 110],
    ["Emma", 110],
    ["14.03.2030", 96],
    ["Lily", 20],
  ])("in an outline font, sizes ruled out undrawn leave the fit of drawing each: %s in %i columns", (words, along) => {
    const archivo: LetteringFont = { outline: builtinOutline("google:archivoblack") };
    const on: FillChart = { cols: 150, rows: 150 };
    const at = { col: 40, row: 10 };
    const text = layer(words);
    const sizes = sizesToTry(60, archivo, 8);
    const drawn: number[] = [];
    const drawAt = (w: string, size: number) => (drawn.push(size), renderWords(text, w, size, at, archivo, on));
    const roomy = { ...box, along, across: on.rows };
    const everySize = fitPlaceholder(roomy, words, sizes, drawAt);
    const everyDrawn = drawn.splice(0);
    const ruledOut = fitPlaceholder(roomy, words, sizes, drawAt, (w, size) =>
      wordsSpanAtLeast(text, w, size, at, archivo, on, "cols"),
    );
    expect(ruledOut).toEqual(everySize);
    expect(drawn.length).toBeLessThan(everyDrawn.length / 2);
  });

  it("answers no letters when even one is too wide", () => {
    expect(fitPlaceholder({ ...box, along: 1 }, "MAX", [7], draw)).toEqual({
      ok: false,
      reason: "tooBig",
      maxLetters: 0,
    });
  });
});

describe("the room a fill-in keeps", () => {
  const extra = width("MAXIMILIAN") - width("EMMA");

  it.each([
    ["left", { before: 0, after: extra }],
    ["right", { before: extra, after: 0 }],
    ["center", { before: Math.floor(extra / 2), after: Math.floor(extra / 2) }],
  ])("%s-aligned words keep the room for ten letters", (align, room) => {
    expect(placeholderFrame(layer("EMMA", { align }, { col: 50, row: 5 }), block, ["MAXIMILIAN"], chart)).toEqual({
      ...room,
      sizeRows: 7,
    });
  });

  it("keeps words at the left end of text turned 180° and right-aligned, the room to their right before them", () => {
    const text = layer("EMMA", { align: "right", quarterTurns: 2 });
    expect(placeholderFrame(text, block, ["MAXIMILIAN"], chart)).toEqual({ before: extra, after: 0, sizeRows: 7 });
    const filled = fillPlaceholder(
      { ...text, placeholder: { ...spec, frame: { before: extra, after: 0, sizeRows: 7 } } },
      "ANNA",
      { font: block, minRows: 1 },
      chart,
    );
    const start = text.col + text.render.dx;
    expect(filled.text!.col + filled.text!.render.dx).toBe(start);
    expect(filled.text!.placeholder!.frame).toEqual({
      before: extra + width("EMMA") - width("ANNA"),
      after: 0,
      sizeRows: 7,
    });
  });

  it("stops the room at the chart's edge", () => {
    const near = layer("EMMA", {}, { col: 110 - width("EMMA"), row: 5 });
    expect(placeholderFrame(near, block, ["MAXIMILIAN"], chart).after).toBe(
      120 - (near.col + near.render.dx + width("EMMA")),
    );
  });

  it("fits a date's room to its longest month", () => {
    const text = layer("MAY 14, 2026");
    const frame = placeholderFrame(text, block, dateSamples("MMMM D, YYYY", MONTHS), chart);
    expect(frame.after).toBe(width("SEPTEMBER 28, 2026") - width("MAY 14, 2026"));
  });
});

describe("filling in", () => {
  const ready = { font: block, minRows: 1 };

  it("refuses a text that is no fill-in", () => {
    expect(() => fillPlaceholder(layer("EMMA"), "ANNA", ready, chart)).toThrow("This text is not a fill-in.");
  });

  it.each([
    ["left", (start: number, _end: number) => start],
    ["right", (_start: number, end: number) => end - width("ANNA")],
    ["center", (start: number, end: number) => start + Math.floor((end - start - width("ANNA")) / 2)],
  ])("places %s-aligned words in the room and keeps what is left", (align, at) => {
    const text = fillIn("EMMA", { align });
    const { before, after } = text.placeholder.frame;
    const start = text.col + text.render.dx - before;
    const end = text.col + text.render.dx + width("EMMA") + after;
    const { fit, text: filled } = fillPlaceholder(text, "ANNA", ready, chart);
    expect(fit).toMatchObject({ ok: true, size: 7, shrunk: false });
    const placed = filled!.col + filled!.render.dx;
    expect(placed).toBe(at(start, end));
    expect(filled!.row + filled!.render.dy).toBe(text.row + text.render.dy);
    const frame = filled!.placeholder!.frame!;
    expect([placed - frame.before, placed + width("ANNA") + frame.after]).toEqual([start, end]);
    expect(filled!.settings).toMatchObject({ text: "ANNA", sizeRows: 7 });
  });

  it("shrinks a long name to the room and centres it across on the designer's words", () => {
    const text = fillIn("EMMA", { sizeRows: 14 }, { col: 2, row: 5 });
    const result = fillPlaceholder(text, "MAXIMILIANA", ready, chart);
    expect(result).toMatchObject({ size: 7, designerSize: 14, fit: { ok: true, shrunk: true } });
    const designer = renderWords(text, "MAXIMILIANA", 14, { col: 2, row: 5 }, block, chart)!;
    const filled = result.text!;
    const top = filled.row + filled.render.dy;
    expect(top).toBe(5 + designer.dy + Math.floor((designer.stamp.rows - filled.render.stamp.rows) / 2));
    expect(filled.placeholder!.frame!.sizeRows).toBe(14);
  });

  it("with stop fails with the letters that fit, without shrinking", () => {
    const text = fillIn("EMMA", { sizeRows: 14 }, { col: 2, row: 5 }, chart, { ...spec, overflow: "stop" });
    const result = fillPlaceholder(text, "MAXIMILIANA", ready, chart);
    expect(result.fit).toEqual({ ok: false, reason: "tooBig", maxLetters: 10 });
    expect(result.text).toBeUndefined();
    expect(result.size).toBe(14);
  });

  it("names the characters the font lacks", () => {
    expect(fillPlaceholder(fillIn("EMMA"), "ANN€", ready, chart).missing).toEqual(["€"]);
  });

  it.each([
    ["columns", "horizontal text", {}],
    ["rows", "vertical text", { quarterTurns: 1 }],
  ])("on a chart staggered by %s moves %s by an even number of cells", (offset, _, settings) => {
    const staggered: FillChart = { cols: 120, rows: 120, offset: offset as "columns" | "rows" };
    const text = fillIn("EMMA", { align: "center", ...settings }, { col: 30, row: 30 }, staggered);
    for (const words of ["ANNA", "ANN", "AN", "A"]) {
      const filled = fillPlaceholder(text, words, ready, staggered).text!;
      expect([(filled.col - text.col) % 2, (filled.row - text.row) % 2]).toEqual([0, 0]);
    }
    // Words that fill the room exactly cannot move by one: they are drawn again at their new anchor.
    const full = fillPlaceholder(text, "MAXIMILIAN", ready, staggered).text!;
    const again = renderWords(text, "MAXIMILIAN", 7, { col: full.col, row: full.row }, block, staggered)!;
    expect(full.render).toEqual({ dx: again.dx, dy: again.dy, stamp: again.stamp });
  });
});
