import { describe, expect, it, vi } from "vitest";
import type { ShareProgress, ShareSnapshot } from "../../sharing";
import { shareSnapshotFor } from "../../sharing/snapshot/build";
import { MemoryStorage } from "../persistence/testing/memory-storage";
import { chartSubject, ProgressStore, type ProgressRecord } from "../progress";
import { doneRowsOf, progressChangesSince, progressFromShare, shareRowTotal } from "./follow";
import { ShareManager } from "./manager";
import { readShares, SHARES_FILE } from "./records";
import { FakeShareClient, shareDepsFor, twoColourChart } from "./testing";

const CHART = "chart-1";
const KEY = chartSubject({ id: "tab-1", path: "/charts/tulip.vq" });

const record = (change: Partial<ProgressRecord> = {}): ProgressRecord => ({
  unit: "rows",
  total: 4,
  current: null,
  done: [],
  updatedAt: 1_000,
  ...change,
});

const shared = (change: Partial<ShareProgress> = {}): ShareProgress => ({
  unit: "rows",
  total: 4,
  marks: [],
  current: null,
  currentAt: 0,
  rev: 0,
  ...change,
});

function snapshot(title = "Tulip"): ShareSnapshot {
  return shareSnapshotFor(twoColourChart(CHART, 2, 4, [1, 2, 2, 1, 1, 1, 2, 2], 0), { title });
}

async function setUp(local: ProgressRecord | null = null) {
  const storage = new MemoryStorage();
  const client = new FakeShareClient();
  const progress = new ProgressStore(storage);
  if (local) progress.set(KEY, local, "Tulip");
  const clock = { now: Date.parse("2026-12-17T00:00:00Z") };
  const manager = new ShareManager(shareDepsFor(client, storage, { progress, now: () => clock.now }));
  await manager.flush();
  const start = async () => {
    const result = await manager.startFollow(CHART, snapshot(), KEY);
    if (!result.ok) throw new Error(result.problem);
    return result.value;
  };
  const sync = () => manager.syncFollow(CHART, KEY, "Tulip", 4, "rows");
  const patternId = () => manager.follow(CHART)!.patternId;
  const pushes = () => client.calls.filter((call) => call.op === "pushProgress").map((call) => call.arg);
  return { storage, client, progress, manager, clock, start, sync, patternId, pushes };
}

describe("progress conversions", () => {
  it("reads the service's marks: done rows in mark order, undone left out, the latest time", () => {
    const progress = shared({
      marks: [
        [3, 500],
        [1, -900],
        [0, 300],
      ],
      current: 2,
      currentAt: 700,
    });
    expect(doneRowsOf(progress)).toEqual([3, 0]);
    expect(progressFromShare(progress)).toEqual(record({ current: 2, done: [0, 3], updatedAt: 900 }));
  });

  it.each([
    [
      "no base: every done row and the current row",
      null,
      record({ done: [2, 0], current: 3 }),
      {
        marks: [
          [0, 1_000],
          [2, 1_000],
        ],
        current: { index: 3, at: 1_000 },
      },
    ],
    [
      "no base and nothing local still sends the current row",
      null,
      record(),
      {
        marks: [],
        current: { index: null, at: 1_000 },
      },
    ],
    [
      "rows done and undone since the base, sorted",
      record({ done: [1, 3], current: 2 }),
      record({ done: [0, 3], current: 2 }),
      {
        marks: [
          [0, 1_000],
          [1, -1_000],
        ],
      },
    ],
    [
      "the same as the base: empty",
      record({ done: [1], current: 2 }),
      record({ done: [1], current: 2, updatedAt: 5_000 }),
      {
        marks: [],
      },
    ],
    [
      "a time below 1 ms counts as 1",
      record(),
      record({ current: 0, updatedAt: 0.4 }),
      {
        marks: [],
        current: { index: 0, at: 1 },
      },
    ],
  ])("changes since the base: %s", (_, base, local, body) => {
    expect(progressChangesSince(base, local)).toEqual(body);
  });

  it("pushes at most 20,000 marks", () => {
    const done = Array.from({ length: 20_000 }, (_, i) => i);
    const body = progressChangesSince(record({ total: 20_000, done }), record({ total: 20_000, done: [] }));
    expect(body.marks).toHaveLength(20_000);
    expect(progressChangesSince(null, record({ total: 20_000, done })).marks).toHaveLength(20_000);
  });

  it("counts the written rows, or the grid's rows when there are none", () => {
    expect(shareRowTotal(snapshot())).toBe(4);
    expect(shareRowTotal({ ...snapshot(), rows: [] })).toBe(4);
    expect(shareRowTotal({ ...snapshot(), rows: [], grid: { ...snapshot().grid, rows: 9 } })).toBe(9);
  });
});

