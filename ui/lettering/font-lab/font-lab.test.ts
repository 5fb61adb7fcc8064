import { describe, expect, it } from "vitest";
import type { StitchAlphabet } from "../../fonts";
import { builtinAlphabets } from "../alphabets/builtin";
import {
  FONT_LAB_GROUPS,
  fontCoverage,
  hasUnsavedChanges,
  markFontSaved,
  newFontId,
  openFontLab,
  shownGlyph,
  startFontLab,
  updateFontLab,
  type FontLabChange,
  type FontLabState,
} from "./font-lab";

const font = (glyphs: Record<string, string>, extra: Partial<StitchAlphabet> = {}): StitchAlphabet => {
  const entries = Object.entries(glyphs).map(([c, rows]) => {
    const r = rows.split(" ");
    return [c, { width: r[0]!.length, rows: r }] as const;
  });
  return {
    id: "font.t",
    name: "Test",
    description: "",
    height: entries[0]?.[1].rows.length ?? 3,
    baseline: 2,
    tracking: 1,
    leading: 2,
    spaceWidth: 1,
    glyphs: Object.fromEntries(entries),
    fallback: "",
    ...extra,
  };
};

const run = (state: FontLabState, ...changes: FontLabChange[]) => changes.reduce(updateFontLab, state);
const undoAll = (state: FontLabState) => {
  let s = state;
  let steps = 0;
  while (s.past.length > 0) [s, steps] = [updateFontLab(s, { op: "undo" }), steps + 1];
  return { state: s, steps };
};

describe("starting and saving", () => {
  it("a blank start is 7 rows on baseline 6 and saved; a start from a built-in alphabet copies it unsaved", () => {
    const blank = startFontLab("font.a", "My font");
    expect(blank.font).toMatchObject({ height: 7, baseline: 6, tracking: 1, leading: 2, spaceWidth: 2, glyphs: {} });
    expect(hasUnsavedChanges(blank)).toBe(false);
    const sampler = builtinAlphabets()[0]!;
    const copy = startFontLab("font.b", "Sampler Block copy", sampler);
    expect(copy.font.glyphs).toEqual(sampler.glyphs);
    expect(copy.font).toMatchObject({ id: "font.b", height: sampler.height, baseline: sampler.baseline });
    expect(hasUnsavedChanges(copy)).toBe(true);
    const saved = markFontSaved(copy, "alphabet.x", copy.font);
    expect([hasUnsavedChanges(saved), saved.itemId]).toEqual([false, "alphabet.x"]);
    expect(hasUnsavedChanges(updateFontLab(saved, { op: "paint", col: 0, row: 0 }))).toBe(true);
  });

  it("new font ids are the time and a random number below 10^9 in base 36", () => {
    expect(newFontId(36 ** 3, 0.999_999_999_9)).toBe(`font.1000.${(999_999_999).toString(36)}`);
  });
});

