import { describe, expect, it } from "vitest";
import { generateC2C } from "../c2c/generate";
import { generateRows } from "../crochet/rows";
import { entry, gridOf } from "../testing/fixtures";
import { settingsFor } from "../testing/render";
import { colorLabels } from "./labels";
import { rowLineHelpers, singleRowText } from "./row-line";

const palette = [entry(1, { name: "Navy", abbrev: "A" }), entry(2, { name: "Cream", abbrev: "B" })];
const wide = generateRows(
  gridOf(["1".repeat(24), "1".repeat(12) + "2".repeat(12), "1".repeat(24), "2".repeat(24)].join(" ")),
  palette,
  settingsFor("graphghan"),
);

describe("row lines", () => {
  it.each([
    ["the default prefix", undefined, "Row 4 (WS, left to right): 24 A (24 sc)"],
    ["a prefix without a place for qualifiers", { rowPrefix: "{R}{n}." }, "Row4 (WS, left to right).24 A (24 sc)"],
    ["the braced preset with letters", { preset: "braced", colorLabel: "letter" }, "Row 4 :{A}x24,END"],
    ["arrows and a bare total", { directionStyle: "arrows", totalStyle: "number" }, "Row 4 (WS, →): 24 A (24)"],
    [
      "names after an x",
      { colorLabel: "name", runStyle: "countAfterX", showSide: false },
      "Row 4 (left to right): Navy x24 (24 sc)",
    ],
  ])("prints %s", (_name, format, line) => {
    expect(rowLineHelpers(wide, format).line(wide.rows[3])).toBe(line);
  });

  it("joins runs with the separator and ends with the end marker", () => {
    const helpers = rowLineHelpers(wide, { preset: "braced" });
    expect(helpers.line(wide.rows[2])).toBe("Row 3 :{Cream}x12, {Navy}x12,END");
  });

  it("shows a C2C row's phase, and its diagonal arrow in place of the from-edge words", () => {
    const c2c = generateC2C(gridOf("12 21"), palette, settingsFor("c2c"));
    expect(rowLineHelpers(c2c, undefined).line(c2c.rows[1])).toBe("Row 2 (inc, from the bottom): 2 B (2 tiles)");
    expect(rowLineHelpers(c2c, { directionStyle: "arrows" }).line(c2c.rows[1])).toBe("Row 2 (inc, ↗): 2 B (2 tiles)");
    expect(rowLineHelpers(c2c, undefined).line(c2c.rows[0])).toBe("Row 1: 1 A (1 tile)");
  });

  it("prints one row on its own without a prefix", () => {
    expect(singleRowText(wide, wide.rows[2])).toBe("12 B, 12 A (24 sc)");
  });

  it("escapes labels for Markdown", () => {
    const starry = generateRows(
      gridOf("12"),
      [entry(1, { name: "*Star*", abbrev: "#1" }), entry(2, { name: "a|b" })],
      settingsFor("graphghan", { colorNaming: "names" }),
    );
    const helpers = rowLineHelpers(starry, undefined, { markdown: true });
    expect(helpers.runs(starry.rows[0])).toBe("1 a\\|b, 1 \\*Star\\*");
    expect(rowLineHelpers(starry, { colorLabel: "letter" }, { markdown: true }).runs(starry.rows[0])).toBe(
      "1 A, 1 \\#1",
    );
  });
});

describe("colour labels", () => {
  const yarned = generateRows(
    gridOf("123"),
    [
      entry(1, { name: "Navy", yarn: { brand: "Loop", line: "Soft", colorName: "Navy", colorCode: "#101" } }),
      entry(2, { name: "Cream", yarn: { colorCode: "202" } }),
      entry(3, { name: "navy" }),
    ] as never,
    settingsFor("graphghan"),
  );

  it.each([
    ["code", ["#101", "#202", "navy"]],
    ["nameCode", ["Navy #101", "Cream #202", "navy"]],
    ["full", ["Navy (Loop Soft #101)", "Cream (#202)", "navy"]],
    ["name", ["Navy", "Cream", "navy (2)"]],
  ] as const)("labels by %s, unique ignoring case", (style, labels) => {
    expect([...colorLabels(yarned, style, rowLineHelpers(yarned, undefined).wording).values()]).toEqual(labels);
  });
});
