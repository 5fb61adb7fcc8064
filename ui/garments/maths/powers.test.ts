import { describe, expect, it } from "vitest";
import { seriesExp, seriesLog, seriesPower } from ".";

describe("the series logarithm, exponential and power", () => {
  it("agree with the platform to the last few bits over the ranges drafting uses", () => {
    for (let i = 1; i <= 2000; i++) {
      const x = i / 97;
      expect(Math.abs(seriesLog(x) - Math.log(x))).toBeLessThan(1e-15 * Math.max(1, Math.abs(Math.log(x))));
      const y = (i - 1000) / 40;
      expect(Math.abs(seriesExp(y) / Math.exp(y) - 1)).toBeLessThan(1e-14);
    }
  });

  it.each([
    [seriesLog(1), 0],
    [seriesExp(0), 1],
    [seriesPower(0.25, 0.5), 0.5],
    [seriesPower(0, 2.5), 0],
    [seriesPower(0, 0), 1],
  ])("gives %d exactly where it is %d", (value, exact) => {
    expect(value).toBe(exact);
  });

  it("has no logarithm at or below zero", () => {
    expect(seriesLog(0)).toBeNaN();
    expect(seriesLog(-1)).toBeNaN();
  });
});
