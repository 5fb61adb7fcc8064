import { describe, expect, it, vi } from "vitest";
import { createPattern, type PaletteKey } from "../../document";
import type { ShareSnapshot } from "../../sharing";
import { shareSnapshotFor } from "../../sharing/snapshot/build";
import { MemoryStorage } from "../persistence/testing/memory-storage";
import { linkDaysUntil, utcDateAfter } from "./link-days";
import { ShareManager } from "./manager";
import { ENDED_TESTS_FILE, readShares, SHARES_FILE } from "./records";
import { testUpdateSnapshot } from "./snapshots";
import { FakeShareClient, shareDepsFor, twoColourChart } from "./testing";

const CHART = "chart-1";

function snapshot(title = "Tulips", extra: { designer?: string; note?: string } = {}): ShareSnapshot {
  return shareSnapshotFor(twoColourChart(CHART, 2, 2, [1, 2, 2, 1], 0), { title, ...extra });
}

async function setUp(files: Record<string, string> = {}) {
  const storage = new MemoryStorage();
  for (const [name, text] of Object.entries(files)) storage.put(name, text);
  const client = new FakeShareClient();
  const logged: [string, unknown][] = [];
  const manager = new ShareManager(
    shareDepsFor(client, storage, { log: { info: (event, fields) => logged.push([event, fields]) } }),
  );
  await manager.flush();
  return { storage, client, manager, logged };
}

async function started(names = ["Ann", "Bea"]) {
  const world = await setUp();
  const result = await world.manager.startTest(CHART, snapshot(), names, 60);
  if (!result.ok) throw new Error(result.problem);
  await world.manager.flush();
  return { ...world, test: result.value };
}

describe("link days", () => {
  const midnight = Date.parse("2026-12-17T00:00:00Z");
  it.each([1_000, 12 * 3_600_000, 86_399_000])(
    "the default end date gives 60 or 61 days (%i ms into the day)",
    (into) => {
      const now = midnight + into;
      const days = linkDaysUntil(utcDateAfter(now, 60), now, 180);
      expect([60, 61]).toContain(days);
    },
  );

  it.each([
    ["a date past the most", "2027-12-31", 30, 30],
    ["a date already gone", "2026-12-01", 180, 1],
    ["tomorrow", "2026-12-18", 180, 1],
    ["a date that does not parse", "soon", 90, 90],
  ])("%s is kept within 1 and the most", (_, date, max, days) => {
    expect(linkDaysUntil(date, midnight + 20 * 3_600_000, max)).toBe(days);
  });
});