describe("drawing and its history", () => {
  const blank = startFontLab("font.a", "My font");

  it.each<[string, FontLabChange[], number]>([
    [
      "the same square painted twice",
      [
        { op: "paint", col: 1, row: 1 },
        { op: "paint", col: 1, row: 1 },
      ],
      1,
    ],
    [
      "a ten-square stroke",
      [
        { op: "beginStroke" },
        ...Array.from({ length: 10 }, (_, i): FontLabChange => ({ op: "paint", col: i % 5, row: Math.floor(i / 5) })),
        { op: "endStroke" },
      ],
      1,
    ],
    [
      "two strokes",
      [
        { op: "beginStroke" },
        { op: "paint", col: 0, row: 0 },
        { op: "endStroke" },
        { op: "beginStroke" },
        { op: "paint", col: 1, row: 0 },
        { op: "endStroke" },
      ],
      2,
    ],
    [
      "a paint outside the glyph",
      [
        { op: "paint", col: 5, row: 0 },
        { op: "paint", col: 0, row: 7 },
      ],
      0,
    ],
    ["erasing a square never drawn", [{ op: "paint", col: 0, row: 0, pen: "erase" }], 0],
  ])("%s takes %i undo steps", (_, changes, steps) => {
    const done = run(blank, ...changes);
    expect(done.past).toHaveLength(steps);
    expect(undoAll(done).state.font).toBe(blank.font);
  });

  it("paints with the chosen pen into a glyph the width most glyphs have, and redo returns it", () => {
    const start = openFontLab(font({ A: "... ... ...", B: "... ... ...", C: "#### #### ####" }), "i");
    const drawn = run(start, { op: "char", char: "D" }, { op: "pen", pen: "accent" }, { op: "paint", col: 2, row: 1 });
    expect(drawn.font.glyphs.D).toEqual({ width: 3, rows: ["...", "..o", "..."] });
    const back = run(drawn, { op: "undo" });
    expect(back.font.glyphs.D).toBeUndefined();
    expect(run(back, { op: "redo" }).font).toBe(drawn.font);
    // a change after undo empties the redo stack
    expect(run(back, { op: "paint", col: 0, row: 0 }).future).toEqual([]);
  });

  it.each<[string, Record<string, string>, number]>([
    ["no glyphs yet", {}, 5],
    ["most glyphs 3 wide", { A: "... ... ...", B: "... ... ...", C: ".... .... ...." }, 3],
    ["a tie goes to the wider", { A: "... ... ...", C: ".... .... ...." }, 4],
  ])("an undrawn character shows an empty glyph: %s", (_, glyphs, width) => {
    expect(shownGlyph(font(glyphs), "Z").width).toBe(width);
  });
});

describe("letter operations", () => {
  const start = (glyphs: Record<string, string>, extra: Partial<StitchAlphabet> = {}) =>
    openFontLab(font(glyphs, extra), null);

  it.each<[string, FontLabChange, Record<string, string>]>([
    ["width 5 pads on the right", { op: "width", width: 5 }, { A: "#.#.. .#... #.#.." }],
    ["width 2 cuts on the right", { op: "width", width: 2 }, { A: "#. .# #." }],
    [
      "width 99 is held to 40",
      { op: "width", width: 99 },
      { A: ["#.#", ".#.", "#.#"].map((r) => r.padEnd(40, ".")).join(" ") },
    ],
    ["width 0 is held to 1", { op: "width", width: 0 }, { A: "# . #" }],
    ["clear removes the glyph", { op: "clearLetter" }, {}],
  ])("%s", (_, change, glyphs) => {
    expect(run(start({ A: "#.# .#. #.#" }), change).font.glyphs).toEqual(font(glyphs).glyphs);
  });

  it("trims both empty edges, leaves an empty glyph alone, and gives an undrawn letter a glyph by its width", () => {
    expect(run(start({ A: "..#.. .##.. ....." }), { op: "trim" }).font.glyphs.A).toEqual({
      width: 2,
      rows: [".#", "##", ".."],
    });
    const empty = start({ A: "... ... ..." });
    expect(run(empty, { op: "trim" })).toBe(empty);
    expect(run(start({}, { height: 3 }), { op: "char", char: "Q" }, { op: "width", width: 2 }).font.glyphs.Q).toEqual({
      width: 2,
      rows: ["..", "..", ".."],
    });
  });

  it("clearing the fallback character clears the fallback", () => {
    const cleared = run(start({ A: "# # #", B: "# # #" }, { fallback: "A" }), { op: "clearLetter" });
    expect([Object.keys(cleared.font.glyphs), cleared.font.fallback]).toEqual([["B"], ""]);
  });

  it("lowercase from the capitals copies B to b and keeps a drawn a", () => {
    const done = run(start({ A: "### ### ###", B: "##. ##. ##.", a: ".#. .#. .#." }), { op: "lowercase" });
    expect(done.font.glyphs.a!.rows).toEqual([".#.", ".#.", ".#."]);
    expect(done.font.glyphs.b).toEqual(done.font.glyphs.B);
    expect(Object.keys(done.font.glyphs).sort()).toEqual(["A", "B", "a", "b"]);
    expect(done.past).toHaveLength(1);
  });

  it("a name is cut to 60 characters", () => {
    expect(run(start({}), { op: "rename", name: "x".repeat(70) }).font.name).toHaveLength(60);
  });
});

