import { describe, expect, it, vi } from "vitest";
import { MemoryStorage } from "../persistence/testing/memory-storage";
import { ProgressStore, type ProgressRecord } from "../progress";
import { createEditorShareHost, DISABLED_EDITOR_SHARE, openNotesByRow, type ShareHostTab } from "./editor-host";
import { ShareManager } from "./manager";
import { SHARES_FILE } from "./records";
import { FakeShareClient, shareDepsFor, twoColourChart } from "./testing";

const CHART = "chart-1";
const PATTERN_ID = "00000000-0000-4000-8000-0000000000aa";
const LINK = {
  id: "00000000-0000-4000-8000-0000000000bb",
  label: "Ann",
  url: "https://marrowlace.orlendale.com/t/x",
  expiresAt: null,
  revokedAt: null,
  firstUsedAt: null,
};

function testRecord(extra: object = {}) {
  return {
    patternId: PATTERN_ID,
    title: "Tulips",
    version: 1,
    links: [LINK, { ...LINK, id: "00000000-0000-4000-8000-0000000000bc", revokedAt: "2026-12-01T00:00:00Z" }],
    notes: [],
    notesSince: null,
    seen: [],
    rowHashes: ["00000000", "00000001"],
    ...extra,
  };
}

interface SetUp {
  readonly record?: object;
  readonly signedIn?: boolean;
  readonly progress?: ProgressRecord;
  readonly chartId?: string;
  readonly watch?: readonly ((listener: () => void) => () => void)[];
}

async function setUp({
  record = { test: testRecord() },
  signedIn = true,
  progress,
  chartId = CHART,
  watch = [],
}: SetUp = {}) {
  const storage = new MemoryStorage();
  storage.put(SHARES_FILE, JSON.stringify({ [CHART]: record }));
  const client = new FakeShareClient();
  let signed = signedIn;
  const manager = new ShareManager(shareDepsFor(client, storage, { signedIn: () => signed }));
  await manager.flush();
  await Promise.resolve();
  const store = new ProgressStore(new MemoryStorage());
  await store.load();
  const pattern = twoColourChart(chartId, 2, 40, new Array(80).fill(1));
  let tab: ShareHostTab | null = { id: "tab-1", name: "Tulips", path: "/charts/tulips.marrowlace", doc: { pattern } };
  const subject = { kind: "chart" as const, key: "/charts/tulips.marrowlace" };
  if (progress) store.set(subject, progress, "Tulips");
  const toast = vi.fn();
  const runCommand = vi.fn();
  const host = createEditorShareHost({
    manager,
    progress: store,
    tab: () => tab,
    watch,
    runCommand,
    toast,
    t: (key, values) => (values ? `${key} ${JSON.stringify(values)}` : key),
    format: () => null,
    serviceHost: "share.test",
    now: () => 5_000,
  });
  return {
    host,
    manager,
    client,
    store,
    subject,
    toast,
    runCommand,
    closeTab: () => (tab = null),
    signOut: () => (signed = false),
  };
}

const rows = (record: ProgressRecord | null) => record && { current: record.current, done: record.done };