describe("ShareManager", () => {
  it("starts a test: one link a tester, the record written, the log without names or links", async () => {
    const { manager, storage, logged, test } = await started();
    expect(test.links.map((link) => link.label)).toEqual(["Ann", "Bea"]);
    expect(test).toMatchObject({ title: "Tulips", version: 1, notesSince: null, rowHashes: expect.any(Array) });
    expect(snapshot().rows.length).toBeGreaterThan(0);
    expect(test.rowHashes).toHaveLength(snapshot().rows.length);
    await manager.flush();
    expect(readShares(storage.text(SHARES_FILE)).get(CHART)?.test).toEqual(test);
    expect(logged).toEqual([["share.test.started", { testers: 2, rows: snapshot().rows.length }]]);
  });

  it("revokes the links made and ends the new shared pattern when a later link fails", async () => {
    const { manager, client, storage } = await setUp();
    client.failures.createLink = [null, "cap"];
    expect(await manager.startTest(CHART, snapshot(), ["Ann", "Bea"], 60)).toEqual({ ok: false, problem: "cap" });
    expect([...client.links.values()].map((link) => link.revokedAt !== null)).toEqual([true]);
    expect([...client.patterns.values()].map((p) => p.status)).toEqual(["ended"]);
    expect(manager.test(CHART)).toBeNull();
    await manager.flush();
    expect(storage.text(SHARES_FILE)).toBeNull();
  });

  it("keeps a running test's shared pattern when a new start's link fails", async () => {
    const { manager, client, test } = await started(["Ann"]);
    client.failures.createLink = ["rate"];
    expect(await manager.startTest(CHART, snapshot("Again"), ["Cy"], 60)).toEqual({ ok: false, problem: "rate" });
    expect(client.patterns.get(test.patternId)?.status).toBe("active");
    expect(manager.test(CHART)).toEqual(test);
  });

  it("marks a removed tester whose link the service no longer knows", async () => {
    const { manager, client, test } = await started();
    client.links.delete(test.links[0].id);
    expect(await manager.removeTester(CHART, test.links[0].id)).toEqual({ ok: true, value: true });
    expect(manager.test(CHART)?.links.map((link) => link.revokedAt !== null)).toEqual([true, false]);
    client.failures.revoke = ["server"];
    expect(await manager.removeTester(CHART, test.links[1].id)).toEqual({ ok: false, problem: "server" });
    expect(manager.test(CHART)?.links[1].revokedAt).toBeNull();
  });

  it("answers notFound for operations on a chart without a test", async () => {
    const { manager } = await setUp();
    for (const result of await Promise.all([
      manager.addTester(CHART, "Ann", 60),
      manager.removeTester(CHART, "x"),
      manager.sendUpdate(CHART, snapshot()),
      manager.reply(CHART, "n", "Thanks"),
      manager.setResolved(CHART, "n", true),
    ]))
      expect(result).toEqual({ ok: false, problem: "notFound" });
    expect(await manager.endTest(CHART)).toEqual({ ok: true, value: [] });
    expect(await manager.refreshNotes(CHART)).toEqual({ ok: true, value: 0 });
  });

  it("ends a test the service no longer knows, keeping its notes, and appends a second test's notes after the first", async () => {
    const { manager, client, storage, test } = await started();
    const first = client.addNote(test.patternId);
    client.patterns.delete(test.patternId);
    const end = await manager.endTest(CHART);
    expect(end).toEqual({ ok: true, value: [first] });
    expect(manager.test(CHART)).toBeNull();

    const again = await manager.startTest(CHART, snapshot(), ["Cy"], 60);
    if (!again.ok) throw new Error(again.problem);
    const second = client.addNote(again.value.patternId);
    expect(await manager.endTest(CHART)).toEqual({ ok: true, value: [second] });
    expect(storage.json(ENDED_TESTS_FILE)).toEqual({ [CHART]: [first, second] });
  });

  it("keeps the test running when its notes cannot be archived", async () => {
    const { manager, client, storage, test } = await started();
    client.addNote(test.patternId);
    storage.failWhen((op, name) => op === "writeBytes" && name === ENDED_TESTS_FILE);
    expect(await manager.endTest(CHART)).toEqual({ ok: false, problem: "storage" });
    expect(client.calls.filter((call) => call.op === "end")).toEqual([]);
    expect(manager.test(CHART)?.notes).toHaveLength(1);

    storage.failWhen(null);
    client.failures.end = ["server"];
    expect(await manager.endTest(CHART)).toEqual({ ok: false, problem: "server" });
    expect(await manager.endTest(CHART)).toMatchObject({ ok: true });
    expect((storage.json(ENDED_TESTS_FILE) as Record<string, unknown[]>)[CHART]).toHaveLength(1);
  });

  it("keeps an archive that is not JSON aside before writing a new one", async () => {
    const { manager, client, storage, test } = await started();
    storage.put(ENDED_TESTS_FILE, "{broken");
    client.addNote(test.patternId);
    expect(await manager.endTest(CHART)).toMatchObject({ ok: true });
    expect(storage.names().some((name) => name.startsWith(`${ENDED_TESTS_FILE}.unreadable-`))).toBe(true);
  });

  it("sends an update with the stored title only", async () => {
    const world = await setUp();
    const first = await world.manager.startTest(CHART, snapshot("Tulips", { designer: "Ann", note: "Hi" }), ["A"], 60);
    if (!first.ok) throw new Error(first.problem);
    const palette = [
      { key: 1 as PaletteKey, name: "Red", abbrev: "A", rgb: { r: 1, g: 2, b: 3 }, symbolId: "", order: 0 },
    ];
    const pattern = createPattern({ craft: "graphghan", cols: 3, rows: 1, id: CHART, palette });
    pattern.cells.set([1, 1, 1]);
    const update = await testUpdateSnapshot(pattern, first.value, null);
    expect(await world.manager.sendUpdate(CHART, update)).toEqual({ ok: true, value: 2 });
    const puts = world.client.calls.filter((call) => call.op === "put").map((call) => call.arg);
    expect(puts[0]).toMatchObject({ snapshot: { designer: "Ann", note: "Hi" } });
    expect(puts[1]).toMatchObject({ snapshot: { title: "Tulips", designer: null, note: null } });
    expect(world.manager.test(CHART)?.rowHashes).toHaveLength(update.rows.length);
  });

  it("keeps a tester added while notes arrive, and the notes", async () => {
    const { manager, client, test } = await started(["Ann"]);
    const note = client.addNote(test.patternId);
    const release = client.hold("notes");
    const refreshing = manager.refreshNotes(CHART);
    await vi.waitFor(() => expect(manager.isChecking(CHART)).toBe(true));
    expect(await manager.addTester(CHART, "Bea", 30)).toMatchObject({ ok: true, value: { label: "Bea" } });
    release();
    expect(await refreshing).toEqual({ ok: true, value: 1 });
    expect(manager.isChecking(CHART)).toBe(false);
    expect(manager.test(CHART)).toMatchObject({
      links: [{ label: "Ann" }, { label: "Bea" }],
      notes: [note],
      notesSince: client.serverTime,
    });
  });

  it("changes nothing when the test ended while a reply was on its way", async () => {
    const { manager, client } = await started(["Ann"]);
    const release = client.hold("createLink");
    const adding = manager.addTester(CHART, "Bea", 30);
    await manager.endTest(CHART);
    release();
    await adding;
    expect(manager.test(CHART)).toBeNull();
  });

  it("merges notes by id in creation order, counts new ones and tells changed rows", async () => {
    const { manager, client, test } = await started(["Ann"]);
    const late = client.addNote(test.patternId, {
      createdAt: "2026-12-17T09:00:00.000Z",
      rowIndex: 0,
      rowHash: "00000000",
    });
    const early = client.addNote(test.patternId, { createdAt: "2026-12-17T08:00:00.000Z" });
    await manager.refreshNotes(CHART);
    expect(manager.test(CHART)?.notes.map((note) => note.id)).toEqual([early.id, late.id]);
    expect(manager.newCount(CHART)).toBe(2);
    expect(manager.rowChanged(CHART, late)).toBe(true);
    expect(manager.rowChanged(CHART, { ...late, rowHash: test.rowHashes[0] })).toBe(false);
    manager.markSeen(CHART);
    const version = manager.getVersion();
    manager.markSeen(CHART);
    expect(manager.getVersion()).toBe(version);
    expect(await manager.setResolved(CHART, early.id, true)).toMatchObject({ ok: true });
    expect(manager.test(CHART)?.notes[0].status).toBe("resolved");
    expect(manager.newCount(CHART)).toBe(0);
  });

  it("marks every link revoked when the service no longer knows the shared pattern", async () => {
    const { manager, client, test } = await started();
    await manager.removeTester(CHART, test.links[0].id);
    const removedAt = manager.test(CHART)?.links[0].revokedAt;
    client.failures.notes = ["notFound"];
    expect(await manager.refreshNotes(CHART)).toEqual({ ok: false, problem: "notFound" });
    const links = manager.test(CHART)?.links ?? [];
    expect(links[0].revokedAt).toBe(removedAt);
    expect(links[1].revokedAt).not.toBeNull();
  });

  it("writes again after a failed write", async () => {
    const { manager, client, storage, test } = await started(["Ann"]);
    storage.failWhen((op, name) => op === "writeBytes" && name === SHARES_FILE);
    client.addNote(test.patternId);
    await manager.refreshNotes(CHART);
    await manager.flush();
    expect(readShares(storage.text(SHARES_FILE)).get(CHART)?.test?.notes).toEqual([]);
    storage.failWhen(null);
    manager.markSeen(CHART);
    await manager.flush();
    expect(readShares(storage.text(SHARES_FILE)).get(CHART)?.test?.notes).toHaveLength(1);
  });
});