describe("following a chart", () => {
  it("a first follow pushes every done row and the current one, and stores the link and the base", async () => {
    const { start, pushes, manager, storage, patternId, client } = await setUp(record({ done: [0, 1], current: 2 }));
    const link = await start();
    expect(pushes()).toEqual([
      {
        id: patternId(),
        marks: [
          [0, 1_000],
          [1, 1_000],
        ],
        current: { index: 2, at: 1_000 },
      },
    ]);
    expect(client.calls.filter((call) => call.op === "createLink").map((call) => call.arg)).toEqual([
      { id: patternId() },
    ]);
    await manager.flush();
    const stored = readShares(storage.text(SHARES_FILE)).get(CHART)!.follow!;
    expect(stored).toEqual({ patternId: patternId(), link, version: 1, base: client.progressFor(patternId()) });
  });

  it("a row marked on the phone comes back as marked elsewhere; one unmarked there drops without a word", async () => {
    const { start, sync, client, patternId, progress } = await setUp(record({ done: [0, 1], current: 2 }));
    await start();
    client.mark(patternId(), [[3, 5_000]], { index: 3, at: 5_000 });
    expect(await sync()).toEqual({ ok: true, value: [3] });
    expect(progress.get(KEY)).toMatchObject({ done: [0, 1, 3], current: 3, updatedAt: 5_000 });
    client.mark(patternId(), [[1, -6_000]]);
    expect(await sync()).toEqual({ ok: true, value: [] });
    expect(progress.get(KEY)?.done).toEqual([0, 3]);
    // Nothing changed here since: the next exchange only asks.
    await sync();
    expect(client.calls.at(-1)?.op).toBe("progress");
  });

  it("a row marked here is pushed and not reported back as marked elsewhere", async () => {
    const { start, sync, progress, pushes, client, patternId } = await setUp(record({ done: [0] }));
    await start();
    progress.set(KEY, record({ done: [0, 2], updatedAt: 8_000 }), "Tulip");
    expect(await sync()).toEqual({ ok: true, value: [] });
    expect(pushes().at(-1)).toEqual({ id: patternId(), marks: [[2, 8_000]] });
    expect(doneRowsOf(client.progressFor(patternId()))).toEqual([0, 2]);
  });

  it("a shared pattern the service replaced starts without a base and pushes the local progress", async () => {
    const { start, client, progress, manager, pushes, patternId } = await setUp(record({ done: [1] }));
    await start();
    const first = patternId();
    client.patterns.set(first, { ...client.patterns.get(first)!, status: "ended" });
    progress.set(KEY, record({ done: [1, 2], updatedAt: 2_000 }), "Tulip");
    await start();
    expect(patternId()).not.toBe(first);
    expect(pushes().at(-1)).toEqual({
      id: patternId(),
      marks: [
        [1, 2_000],
        [2, 2_000],
      ],
      current: { index: null, at: 2_000 },
    });
    expect(progress.get(KEY)?.done).toEqual([1, 2]);
    expect(manager.follow(CHART)?.link.id).not.toBe(undefined);
    expect(client.calls.filter((call) => call.op === "createLink")).toHaveLength(2);
  });

  it("renewing keeps a working link and replaces an expired one", async () => {
    const { start, clock } = await setUp();
    const link = await start();
    expect(await start()).toEqual(link);
    clock.now = Date.parse(link.expiresAt!) + 1;
    expect((await start()).id).not.toBe(link.id);
  });

  it("never pushes progress kept in pages", async () => {
    const { start, pushes, progress } = await setUp(record({ unit: "pages", done: [0, 1], current: 1 }));
    await start();
    expect(pushes()).toEqual([]);
    expect(progress.get(KEY)).toMatchObject({ unit: "pages", done: [0, 1] });
  });

  it("a problem of an exchange leaves the local progress and the base as they were", async () => {
    const { start, sync, client, progress, manager, patternId } = await setUp(record({ done: [0] }));
    await start();
    const base = manager.follow(CHART)!.base;
    client.mark(patternId(), [[2, 9_000]]);
    client.failures.progress = ["offline"];
    expect(await sync()).toEqual({ ok: false, problem: "offline" });
    expect(progress.get(KEY)?.done).toEqual([0]);
    expect(manager.follow(CHART)!.base).toEqual(base);
  });

  it("a row marked here while an exchange is on its way is kept and pushed by the next one", async () => {
    const { start, sync, client, progress, manager, patternId, pushes } = await setUp(record({ done: [0] }));
    await start();
    const base = manager.follow(CHART)!.base;
    client.mark(patternId(), [[3, 5_000]]);
    const release = client.hold("progress");
    const exchange = sync();
    await vi.waitFor(() => expect(client.calls.at(-1)?.op).toBe("progress"));
    progress.set(KEY, record({ done: [0, 1], updatedAt: 6_000 }), "Tulip");
    release();
    expect(await exchange).toEqual({ ok: true, value: [] });
    expect(progress.get(KEY)?.done).toEqual([0, 1]);
    expect(manager.follow(CHART)!.base).toEqual(base);
    expect(await sync()).toEqual({ ok: true, value: [3] });
    expect(pushes().at(-1)).toEqual({ id: patternId(), marks: [[1, 6_000]] });
    expect(progress.get(KEY)?.done).toEqual([0, 1, 3]);
  });

  it("an exchange whose follow stopped meanwhile leaves the record alone", async () => {
    const { start, sync, client, manager } = await setUp(record({ done: [0] }));
    await start();
    const release = client.hold("progress");
    const exchange = sync();
    expect(await manager.stopFollow(CHART)).toEqual({ ok: true, value: true });
    release();
    await exchange;
    expect(manager.follow(CHART)).toBeNull();
  });

  it("re-sends the snapshot with the version and the changed rows; without a follow nothing is sent", async () => {
    const { start, manager, client } = await setUp();
    expect(await manager.updateFollowSnapshot(CHART, snapshot(), KEY)).toEqual({ ok: true, value: [] });
    expect(client.calls).toEqual([]);
    await start();
    expect(await manager.updateFollowSnapshot(CHART, snapshot("Tulip 2"), KEY)).toEqual({ ok: true, value: [] });
    expect(manager.follow(CHART)?.version).toBe(2);
  });

  it("asks whether the phone opened the link until it has, then stops asking", async () => {
    const { start, manager, client } = await setUp();
    expect(await manager.refreshFollowLink(CHART)).toBe(false);
    const link = await start();
    expect(await manager.refreshFollowLink(CHART)).toBe(false);
    client.links.set(link.id, { ...client.links.get(link.id)!, firstUsedAt: "2026-12-17T10:00:00.000Z" });
    client.failures.detail = ["offline"];
    expect(await manager.refreshFollowLink(CHART)).toBe(false);
    expect(await manager.refreshFollowLink(CHART)).toBe(true);
    expect(manager.follow(CHART)?.link.firstUsedAt).toBe("2026-12-17T10:00:00.000Z");
    const asked = client.calls.length;
    expect(await manager.refreshFollowLink(CHART)).toBe(true);
    expect(client.calls).toHaveLength(asked);
  });

  it("stopping ends the share; a share the service no longer knows stops too, other problems keep it", async () => {
    const { start, manager, client } = await setUp();
    await start();
    client.failures.end = ["offline"];
    expect(await manager.stopFollow(CHART)).toEqual({ ok: false, problem: "offline" });
    expect(manager.follow(CHART)).not.toBeNull();
    client.failures.end = ["notFound"];
    expect(await manager.stopFollow(CHART)).toEqual({ ok: true, value: true });
    expect(manager.follow(CHART)).toBeNull();
  });
});
