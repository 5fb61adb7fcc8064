import { describe, expect, it } from "vitest";
import { type EngineRunResult, type EngineRunSettings } from "../../../photo";
import { PREVIEW_DEBOUNCE_MS, PreviewRunner, isCurrent, startEarlyPreview, type PreviewState } from "./preview";
import { initialSettings, planFor } from "../settings/state";
import { runSettings } from "../settings/run";
import { result } from "./testing";

const c2c = { kindId: "c2c", weight: 4 };

/** An engine whose runs the test settles by hand, and timers it fires by hand; `early` starts a run before the runner is made. */
function fakeEngine(early?: { settings: EngineRunSettings; recommend: boolean }) {
  const runs: {
    settings: EngineRunSettings;
    recommend?: boolean;
    resolve: (r: EngineRunResult | undefined) => void;
    reject: (e: Error) => void;
  }[] = [];
  const cancelled: number[] = [];
  const engine = {
    run: (settings: EngineRunSettings, options?: { recommend?: boolean }) => {
      let resolve!: (r: EngineRunResult | undefined) => void;
      let reject!: (e: Error) => void;
      const done = new Promise<EngineRunResult | undefined>((res, rej) => ((resolve = res), (reject = rej)));
      runs.push({ settings, recommend: options?.recommend, resolve, reject });
      return { job: runs.length, done };
    },
    cancel: (job: number) => cancelled.push(job),
  };
  const waiting: (() => void)[] = [];
  const timers = {
    set: (run: () => void, ms: number) => (expect(ms).toBe(PREVIEW_DEBOUNCE_MS), waiting.push(run)),
    clear: (h: unknown) => (waiting[(h as number) - 1] = () => undefined),
  };
  const states: PreviewState[] = [];
  const started = early && startEarlyPreview(engine, early.settings, early.recommend);
  const runner = new PreviewRunner(engine, (s) => states.push(s), timers, started);
  const fire = () => waiting.splice(0).forEach((run) => run());
  return { runs, cancelled, runner, states, fire, last: () => states[states.length - 1] };
}

const settingsOf = (cols: number) =>
  runSettings(
    { ...initialSettings(c2c), size: { kind: "custom", cols } },
    planFor({ ...initialSettings(c2c), size: { kind: "custom", cols } }, 100, 100),
  );

describe("the live preview", () => {
  it("starts the first run at once and waits before later ones, cancelling the one it replaces", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    expect(f.runs).toHaveLength(1);
    f.runner.request(settingsOf(11), false);
    f.runner.request(settingsOf(12), false);
    expect(f.runs).toHaveLength(1);
    expect(f.cancelled).toEqual([1]);
    f.fire();
    expect(f.runs.map((r) => r.settings.cols)).toEqual([10, 12]);
    expect(f.last().updating).toBe(true);
  });

  it("takes only the newest run's answer, and asks nothing again for the same settings", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runner.request(settingsOf(20), false);
    f.fire();
    f.runs[0].resolve(result(3, { recommendedColors: 9 }));
    await Promise.resolve();
    expect(f.last().chart).toBeNull();
    f.runs[1].resolve(result(2));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ updating: false, failed: false, chartKey: JSON.stringify(settingsOf(20)) });
    expect(isCurrent(f.last(), JSON.stringify(settingsOf(20)))).toBe(true);
    expect(isCurrent(f.last(), JSON.stringify(settingsOf(10)))).toBe(false);
    f.runner.request(settingsOf(20), false);
    expect(f.runs).toHaveLength(2);
  });

  it("marks a failed run until a later one succeeds, and ignores a cancelled one", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runs[0].reject(new Error("The picture worker stopped."));
    await Promise.resolve();
    await Promise.resolve();
    expect(f.last()).toMatchObject({ failed: true, updating: false });
    f.runner.request(settingsOf(11), false);
    f.fire();
    f.runs[1].resolve(undefined);
    await Promise.resolve();
    expect(f.last()).toMatchObject({ failed: true, updating: true });
    f.runner.request(settingsOf(12), false);
    f.fire();
    f.runs[2].resolve(result(2));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ failed: false, updating: false });
  });

  it("keeps the recommendation of the run that asked for one", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runs[0].resolve(result(2, { recommendedColors: 9 }));
    await Promise.resolve();
    f.runner.request(settingsOf(11), false);
    f.fire();
    f.runs[1].resolve(result(2, { recommendedColors: 30 }));
    await Promise.resolve();
    expect(f.last().recommended).toBe(9);
  });

  it.each<[string, number, boolean, number[]]>([
    ["for the same settings and recommendation it is taken over, no run of its own started", 10, true, []],
    ["for other settings it is cancelled, and the request's run starts at once", 11, true, [1]],
    ["for the same settings without a recommendation it is cancelled", 10, false, [1]],
  ])("a run started early: %s", async (_, cols, recommend, cancelled) => {
    const f = fakeEngine({ settings: settingsOf(10), recommend: true });
    f.runner.request(settingsOf(cols), recommend);
    expect(f.cancelled).toEqual(cancelled);
    const own = f.runs.at(-1)!;
    expect([f.runs.length, own.settings.cols, own.recommend]).toEqual([cancelled.length + 1, cols, recommend]);
    f.runs[0].resolve(result(3, { recommendedColors: 9 }));
    own.resolve(result(2, { recommendedColors: 7 }));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ updating: false, chartKey: JSON.stringify(settingsOf(cols)) });
    expect(f.last().chart!.colors).toHaveLength(cancelled.length ? 2 : 3);
  });

  it("drops the answer of a run started early once a change replaced it, and cancels it when disposed first", async () => {
    const f = fakeEngine({ settings: settingsOf(10), recommend: true });
    f.runner.request(settingsOf(10), true);
    f.runner.request(settingsOf(12), false);
    expect(f.cancelled).toEqual([1]);
    f.fire();
    f.runs[0].resolve(result(3));
    await Promise.resolve();
    expect(f.last().chart).toBeNull();
    f.runs[1].resolve(result(2));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ updating: false, chartKey: JSON.stringify(settingsOf(12)) });

    const closed = fakeEngine({ settings: settingsOf(10), recommend: true });
    closed.runner.dispose();
    expect(closed.cancelled).toEqual([1]);
    closed.runner.request(settingsOf(10), true);
    expect(closed.runs).toHaveLength(1);
  });

  it("delivers nothing once disposed", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runner.dispose();
    expect(f.cancelled).toEqual([1]);
    const before = f.states.length;
    f.runs[0].resolve(result(2));
    await Promise.resolve();
    expect(f.states).toHaveLength(before);
  });
});