describe("EditorShareHost", () => {
  it("answers the same snapshot while nothing it reads changes, a new one after a change", async () => {
    const { host, manager, client } = await setUp();
    const first = host.getSnapshot();
    expect(first.enabled).toBe(true);
    expect(first.test).toMatchObject({ title: "Tulips", testers: 1, newCount: 0, notes: [] });
    expect(host.getSnapshot()).toBe(first);

    client.addNote(PATTERN_ID, { rowIndex: 1, rowN: 2, rowHash: "0000000f", linkLabel: "Ann" });
    await manager.refreshNotes(CHART);
    const second = host.getSnapshot();
    expect(second).not.toBe(first);
    expect(second.test?.newCount).toBe(1);
    expect(second.test?.notes[0]).toMatchObject({ rowIndex: 1, rowN: 2, who: "Ann", isNew: true, rowChanged: true });
  });

  it("tells its listener of changes of the manager, the progress and what it watches, until removed", async () => {
    const watched = new Set<() => void>();
    const { host, manager, store, subject } = await setUp({
      watch: [(l) => (watched.add(l), () => watched.delete(l))],
    });
    const listener = vi.fn();
    const stop = host.subscribe(listener);
    await manager.refreshNotes(CHART);
    expect(listener).toHaveBeenCalled();
    const fromManager = listener.mock.calls.length;
    store.set(subject, { unit: "rows", total: 40, current: 1, done: [], updatedAt: 1 }, "Tulips");
    watched.forEach((l) => l());
    const calls = listener.mock.calls.length;
    expect(calls).toBe(fromManager + 2);
    stop();
    expect(watched.size).toBe(0);
    store.set(subject, { unit: "rows", total: 40, current: 2, done: [], updatedAt: 2 }, "Tulips");
    expect(listener.mock.calls.length).toBe(calls);
  });

  it.each([
    ["signed out, with a test in shares.json", { signedIn: false }],
    ["a chart whose id cannot be a share id", { chartId: "no spaces allowed" }],
  ])("%s: the fixed disabled value, so no pill, panel or badge", async (_, options) => {
    const { host } = await setUp(options);
    expect(host.getSnapshot()).toBe(DISABLED_EDITOR_SHARE);
    expect(openNotesByRow(host.getSnapshot()).size).toBe(0);
  });

  it("turns disabled when the user signs out or the tab goes", async () => {
    const signedOut = await setUp();
    expect(signedOut.host.getSnapshot().enabled).toBe(true);
    signedOut.signOut();
    expect(signedOut.host.getSnapshot()).toBe(DISABLED_EDITOR_SHARE);
    const closed = await setUp();
    closed.closeTab();
    expect(closed.host.getSnapshot()).toBe(DISABLED_EDITOR_SHARE);
  });

  it("counts open notes by row; resolving the only open note clears its badge and the new count", async () => {
    const { host, manager, client } = await setUp();
    const onRow = client.addNote(PATTERN_ID, { rowIndex: 3 });
    client.addNote(PATTERN_ID, { rowIndex: 5, status: "resolved" });
    client.addNote(PATTERN_ID, { cell: [0, 4] });
    await manager.refreshNotes(CHART);
    manager.markSeen(CHART);
    const more = client.addNote(PATTERN_ID, { rowIndex: 3 });
    await manager.refreshNotes(CHART);
    expect([...openNotesByRow(host.getSnapshot())]).toEqual([[3, 2]]);
    expect(host.getSnapshot().test?.newCount).toBe(1);

    expect(await host.setResolved(more.id, true)).toBe(true);
    expect([...openNotesByRow(host.getSnapshot())]).toEqual([[3, 1]]);
    expect(host.getSnapshot().test?.newCount).toBe(0);
    expect(await host.setResolved(onRow.id, true)).toBe(true);
    expect(openNotesByRow(host.getSnapshot()).size).toBe(0);
  });

  it("a failed reply or resolve answers false and changes nothing", async () => {
    const { host, manager, client } = await setUp();
    const note = client.addNote(PATTERN_ID, { rowIndex: 0 });
    await manager.refreshNotes(CHART);
    client.failures.updateNote = ["offline", "offline"];
    const before = host.getSnapshot();
    expect(await host.reply(note.id, "Thanks")).toBe(false);
    expect(await host.setResolved(note.id, true)).toBe(false);
    expect(host.getSnapshot()).toBe(before);
    expect(await host.reply(note.id, "Thanks")).toBe(true);
    expect(host.getSnapshot().test?.notes[0].replies.map((r) => r.body)).toEqual(["Thanks"]);
  });

  it("sends an update under the test's title and tells the outcome as a toast", async () => {
    const { host, client, toast } = await setUp();
    client.patterns.set(PATTERN_ID, {
      id: PATTERN_ID,
      purpose: "test",
      clientPatternId: CHART,
      title: "Tulips",
      version: 1,
      status: "active",
      openNotes: 0,
      updatedAt: client.serverTime,
    });
    await host.sendUpdate();
    expect(client.calls.at(-1)).toMatchObject({ op: "put", arg: { purpose: "test", snapshot: { title: "Tulips" } } });
    expect(toast).toHaveBeenLastCalledWith("share.send.updated", "success");
    client.failures.put = ["offline"];
    await host.sendUpdate();
    expect(toast).toHaveBeenLastCalledWith('share.problem.offline {"host":"share.test"}');
  });

  it("runs the share commands for the foot buttons and the phone", async () => {
    const { host, runCommand } = await setUp();
    host.manageTesters();
    host.followOnPhone();
    expect(runCommand.mock.calls).toEqual([["share.sendToTesters"], ["share.followOnPhone"]]);
  });
});

describe("the follow part of the snapshot and setCurrentRow", () => {
  const FOLLOW = { patternId: PATTERN_ID, base: null, version: 1, link: LINK };
  const progress: ProgressRecord = { unit: "rows", total: 40, current: 2, done: [0, 1], updatedAt: 1_000 };

  it("follow holds the progress record's current row, its done rows and the manager's counter", async () => {
    const { host, manager } = await setUp({ record: { follow: FOLLOW }, progress });
    const snapshot = host.getSnapshot();
    expect(snapshot.test).toBeNull();
    expect(snapshot.follow).toEqual({ current: 2, done: new Set([0, 1]), rev: manager.getVersion() });
  });

  it.each([
    ["moves the current row of a followed chart", { follow: FOLLOW }, progress, 7, { current: 7, done: [0, 1] }],
    ["leaves a chart without a follow alone", { test: testRecord() }, progress, 7, { current: 2, done: [0, 1] }],
    ["leaves a chart without progress alone", { follow: FOLLOW }, undefined, 7, null],
    ["does nothing for no row", { follow: FOLLOW }, progress, null, { current: 2, done: [0, 1] }],
    ["keeps a row past the end within the rows", { follow: FOLLOW }, progress, 99, { current: 39, done: [0, 1] }],
  ])("%s", async (_, record, start, index, expected) => {
    const { host, store, subject } = await setUp({ record, progress: start });
    host.setCurrentRow(index);
    expect(rows(store.get(subject))).toEqual(expected);
  });

  it("stores the moved record with the time and the tab's name, and the snapshot follows", async () => {
    const { host, store, subject } = await setUp({ record: { follow: FOLLOW }, progress });
    const before = host.getSnapshot();
    host.setCurrentRow(4);
    expect(store.list()[0]).toMatchObject({ name: "Tulips", record: { current: 4, updatedAt: 5_000 } });
    expect(store.get(subject)?.current).toBe(4);
    const after = host.getSnapshot();
    expect(after).not.toBe(before);
    expect(after.follow?.current).toBe(4);
  });
});
