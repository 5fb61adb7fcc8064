import { describe, expect, it } from "vitest";
import { readRandomWarps } from "../testing/printed-charts";

// A sample of the random warps; the benchmark reads 50 of them.
describe("random photo-like warps of the printed charts", () => {
  it("read the right count, or a wrong one with a size confidence below 2/3", async () => {
    const outcomes = await readRandomWarps(6, 89);
    expect(outcomes.filter((o) => !o.right && o.confidence >= 0.67)).toEqual([]);
    expect(outcomes.filter((o) => o.right).length).toBeGreaterThanOrEqual(5);
  }, 300_000);
});
