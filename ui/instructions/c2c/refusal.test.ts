import { describe, expect, it, vi } from "vitest";
import { defaultInstructions } from "../../document";
import { InstructionVerificationError } from "../errors";
import { gridOf, paletteOf } from "../testing/fixtures";
import { generateC2C } from "./generate";

// A run builder that gets the order inside a diagonal wrong: the writer must
// refuse the chart rather than return a row that does not reproduce it.
vi.mock("../model/runs", async (original) => {
  const runs = await original<typeof import("../model/runs")>();
  return { ...runs, buildRuns: (...args: Parameters<typeof runs.buildRuns>) => runs.buildRuns(...args).reverse() };
});

describe("corner-to-corner verification", () => {
  it("refuses to return rows whose runs do not reproduce the chart", () => {
    const write = () => generateC2C(gridOf("12 34"), paletteOf(4), defaultInstructions("c2c"));
    expect(write).toThrow(InstructionVerificationError);
    expect(write).toThrow(
      "Row 2 failed verification (contentMismatch): cell 1 of the row is 3 but the instructions say 2",
    );
    expect(generateC2C(gridOf("11 11"), paletteOf(1), defaultInstructions("c2c")).rows).toHaveLength(3);
  });
});