describe("reading shares.json", () => {
  const test = {
    patternId: "p",
    title: "T",
    version: 2,
    links: [],
    notes: [],
    notesSince: null,
    seen: [],
    rowHashes: [],
  };
  const link = {
    id: "l9",
    label: null,
    url: "https://marrowlace.orlendale.com/9",
    expiresAt: null,
    revokedAt: null,
    firstUsedAt: "2026-12-17T10:00:00.000Z",
  };
  it.each([
    ["a missing file", null, []],
    ["text that is not JSON", "{", []],
    ["an array", JSON.stringify([{ test }]), []],
    ["a bad key and a good one", JSON.stringify({ "bad key": { test }, "../x": { test }, ok: { test } }), ["ok"]],
    ["an entry with neither record", JSON.stringify({ a: { test: { patternId: 3, links: [] } }, b: 5 }), []],
    ["a test without links", JSON.stringify({ a: { test: { patternId: "p" } } }), []],
    ["a follow record only", JSON.stringify({ a: { follow: { patternId: "p", link, base: { marks: 1 } } } }), ["a"]],
    ["a follow record without a link", JSON.stringify({ a: { follow: { patternId: "p", base: null } } }), []],
  ])("%s", (_, text, ids) => {
    expect([...readShares(text).keys()]).toEqual(ids);
  });

  it("repairs the fields of a test and drops what does not fit", () => {
    const text = JSON.stringify({
      a: {
        test: {
          patternId: "p",
          links: [
            { id: "l1", url: "https://marrowlace.orlendale.com/1", label: 4 },
            "junk",
            { id: "l2" },
            // A link planted in the file that goes elsewhere is never shown or copied.
            { id: "l3", url: "javascript:alert(1)" },
            { id: "l4", url: "https://marrowlace.orlendale.com/s/\u202egpj.exe" },
          ],
          notes: [{ id: "not a note" }],
          seen: "all",
          rowHashes: [1, "abcd0123"],
          version: -1,
          notesSince: 7,
        },
        follow: { patternId: "f", link, version: "2", base: { unit: "rows", marks: "bad" }, extra: true },
      },
    });
    expect(readShares(text).get("a")).toEqual({
      test: {
        patternId: "p",
        title: "",
        version: 0,
        links: [
          {
            id: "l1",
            url: "https://marrowlace.orlendale.com/1",
            label: null,
            expiresAt: null,
            revokedAt: null,
            firstUsedAt: null,
          },
        ],
        notes: [],
        notesSince: null,
        seen: [],
        rowHashes: ["abcd0123"],
      },
      follow: { patternId: "f", link, version: 0, base: null },
    });
  });
});

describe("refreshing links", () => {
  it("takes the opened time and expiry from the service and keeps a local removal", async () => {
    const { manager, client, test } = await started();
    await manager.removeTester(CHART, test.links[1].id);
    const [first, second] = test.links.map((link) => link.id);
    client.links.set(first, { ...client.links.get(first)!, firstUsedAt: "2026-12-17T11:00:00.000Z" });
    client.links.set(second, { ...client.links.get(second)!, revokedAt: null });
    expect(await manager.refreshLinks(CHART)).toEqual({ ok: true, value: 2 });
    const links = manager.test(CHART)!.links;
    expect(links[0]).toMatchObject({ firstUsedAt: "2026-12-17T11:00:00.000Z", revokedAt: null });
    expect(links[1].revokedAt).not.toBeNull();
  });
});
