import { describe, expect, it } from "vitest";
import { InstructionVerificationError } from "../errors";
import { entry, gridOf } from "../testing/fixtures";
import { enWording } from "../wording/en-wording";
import { letterLabel } from "../../base/letters";
import { buildColorKey } from "./color-key";
import { colorCounts } from "./counts";
import { buildRuns, rowDirection, rowSide, verifyRuns } from "./runs";

const counts = (pairs: Record<number, number>) => new Map(Object.entries(pairs).map(([k, v]) => [Number(k), v]));

describe("colour key", () => {
  it("dedupes a repeated abbreviation and warns when colours are named by letter", () => {
    const palette = [entry(1, { abbrev: "A", name: "Navy" }), entry(2, { abbrev: "a", name: "Red" })];
    const byLetter = buildColorKey(palette, counts({ 1: 4, 2: 5 }), "letters", enWording());
    expect(byLetter.entries.map((e) => e.label)).toEqual(["A", "a (2)"]);
    expect(byLetter.warnings).toEqual([
      {
        code: "duplicateLabel",
        message: 'Two colors share the label "a"; the second one is shown as "a (2)". Rename one in the palette.',
      },
    ]);
    const byName = buildColorKey(palette, counts({ 1: 4, 2: 5 }), "names", enWording());
    expect([byName.entries.map((e) => e.label), byName.warnings]).toEqual([["Navy", "Red"], []]);
  });

  it("gives unlabelled colours letters that other colours do not hold, in palette order", () => {
    const palette = [
      entry(1, { order: 3 }),
      entry(2, { abbrev: " b ", order: 2 }),
      entry(3, { order: 1 }),
      entry(4, { order: 1 }),
    ];
    const key = buildColorKey(palette, counts({ 1: 1, 2: 1, 3: 1, 4: 1 }), "full", enWording());
    expect(key.entries.map((e) => [e.key, e.label])).toEqual([
      [3, "A"],
      [4, "C"],
      [2, "b"],
      [1, "D"],
    ]);
    const many = Array.from({ length: 27 }, (_, i) => entry(i + 1));
    const labels = buildColorKey(
      many,
      new Map(many.map((e) => [e.key as number, 1])),
      "letters",
      enWording(),
    ).entries.map((e) => e.label);
    expect([labels[0], labels[25], labels[26]]).toEqual(["A", "Z", "AA"]);
  });

  it("lists keys the palette lacks, then blanks, and warns about them", () => {
    const key = buildColorKey(
      [entry(1, { name: "Navy", abbrev: "N" })],
      counts({ 0: 2, 1: 3, 9: 1 }),
      "names",
      enWording(),
    );
    expect(key.entries.map((e) => [e.key, e.label, e.cells, e.missing])).toEqual([
      [1, "Navy", 3, false],
      [9, "#9", 1, true],
      [0, "blank", 2, false],
    ]);
    expect(key.warnings.map((w) => w.code)).toEqual(["unknownKey"]);
    expect(key.labels.get(9)).toBe("#9");
  });

  it("warns that an all-blank chart has no colours", () => {
    const key = buildColorKey([entry(1)], counts({ 0: 6 }), "letters", enWording());
    expect(key.entries.map((e) => e.key)).toEqual([0]);
    expect(key.warnings).toEqual([{ code: "noColors", message: "This chart has no colored cells yet." }]);
  });

  it("describes yarn, else thread", () => {
    const yarn = entry(1, {
      yarn: { brand: "Red Heart", line: "Super Saver", colorCode: "#0312", colorName: "Black" },
    });
    const thread = entry(2, { thread: { brand: "DMC", code: "310", name: "Black" } });
    const [a, b] = buildColorKey([yarn, thread], counts({ 1: 1, 2: 1 }), "letters", enWording()).entries;
    expect([a.detail, a.yarn]).toEqual([
      "Red Heart Super Saver #0312",
      { brand: "Red Heart", line: "Super Saver", colorName: "Black", code: "0312" },
    ]);
    expect([b.detail, b.yarn]).toEqual(["DMC 310", { brand: "DMC", line: "", colorName: "Black", code: "310" }]);
  });

  it("numbers letters like spreadsheet columns", () => {
    expect([0, 25, 26, 27, 51, 52, 701, 702].map(letterLabel)).toEqual(["A", "Z", "AA", "AB", "AZ", "BA", "ZZ", "AAA"]);
    expect(() => letterLabel(-1)).toThrow(new RangeError("letterLabel: bad index -1"));
    expect(() => letterLabel(1.5)).toThrow("letterLabel: bad index 1.5");
  });
});

describe("runs and verification", () => {
  it("counts stitches per cell", () => {
    const runs = buildRuns([4, 4, 4, 4], 4, 3);
    expect(runs).toEqual([{ key: 4, count: 12 }]);
    expect(verifyRuns(1, runs, [4, 4, 4, 4], 4, 3, 12)).toBe(12);
    expect(buildRuns([1, 1, 2, 0, 0, 9], 5, 1)).toEqual([
      { key: 1, count: 2 },
      { key: 2, count: 1 },
      { key: 0, count: 2 },
    ]);
  });

  it.each([
    [[{ key: 1, count: 4 }], 3, 6, "malformedRun", "run 1 has count 4"],
    [[{ key: 1, count: 0 }], 1, 2, "malformedRun", "run 1 has count 0"],
    [
      [
        { key: 1, count: 1 },
        { key: 1, count: 1 },
      ],
      1,
      2,
      "malformedRun",
      "runs 1 and 2 repeat the same color",
    ],
    [[{ key: 1, count: 3 }], 1, 3, "totalMismatch", "runs extend past the end of the row"],
    [[{ key: 2, count: 2 }], 1, 2, "contentMismatch", "cell 1 of the row is 1 but the instructions say 2"],
    [[{ key: 1, count: 1 }], 1, 1, "totalMismatch", "runs stop before the end of the row"],
    [[{ key: 1, count: 2 }], 1, 3, "totalMismatch", "sum of runs 2 ≠ expected 3"],
  ])("refuses %j (cellStitches %i, expected %i) with %s", (runs, cellStitches, expected, failure, detail) => {
    const attempt = () => verifyRuns(7, runs, [1, 1], 2, cellStitches, expected);
    expect(attempt).toThrow(InstructionVerificationError);
    expect(attempt).toThrow(`Row 7 failed verification (${failure}): ${detail}`);
  });

  it.each([
    [1, "alternating", false, "rightToLeft", "RS"],
    [2, "alternating", false, "leftToRight", "WS"],
    [1, "alternating", true, "leftToRight", "RS"],
    [2, "alternating", true, "rightToLeft", "WS"],
    [2, "leftToRight", true, "leftToRight", "RS"],
    [3, "rightToLeft", false, "rightToLeft", "RS"],
  ] as const)("row %i, %s, left-handed %s reads %s on the %s", (row, order, left, direction, side) => {
    expect([rowDirection(row, order, left), rowSide(row, order)]).toEqual([direction, side]);
  });
});

describe("colour counts", () => {
  it("count blanks, leaving out cells marked no stitch", () => {
    const grid = gridOf("100 022");
    expect(colorCounts(grid)).toEqual(counts({ 0: 3, 1: 1, 2: 2 }));
    expect(colorCounts(grid, [0, 1, 1, 0, 0, 0])).toEqual(counts({ 0: 1, 1: 1, 2: 2 }));
    expect(colorCounts(grid, [0, 1, 1, 1, 0, 0]).has(0)).toBe(false);
    expect(() => colorCounts(grid, [1])).toThrow(RangeError);
  });
});
