import { describe, expect, it } from "vitest";
import type { Craft } from "../../base/vocabulary";
import type { Pattern } from "../../document";
import { blankChart } from "../testing/resize-charts";
import { targetGridForSize } from "./target";

const withFabric = (count: number): Pattern => ({
  ...blankChart(10, 10),
  fabric: { count, color: { r: 255, g: 255, b: 255 } },
});

describe("targetGridForSize", () => {
  it.each([
    {
      name: "60 × 80 in at 14-count",
      chart: () => withFabric(14),
      size: [60, 80, "in"],
      grid: [840, 1120, "fabric", false],
    },
    {
      name: "200 in at 14-count",
      chart: () => withFabric(14),
      size: [200, 10, "in"],
      grid: [2000, 140, "fabric", true],
    },
    {
      name: "no fabric: 14-count",
      chart: () => ({ ...blankChart(10, 10), fabric: undefined }),
      size: [10, 5, "in"],
      grid: [140, 70, "fabric", false],
    },
    {
      name: "25.4 cm at 18-count",
      chart: () => withFabric(18),
      size: [25.4, 2.54, "cm"],
      grid: [180, 18, "fabric", false],
    },
    {
      name: "the chart's own gauge",
      chart: () => ({
        ...blankChart(10, 10, "graphghan"),
        gauge: { stitchesPer4in: 20, rowsPer4in: 10, cellStitches: 2, cellRows: 1 },
      }),
      size: [40, 40, "in"],
      grid: [100, 100, "gauge", false],
    },
    {
      name: "the craft's typical gauge",
      chart: () => ({ ...blankChart(10, 10, "graphghan"), gauge: undefined }),
      size: [4, 4, "in"],
      grid: [16, 18, "typical", false],
    },
    {
      name: "the typical gauge of hdc rows",
      chart: () => {
        const chart = blankChart(10, 10, "tapestry");
        return { ...chart, gauge: undefined, instructions: { ...chart.instructions, rowStitch: "hdc" as const } };
      },
      size: [40, 40, "in"],
      grid: [130, 100, "typical", false],
    },
    {
      name: "a quotient a hair off a whole number",
      chart: () => ({
        ...blankChart(10, 10, "c2c"),
        gauge: { stitchesPer4in: 5.5, rowsPer4in: 5.5, cellStitches: 1, cellRows: 1 },
      }),
      size: [2 * 2.54, 2 * 2.54, "cm"],
      grid: [3, 3, "gauge", false],
    },
  ] as const)("gives $name", ({ chart, size: [width, length, unit], grid: [cols, rows, basis, clamped] }) => {
    expect(targetGridForSize(chart(), { width, length, unit })).toEqual({ cols, rows, basis, clamped });
  });

  it.each([
    {
      name: "a craft without a gauge",
      chart: { ...blankChart(4, 4), craft: "lace" as Craft },
      error: "No gauge for craft lace",
    },
    { name: "a size of 0", chart: blankChart(4, 4), error: "above 0", width: 0 },
  ])("refuses $name", ({ chart, error, width = 10 }) => {
    expect(() => targetGridForSize(chart, { width, length: 10, unit: "in" })).toThrow(error);
  });
});
