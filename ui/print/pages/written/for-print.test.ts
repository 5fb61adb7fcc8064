import { describe, expect, it } from "vitest";
import type { Craft } from "../../../base/vocabulary";
import { chartOf } from "../../../instructions/testing/fixtures";
import { writtenPackageReason } from "./export-choice";
import { instructionsForPrint } from "./for-print";

describe("instructionsForPrint", () => {
  it.each([
    ["the section switched off", chartOf("graphghan", "12 21"), false, { state: "off" }],
    ["a chart of empty cells", chartOf("graphghan", "00 00"), true, { state: "unavailable" }],
    ["a craft worked off the chart", chartOf("crossStitch", "12 21"), true, { state: "unavailable" }],
    [
      "a no-stitch hole inside a C2C diagonal",
      chartOf("c2c", "111 101 111", { marks: "000 010 000" }),
      true,
      { state: "refused", refused: "c2cHole" },
    ],
    [
      "shaped rows worked side to side",
      chartOf("graphghan", "011 111", { marks: "100 000", settings: { workDirection: "sideToSide" } }),
      true,
      { state: "refused", refused: "sideToSide" },
    ],
  ] as const)("says why there are no rows for %s", (_name, chart, section, expected) => {
    const written = instructionsForPrint(chart, { section });
    expect(written).toMatchObject({ ...expected, text: "", rows: [] });
  });

  it("gives the formatted text with each row's number starting the line the row points at", () => {
    const written = instructionsForPrint(chartOf("graphghan", "1122 2211 1212"), { section: true });
    expect(written.state).toBe("included");
    expect(written.text).toBe(written.text.trimEnd());
    const lines = written.text.split("\n");
    expect(written.rows.map((r) => r.number)).toEqual([1, 2, 3]);
    for (const row of written.rows) {
      expect(row.verified).toBe(true);
      expect(lines[row.line]).toMatch(new RegExp(`^Row ${row.number}\\b`));
    }
  });

  it("points each row of a piece past the piece's heading and lead, so the heading stays above its first row", () => {
    const written = instructionsForPrint(chartOf("graphghan", "11011 11011 11111", { marks: "00100 00100 00000" }), {
      section: true,
    });
    const lines = written.text.split("\n");
    expect(written.rows.map((r) => r.number)).toEqual([1, 2, 3, 2, 3]);
    const above = (index: number) =>
      lines.slice(index === 0 ? 0 : written.rows[index - 1].line + 1, written.rows[index].line).join("\n");
    expect([above(0), above(1), above(3)]).toEqual([
      expect.stringContaining("A · Main piece"),
      expect.stringContaining("B · Left side"),
      expect.stringContaining("C · Right side"),
    ]);
    for (const row of written.rows) expect(lines[row.line]).toMatch(new RegExp(`^Row ${row.number}\\b`));
  });

  it("leaves out the abbreviations an earlier document printed, each row and heading still on its own line", () => {
    const chart = chartOf("graphghan", "11011 11011 11111", { marks: "00100 00100 00000" });
    const whole = instructionsForPrint(chart, { section: true });
    const block = whole.text.split("\n\n").find((part) => part.startsWith("Abbreviations:"))!;
    const earlier = block
      .split("\n")
      .map((line) => line.trim())
      .join("\n");
    const written = instructionsForPrint(chart, { section: true, abbreviationsPrinted: `Notes\n\n${earlier}` });
    expect(whole.text).toContain(block);
    expect(written.text).not.toContain("Abbreviations:");
    expect(written.text.split("\n").length).toBe(whole.text.split("\n").length - block.split("\n").length - 1);
    const lines = written.text.split("\n");
    for (const row of written.rows) expect(lines[row.line]).toMatch(new RegExp(`^Row ${row.number}\\b`));
    expect(written.pieces!.map((piece) => lines[piece.headingLine])).toEqual(
      whole.pieces!.map((piece) => whole.text.split("\n")[piece.headingLine]),
    );
  });

  it("keeps C2C increase and decrease phases for the section labels", () => {
    const written = instructionsForPrint(chartOf("c2c", "1212 2121 1212"), { section: true });
    expect(written.rows.map((r) => r.phase)).toEqual([
      "first",
      "increase",
      "increase",
      "incDec",
      "decrease",
      "decrease",
    ]);
  });
});

describe("the packages with written rows", () => {
  const knit = (craft: Craft, construction: "flat" | "inTheRound", marks?: string) =>
    chartOf(craft, "12 21", { settings: { knitConstruction: construction }, ...(marks ? { marks } : {}) });
  it.each([
    ["a chart with rows", chartOf("graphghan", "12 21"), null],
    ["a craft worked off the chart", chartOf("diamondPainting", "12 21"), "print.exportChoice.noInstructions"],
    ["an empty chart", chartOf("graphghan", "00 00"), "print.exportChoice.instructionsUnavailable"],
    [
      "C2C with no-stitch marks",
      chartOf("c2c", "111 101 111", { marks: "000 010 000" }),
      "print.exportChoice.missingC2cShapingMethod",
    ],
    [
      "single-crochet C2C tiles",
      chartOf("c2c", "12 21", { settings: { c2cTile: "sc" } }),
      "print.exportChoice.missingC2cRecipe",
    ],
    ["intarsia in the round", knit("knitIntarsia", "inTheRound"), "print.exportChoice.missingIntarsiaMethod"],
    ["flat intarsia", knit("knitIntarsia", "flat"), null],
    [
      "stranded in the round with marks",
      knit("knitStranded", "inTheRound", "10 00"),
      "print.exportChoice.missingRoundShapingMethod",
    ],
    ["stranded in the round without marks", knit("knitStranded", "inTheRound"), null],
  ] as const)("%s", (_, chart, reason) => {
    expect(writtenPackageReason(chart, instructionsForPrint(chart, { section: true }))).toBe(reason);
  });
});
