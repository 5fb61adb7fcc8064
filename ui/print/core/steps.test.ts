import { describe, expect, it } from "vitest";
import { JobCancelled } from "./cancel";
import { runSteps, runStepsInSlices, type Steps } from "./steps";

/** Counts to `n`, yielding between the numbers; `log` records the numbers and the pauses between them. */
function* counting(n: number, log: string[]): Steps<number> {
  for (let i = 1; i <= n; i++) {
    log.push(String(i));
    if (i < n) yield;
  }
  return n;
}

/** A clock that moves `ms` on every reading. */
const ticking = (ms: number) => {
  let t = 0;
  return () => (t += ms);
};

describe("work in steps", () => {
  it("run straight through gives the result without pausing", () => {
    const log: string[] = [];
    expect(runSteps(counting(3, log))).toBe(3);
    expect(log).toEqual(["1", "2", "3"]);
  });

  it.each([
    // the clock reads 4 as the slice begins, then 8, 12 and 16 after the first three steps
    ["pauses once a slice has run its time", 10, 4, ["1", "2", "3", "pause", "4", "5"]],
    ["never pauses while the steps stay inside the slice", 1000, 4, ["1", "2", "3", "4", "5"]],
    [
      "pauses between every two steps with a slice of no time",
      0,
      4,
      ["1", "pause", "2", "pause", "3", "pause", "4", "pause", "5"],
    ],
  ])("in slices %s", async (_, sliceMs, tick, expected) => {
    const log: string[] = [];
    const result = await runStepsInSlices(counting(5, log), {
      sliceMs,
      now: ticking(tick),
      pause: async () => void log.push("pause"),
    });
    expect(result).toBe(5);
    expect(log).toEqual(expected);
  });

  it("a signal fired during a pause stops the run there, and one fired before starts nothing", async () => {
    const controller = new AbortController();
    const log: string[] = [];
    const run = runStepsInSlices(counting(5, log), {
      signal: controller.signal,
      sliceMs: 0,
      pause: async () => controller.abort(),
    });
    await expect(run).rejects.toBeInstanceOf(JobCancelled);
    expect(log).toEqual(["1"]);
    const none: string[] = [];
    await expect(runStepsInSlices(counting(5, none), { signal: AbortSignal.abort() })).rejects.toBeInstanceOf(
      JobCancelled,
    );
    expect(none).toEqual([]);
  });
});
