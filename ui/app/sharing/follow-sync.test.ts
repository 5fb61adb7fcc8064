import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ShareSnapshot } from "../../sharing";
import { shareSnapshotFor } from "../../sharing/snapshot/build";
import { chartSubject } from "../progress";
import { ShareFollowSync, type FollowSyncTarget } from "./follow-sync";
import { twoColourChart } from "./testing";

const SNAPSHOT = shareSnapshotFor(twoColourChart("chart-1", 2, 3, [1, 2, 2, 1, 1, 1], 0), { title: "Tulip" });

function listeners() {
  const set = new Set<() => void>();
  return {
    subscribe: (listener: () => void) => (set.add(listener), () => set.delete(listener)),
    tell: () => set.forEach((listener) => listener()),
  };
}

function setUp(answers: { elsewhere?: number[]; changed?: number[] } = {}) {
  const progress = listeners();
  const edits = listeners();
  const document = { revision: 1, inTransaction: false, subscribe: edits.subscribe };
  const edit = (inTransaction = false) => {
    document.revision++;
    document.inTransaction = inTransaction;
    edits.tell();
  };
  const manager = {
    syncFollow: vi.fn(async () => ({ ok: true as const, value: answers.elsewhere ?? [] })),
    updateFollowSnapshot: vi.fn(async () => ({ ok: true as const, value: answers.changed ?? [] })),
  };
  const toasts: string[] = [];
  const sync = new ShareFollowSync(manager, progress, {
    markedDone: (n) => toasts.push(`marked ${n}`),
    changed: (n) => toasts.push(`changed ${n}`),
  });
  let snapshot: ShareSnapshot | null = SNAPSHOT;
  const target: FollowSyncTarget = {
    id: "chart-1",
    seconds: 3,
    progressKey: chartSubject({ id: "tab-1", path: null }),
    name: "Tulip",
    document,
    snapshot: () => snapshot,
  };
  const noSnapshot = () => (snapshot = null);
  return { progress, document, edit, manager, toasts, sync, target, noSnapshot };
}

describe("ShareFollowSync", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("exchanges at once, every interval of at least 10 s, and 800 ms after the last progress change", async () => {
    const { sync, target, manager, progress } = setUp();
    sync.set(target);
    expect(manager.syncFollow).toHaveBeenCalledTimes(1);
    expect(manager.syncFollow).toHaveBeenCalledWith("chart-1", target.progressKey, "Tulip", 3, "rows");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(manager.syncFollow).toHaveBeenCalledTimes(2);
    progress.tell();
    await vi.advanceTimersByTimeAsync(500);
    progress.tell();
    await vi.advanceTimersByTimeAsync(799);
    expect(manager.syncFollow).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(manager.syncFollow).toHaveBeenCalledTimes(3);
    sync.set({ ...target });
    expect(manager.syncFollow).toHaveBeenCalledTimes(3);
    sync.set(null);
    progress.tell();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(manager.syncFollow).toHaveBeenCalledTimes(3);
  });

  it.each([
    ["rows marked on the phone: the last one's number", [0, 2], ["marked 3"]],
    ["a row past the written rows: its index + 1", [7], ["marked 8"]],
    ["nothing marked there: no toast", [], []],
  ])("%s", async (_, elsewhere, toasts) => {
    const world = setUp({ elsewhere });
    world.sync.set(world.target);
    await vi.advanceTimersByTimeAsync(0);
    expect(world.toasts).toEqual(toasts);
  });

  it("re-sends 4 s after the last edit, never inside an open transaction, and names the first changed row", async () => {
    const { sync, target, manager, edit, toasts, document } = setUp({ changed: [1, 2] });
    sync.set(target);
    edit(true);
    await vi.advanceTimersByTimeAsync(4_000);
    expect(manager.updateFollowSnapshot).not.toHaveBeenCalled();
    // The transaction closes without a change: still nothing.
    document.inTransaction = false;
    await vi.advanceTimersByTimeAsync(10_000);
    expect(manager.updateFollowSnapshot).not.toHaveBeenCalled();
    edit();
    await vi.advanceTimersByTimeAsync(3_000);
    edit();
    await vi.advanceTimersByTimeAsync(3_999);
    expect(manager.updateFollowSnapshot).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(manager.updateFollowSnapshot).toHaveBeenCalledTimes(1);
    expect(manager.updateFollowSnapshot).toHaveBeenCalledWith("chart-1", SNAPSHOT, target.progressKey);
    expect(toasts).toEqual(["changed 2"]);
  });

  it("skips the exchange and the re-send while the chart has no snapshot", async () => {
    const { sync, target, manager, edit, noSnapshot } = setUp();
    noSnapshot();
    sync.set(target);
    edit();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(manager.syncFollow).not.toHaveBeenCalled();
    expect(manager.updateFollowSnapshot).not.toHaveBeenCalled();
  });
});
