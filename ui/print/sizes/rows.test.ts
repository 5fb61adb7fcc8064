import { describe, expect, it, vi } from "vitest";
import { InstructionError, InstructionVerificationError, type InstructionResult } from "../../instructions";
import { blankChart } from "../testing/resize-charts";
import { resizeChart } from "./resize";
import { checkChartRows } from "./rows";

/** What the stand-in writer does for the next chart; the real writer when unset. */
let writer: (() => InstructionResult) | undefined;

vi.mock("../../instructions", async (importOriginal) => {
  const real = await importOriginal<typeof import("../../instructions")>();
  return {
    ...real,
    generateInstructions: (...args: Parameters<typeof real.generateInstructions>) =>
      writer ? writer() : real.generateInstructions(...args),
  };
});

const rowOf = (number: number, counts: number[], total: number, expectedTotal = total) =>
  ({
    number,
    runs: counts.map((count) => ({ key: 1, count })),
    total,
    expectedTotal,
  }) as unknown as InstructionResult["rows"][number];
const rows =
  (...list: InstructionResult["rows"]) =>
  () =>
    ({ header: {}, rows: list, warnings: [] }) as unknown as InstructionResult;

describe("checkChartRows", () => {
  it("has nothing to check on a cross-stitch chart", () => {
    writer = undefined;
    expect(checkChartRows(blankChart(4, 4))).toEqual({ state: "none" });
  });

  it("verifies a crochet chart's regenerated rows", () => {
    writer = undefined;
    const chart = blankChart(6, 5, "graphghan");
    chart.cells.fill(1);
    chart.cells.fill(2, 0, 8);
    expect(checkChartRows(chart)).toEqual({ state: "verified", rows: 5 });
  });

  it.each([
    {
      name: "runs that miss the total",
      write: rows(rowOf(1, [3, 3], 6), rowOf(2, [3, 2], 6)),
      check: { state: "failed", row: 2, message: "runs 5, total 6, expected 6" },
    },
    {
      name: "a total not the one expected",
      write: rows(rowOf(1, [3, 4], 7, 6)),
      check: { state: "failed", row: 1, message: "runs 7, total 7, expected 6" },
    },
    {
      name: "the writer's own verification error",
      write: () => {
        throw new InstructionVerificationError("totalMismatch", 4, "row 4 works 9 of 10");
      },
      check: { state: "failed", row: 4, message: "Row 4 failed verification (totalMismatch): row 4 works 9 of 10" },
    },
    {
      name: "a craft the writers do not cover",
      write: () => {
        throw new InstructionError("unsupportedCraft", "Not written");
      },
      check: { state: "none" },
    },
    {
      name: "any other refusal",
      write: () => {
        throw new InstructionError("invalidOption", "Cannot write this");
      },
      check: { state: "failed", row: 0, message: "Cannot write this" },
    },
  ])("reports $name on a crochet chart", ({ write, check }) => {
    writer = write;
    expect(checkChartRows(blankChart(6, 5, "graphghan"))).toEqual(check);
  });
});

it("gives a resized crochet chart's failing row in its result", () => {
  writer = rows(rowOf(1, [6], 6), rowOf(2, [5], 6));
  expect(resizeChart(blankChart(3, 2, "graphghan"), { cols: 6, rows: 4 }).rows).toEqual({
    state: "failed",
    row: 2,
    message: "runs 5, total 6, expected 6",
  });
});
