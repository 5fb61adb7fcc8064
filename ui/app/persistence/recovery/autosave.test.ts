import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AutosaveScheduler, type AutosaveOptions } from "./autosave";

const NOW = 1_700_000_000_000;

/** A tab as the scheduler sees it: edits make it dirty, a save takes the dirt and answers `result`. */
function tab(options: Partial<AutosaveOptions> = {}) {
  const state = { dirty: false, busy: false, result: true as boolean | Error, savesAt: [] as number[] };
  const scheduler = new AutosaveScheduler({
    isBusy: () => state.busy,
    isDirty: () => state.dirty,
    save: async () => {
      state.savesAt.push(Date.now() - NOW);
      if (state.result instanceof Error) throw state.result;
      if (state.result) state.dirty = false;
      return state.result;
    },
    ...options,
  });
  const edit = () => {
    state.dirty = true;
    scheduler.notifyEdit();
  };
  return { state, scheduler, edit };
}

beforeEach(() => vi.useFakeTimers({ now: NOW }));
afterEach(() => vi.useRealTimers());

describe("AutosaveScheduler", () => {
  it("one edit followed by silence gives one snapshot 2 seconds later", async () => {
    const { state, edit } = tab();
    edit();
    await vi.advanceTimersByTimeAsync(1_999);
    expect(state.savesAt).toEqual([]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(state.savesAt).toEqual([2_000]);
  });

  it("edits every second for a minute give a snapshot every 30 seconds, not one per edit", async () => {
    const { state, edit } = tab();
    for (let s = 0; s < 60; s++) {
      edit();
      await vi.advanceTimersByTimeAsync(1_000);
    }
    await vi.advanceTimersByTimeAsync(10_000);
    expect(state.savesAt).toEqual([30_000, 60_000]);
  });

  it("waits while a transaction is open, checking every 200 ms", async () => {
    const { state, edit } = tab();
    state.busy = true;
    edit();
    await vi.advanceTimersByTimeAsync(2_000 + 5 * 200);
    expect(state.savesAt).toEqual([]);
    state.busy = false;
    await vi.advanceTimersByTimeAsync(200);
    expect(state.savesAt).toEqual([3_200]);
  });

  it.each([
    ["answers false", false],
    ["throws", new Error("disk full")],
  ])("a save that %s is retried after 15 seconds; a success clears the failure", async (_, result) => {
    const { state, scheduler, edit } = tab();
    state.result = result;
    edit();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(scheduler.failedAt).toBe(NOW + 2_000);
    state.result = true;
    await vi.advanceTimersByTimeAsync(14_999);
    expect(state.savesAt).toEqual([2_000]);
    await vi.advanceTimersByTimeAsync(1);
    expect(state.savesAt).toEqual([2_000, 17_000]);
    expect(scheduler.failedAt).toBeNull();
  });

  it("a save that throws before it returns a promise still ends, and is retried", async () => {
    let calls = 0;
    const { scheduler, edit } = tab({
      save: () => {
        calls++;
        throw new Error("no serializer");
      },
    });
    edit();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(scheduler.isSaving).toBe(false);
    expect(scheduler.failedAt).toBe(NOW + 2_000);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(calls).toBe(2);
  });

  it("an edit during a save runs one more save after it, never two at once", async () => {
    let finish!: (ok: boolean) => void;
    const { state, scheduler, edit } = tab({
      save: () => {
        state.savesAt.push(Date.now() - NOW);
        state.dirty = false;
        return new Promise((done) => (finish = done));
      },
    });
    edit();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(scheduler.isSaving).toBe(true);
    edit();
    const flushed = scheduler.flush();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(state.savesAt).toEqual([2_000]);
    finish(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(state.savesAt).toEqual([2_000, 12_000]);
    finish(true);
    expect(await flushed).toBe(true);
  });

  it("flush saves at once, gives up waiting for a transaction after its timeout", async () => {
    const { state, scheduler, edit } = tab();
    edit();
    expect(await scheduler.flush()).toBe(true);
    expect(state.savesAt).toEqual([0]);
    state.busy = true;
    edit();
    const flushed = scheduler.flush(1_000);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(await flushed).toBe(false);
    expect(state.savesAt).toEqual([0]);
  });

  it("a paused scheduler ignores edits; resume picks the dirt up; a disposed one never saves", async () => {
    const { state, scheduler, edit } = tab({ paused: true });
    edit();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(state.savesAt).toEqual([]);
    scheduler.resume();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(state.savesAt).toEqual([7_000]);
    edit();
    scheduler.dispose();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(state.savesAt).toEqual([7_000]);
    expect(await scheduler.flush()).toBe(false);
  });
});
