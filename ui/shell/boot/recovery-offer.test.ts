import { describe, expect, it } from "vitest";
import type { Clock, RecoveryCandidate } from "../../app/persistence";
import type { DialogRequest } from "../overlays";
import { LOOK_AGAIN_SLACK_MS, offerRecoveredWork } from "./recovery-offer";

const candidate = (docId: string, sessionFile = `session-${docId}.json`) =>
  ({ docId, sessionFile, announced: false }) as RecoveryCandidate;

/**
 * A recovery store whose looks answer `looks` in turn, each with the time to
 * look again, on a clock whose timers run only when the test moves it on.
 */
function harness(looks: { found: RecoveryCandidate[]; nextLookAt: number | null }[], first: number | null) {
  let now = 0;
  const timers: { at: number; run: () => void }[] = [];
  const clock: Clock = {
    now: () => now,
    setTimeout: (run, ms) =>
      (timers.push({ at: now + ms, run }), timers.length) as unknown as ReturnType<Clock["setTimeout"]>,
    clearTimeout: (handle) => void (timers[(handle as unknown as number) - 1] = { at: Infinity, run: () => undefined }),
  };
  let pending: RecoveryCandidate[] = [];
  let next = first;
  const store = {
    findCandidates: async () => {
      const look = looks.shift()!;
      pending = look.found;
      next = look.nextLookAt;
      return look.found;
    },
    getPending: () => pending,
    nextLookAt: () => next,
  };
  const dialogs: string[][] = [];
  const overlays = {
    openDialog: (d: DialogRequest) =>
      void dialogs.push(d.kind === "recovery" ? (d.candidates as RecoveryCandidate[]).map((c) => c.docId) : [d.kind]),
  };
  /** Moves the clock to `at`, running the timers due, and lets their looks finish. */
  const advance = async (at: number) => {
    now = at;
    for (const timer of timers) {
      if (timer.at > now) continue;
      timer.at = Infinity;
      timer.run();
    }
    for (let i = 0; i < 5; i++) await Promise.resolve();
  };
  return {
    store,
    overlays,
    clock,
    dialogs,
    advance,
    setPending: (list: RecoveryCandidate[]) => void (pending = list),
    timersDue: () => timers.filter((t) => t.at !== Infinity).map((t) => t.at),
  };
}

describe("offering recovered work", () => {
  it("offers the work of a run killed just before this start once its session would count as stopped", async () => {
    const h = harness([{ found: [candidate("killed")], nextLookAt: null }], 27_000);
    offerRecoveredWork(h.store, h.overlays, [], h.clock);
    expect(h.dialogs).toEqual([]);
    expect(h.timersDue()).toEqual([27_000 + LOOK_AGAIN_SLACK_MS]);
    await h.advance(27_000 + LOOK_AGAIN_SLACK_MS);
    expect(h.dialogs).toEqual([["killed"]]);
    expect(h.timersDue()).toEqual([]);
  });

  it("keeps looking while a session still beats, and opens the dialog only for work not offered yet, with everything still waiting", async () => {
    const early = candidate("early");
    const h = harness(
      [
        { found: [early], nextLookAt: 60_000 },
        { found: [early, candidate("late")], nextLookAt: null },
      ],
      30_000,
    );
    h.setPending([early]);
    offerRecoveredWork(h.store, h.overlays, [early], h.clock);
    expect(h.dialogs).toEqual([["early"]]);
    await h.advance(31_000);
    expect(h.dialogs).toEqual([["early"]]);
    await h.advance(61_000);
    expect(h.dialogs).toEqual([["early"], ["early", "late"]]);
  });

  it("stops looking when asked", async () => {
    const h = harness([{ found: [candidate("killed")], nextLookAt: null }], 10_000);
    const stop = offerRecoveredWork(h.store, h.overlays, [], h.clock);
    stop();
    await h.advance(100_000);
    expect(h.dialogs).toEqual([]);
  });
});
