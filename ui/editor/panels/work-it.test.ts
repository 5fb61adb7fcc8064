import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { createPattern, type InstructionSettings, type Pattern } from "../../document";
import { currentWorkIt, needsWorkItQuestion, suggestedWorkIt, turnedSide, workItChoices, workItPatch } from "./work-it";

const chart = (craft: Craft, settings: Partial<InstructionSettings> = {}): Pattern => {
  const pattern = createPattern({ craft, cols: 4, rows: 4 });
  const { workDirection: _w, stitchesTurned: _s, ...rest } = pattern.instructions;
  return { ...pattern, instructions: { ...rest, ...settings } };
};

describe("work it", () => {
  it.each([
    ["tapestry", ["bottomUp", "topDown", "sideToSide"]],
    ["graphghan", ["bottomUp", "topDown", "sideToSide"]],
    ["filet", ["bottomUp", "topDown"]],
    ["knitStranded", ["bottomUp", "topDown"]],
    ["c2c", []],
    ["crossStitch", []],
  ] as const)("%s offers %j", (craft, choices) => {
    expect(workItChoices(craft)).toEqual(choices);
  });

  it("a new tapestry chart asks; cross stitch, knitting and read-only charts never do", () => {
    expect(needsWorkItQuestion(chart("tapestry"), true)).toBe(true);
    expect(needsWorkItQuestion(chart("tapestry"), false)).toBe(false);
    expect(needsWorkItQuestion(chart("crossStitch"), true)).toBe(false);
    expect(needsWorkItQuestion(chart("knitStranded"), true)).toBe(false);
    expect(needsWorkItQuestion(chart("graphghan", { workDirection: "rows" }), true)).toBe(false);
  });

  it("side to side keeps asking until the turned look is answered", () => {
    expect(needsWorkItQuestion(chart("graphghan", { workDirection: "sideToSide" }), true)).toBe(true);
    expect(needsWorkItQuestion(chart("graphghan", { workDirection: "sideToSide", stitchesTurned: false }), true)).toBe(
      false,
    );
  });

  it("choosing stores both fields on side-capable crafts, only the numbering elsewhere", () => {
    expect(workItPatch("bottomUp", "graphghan")).toEqual({ workDirection: "rows", rowNumbering: "bottomUp" });
    expect(workItPatch("topDown", "filet")).toEqual({ rowNumbering: "topDown" });
    expect(workItPatch("sideToSide", "tapestry")).toEqual({ workDirection: "sideToSide" });
  });

  it("reads the current and suggested choice from the settings", () => {
    expect(currentWorkIt(chart("graphghan"))).toBeNull();
    expect(suggestedWorkIt(chart("graphghan", { rowNumbering: "topDown" }))).toBe("topDown");
    expect(currentWorkIt(chart("graphghan", { workDirection: "sideToSide" }))).toBe("sideToSide");
    expect(currentWorkIt(chart("filet", { workDirection: "sideToSide", rowNumbering: "bottomUp" }))).toBe("bottomUp");
  });

  it.each([
    ["bottomRight", "left"],
    ["topRight", "left"],
    ["bottomLeft", "right"],
  ] as const)("turned stitches from a start %s lean %s", (startCorner, side) => {
    expect(turnedSide(chart("graphghan", { workDirection: "sideToSide", stitchesTurned: true, startCorner }))).toBe(
      side,
    );
    expect(
      turnedSide(chart("graphghan", { workDirection: "sideToSide", stitchesTurned: false, startCorner })),
    ).toBeNull();
  });
});