describe("whole-font settings", () => {
  const nine = openFontLab(
    font({ A: ["#..", ".#.", ...Array<string>(6).fill("..."), "###"].join(" ") }, { baseline: 8 }),
    null,
  );

  it("height 9 to 7 drops the top two rows and lowers baseline 8 to 6", () => {
    const done = run(nine, { op: "settings", settings: { height: 7 } });
    expect(done.font).toMatchObject({ height: 7, baseline: 6 });
    expect(done.font.glyphs.A!.rows).toEqual([...Array<string>(6).fill("..."), "###"]);
  });

  it.each<[string, Parameters<typeof run>[1], Partial<StitchAlphabet>]>([
    ["a taller font is padded at the top", { op: "settings", settings: { height: 11 } }, { height: 11, baseline: 10 }],
    ["height below 3 is held to 3", { op: "settings", settings: { height: 1 } }, { height: 3, baseline: 2 }],
    ["height above 40 is held to 40", { op: "settings", settings: { height: 41 } }, { height: 40, baseline: 39 }],
    [
      "a baseline past the bottom is held to the last row",
      { op: "settings", settings: { baseline: 12 } },
      { baseline: 8 },
    ],
    [
      "spacing is held to its ranges",
      { op: "settings", settings: { tracking: -3, leading: 50, spaceWidth: 0 } },
      { tracking: 0, leading: 40, spaceWidth: 1 },
    ],
  ])("%s", (_, change, expected) => {
    const done = run(nine, change);
    expect(done.font).toMatchObject(expected);
    for (const g of Object.values(done.font.glyphs)) expect(g.rows).toHaveLength(done.font.height);
  });

  it("same width on centres widths 3 and 6 with the smaller half left; off trims every glyph", () => {
    const mixed = openFontLab(font({ I: "### .#. ###", M: "#....# ##..## #.##.#" }), null);
    const on = run(mixed, { op: "sameWidth", on: true });
    expect(on.font.glyphs.I!.rows).toEqual([".###..", "..#...", ".###.."]);
    expect(on.font.glyphs.M).toEqual(mixed.font.glyphs.M);
    expect([mixed.sameWidth, on.sameWidth]).toEqual([false, true]);
    const off = run(on, { op: "sameWidth", on: false });
    expect(off.font.glyphs).toEqual(mixed.font.glyphs);
    expect(off.sameWidth).toBe(false);
    expect(openFontLab(font({ I: "### ### ###" }), null).sameWidth).toBe(false);
  });

  it("keeps the same-width switch as it was left: two letters drawn as wide stay unticked, and it can be turned off", () => {
    const two = openFontLab(font({ I: "#.# #.# #.#", M: "### ### ###" }), null);
    // opened with all letters one width, the switch reads the glyphs
    expect(two.sameWidth).toBe(true);
    const off = run(two, { op: "sameWidth", on: false });
    expect(off.sameWidth).toBe(false);
    const drawn = openFontLab(font({ I: "#.# #.# #.#", M: "## ## ##" }), null);
    expect(drawn.sameWidth).toBe(false);
    const widened = run(run(drawn, { op: "char", char: "M" }), { op: "width", width: 3 });
    expect(widened.font.glyphs.I!.width).toBe(widened.font.glyphs.M!.width);
    expect(widened.sameWidth).toBe(false);
  });
});

describe("groups and coverage", () => {
  it("choosing a group moves to its first character; coverage counts each group", () => {
    expect(run(startFontLab("f", "F"), { op: "group", group: "digits" })).toMatchObject({ group: "digits", char: "0" });
    const cov = fontCoverage(font({ A: "#", b: "#", "7": "#", "?": "#", "~": "#" }, { height: 1 }));
    expect(cov.groups).toEqual({
      uppercase: { drawn: 1, total: 26 },
      lowercase: { drawn: 1, total: 26 },
      digits: { drawn: 1, total: 10 },
      punctuation: { drawn: 1, total: FONT_LAB_GROUPS.punctuation.length },
    });
    expect([cov.drawn, cov.total]).toEqual([4, 62 + FONT_LAB_GROUPS.punctuation.length]);
  });
});
