import { describe, expect, it } from "vitest";
import type { Pattern } from "../../../document";
import { ringChart } from "../../testing/pattern-document";
import { translatePrintEnglish } from "../../wording/default-wording";
import { buildPrintWording } from "../../wording/wording";
import { makingEssentialsLines } from "./essentials";

const linesOf = (pattern: Pattern, printedNotes?: string) =>
  makingEssentialsLines({ pattern, wording: buildPrintWording(translatePrintEnglish, "en-US", pattern) }, printedNotes);

describe("making-essentials lines", () => {
  const cross = ringChart(140, 70, 3, "crossStitch");
  it.each([
    ["14-count inches", { ...cross, fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } }, "at least 16 × 11 in"],
    [
      "14-count centimetres, the sides rounded up",
      { ...cross, units: "metric" as const, fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } },
      "at least 40.7 × 28 cm",
    ],
  ])("gives cross stitch its fabric setup and cut with a 3 in allowance: %s", (_, pattern, cut) => {
    const lines = linesOf(pattern);
    expect(lines).toHaveLength(3);
    expect(lines[0]).toContain("14-count Aida");
    expect(lines[0]).toContain("28-count evenweave");
    expect(lines[1]).toContain(cut);
    expect(lines[2]).toMatch(/^One chart square is one cross stitch/);
  });

  it("says the fabric is not recorded for cross stitch without a count, and nothing else", () => {
    const { fabric: _fabric, ...bare } = cross;
    const lines = linesOf(bare as Pattern);
    expect(lines.map((line) => line.slice(0, 30))).toEqual([
      "Fabric count is not recorded. ",
      "One chart square is one cross ",
    ]);
  });

  it("gives a crochet chart its making notes and the abbreviations those lines use", () => {
    const lines = linesOf(ringChart(12, 8, 2));
    const at = lines.indexOf("Abbreviations:");
    expect(at).toBeGreaterThan(0);
    expect(lines.slice(at + 1).length).toBeGreaterThan(0);
    expect(lines.slice(at + 1)).toContain("sc = single crochet");
  });

  it("gives no lines for a chart the writers cannot write", () => {
    expect(linesOf({ ...ringChart(4, 4, 2), cells: new Uint16Array(3) })).toEqual([]);
  });
});
