import { describe, expect, it } from "vitest";
import { faultyStorage } from "../../shell/stores/testing/storage";
import { STASH_FILE, checkStashEntry, stashFileText, type StashEntry } from "..";
import { PersonFile, StashStore, backupName, stashStoreFor, type StoreLogFields } from ".";

const AT = new Date(2025, 2, 14, 14, 15, 3).getTime();
const BACKUP = "stash.unreadable-20250314-141503.json";

const own = (id: string, fields: Record<string, unknown> = {}) =>
  checkStashEntry({ id, kind: "own", name: id.slice(4), rgb: { r: 1, g: 2, b: 3 }, count: 2, ...fields }) as StashEntry;
const fileOf = (entries: unknown[], version: unknown = 1) => JSON.stringify({ version, entries }, null, 2);

/** A store over the faulty storage, holding `text` as stash.json when given, with its log. */
async function storeWith(text?: string, arrange: (fault: ReturnType<typeof faultyStorage>) => void = () => {}) {
  const fault = faultyStorage();
  if (text !== undefined) await fault.base.writeText("config", STASH_FILE, text);
  arrange(fault);
  const logged: { event: string; fields: StoreLogFields }[] = [];
  const log = (event: string, fields: StoreLogFields) => void logged.push({ event, fields });
  const store = new StashStore({ file: new PersonFile(fault.storage, STASH_FILE, { log, now: () => AT }), log });
  await store.load();
  const files = async () => (await fault.base.list("config", "")).sort();
  const read = (name = STASH_FILE) => fault.base.readText("config", name);
  return { fault, store, logged, events: () => logged.map((l) => l.event), files, read };
}

describe("the stash store's changes", () => {
  const store = () => {
    const s = new StashStore({ file: null });
    s.addMany([
      own("own:a", { count: 3, lots: [{ lot: "L1", skeins: 3 }] }),
      own("own:b", { count: 1 }),
      own("own:c", { count: "bitLeft" }),
    ]);
    return s;
  };

  it("leaves a count of bitLeft when lots are set to none with 0 unlabelled skeins, and answers the entry as it was", () => {
    const s = store();
    const before = s.get("own:a");
    expect(s.setLots("own:a", [], 0)).toBe(before);
    expect(s.get("own:a")).toMatchObject({ count: "bitLeft" });
    expect(s.get("own:a")).not.toHaveProperty("lots");
    expect(s.setLots("own:a", [], 0)).toBeUndefined();
    expect(s.setLots("own:b", [{ lot: "X", skeins: 2 }], 2.7)).toBeDefined();
    expect(s.get("own:b")).toMatchObject({ count: 4, lots: [{ lot: "X", skeins: 2 }] });
    s.setLots("own:b", [{ lot: "X", skeins: 990 }], 5000);
    expect(s.get("own:b")).toMatchObject({ count: 999 });
  });

  it("steps down only skeins without a lot number: 1 becomes bitLeft, and bitLeft removes the entry for undo", () => {
    const s = store();
    expect(s.stepDown("own:a")).toBeUndefined();
    expect(s.get("own:a")).toMatchObject({ count: 3 });
    s.stepDown("own:b");
    expect(s.get("own:b")).toMatchObject({ count: "bitLeft" });
    const removal = s.stepDown("own:c");
    expect(removal).toEqual({ entry: own("own:c", { count: "bitLeft" }), index: 2 });
    expect(s.get("own:c")).toBeUndefined();
    s.restore(removal!.entry, 99);
    expect(s.entries.map((e) => e.id)).toEqual(["own:a", "own:b", "own:c"]);
    s.restore(removal!.entry, 0);
    expect(s.entries).toHaveLength(3);
  });

  it("steps up to 999, keeps counts under the lots' sum raised, and adds only checked entries with new ids", () => {
    const s = store();
    s.stepUp("own:c");
    expect(s.get("own:c")?.count).toBe(1);
    s.setCount("own:b", 999);
    s.stepUp("own:b");
    expect(s.get("own:b")?.count).toBe(999);
    s.setCount("own:a", 1);
    expect(s.get("own:a")?.count).toBe(3);
    expect(s.add(own("own:a"))).toBe(false);
    expect(s.add({ ...own("own:d"), count: 0 } as StashEntry)).toBe(false);
    expect(s.addMany([own("own:d"), own("own:d"), own("own:e")]).map((e) => e.id)).toEqual(["own:d", "own:e"]);
  });

  it("without storage is loaded at once, never persistent, and keeps its changes in memory", async () => {
    const services = { storage: null };
    const s = stashStoreFor(services);
    expect(s.getSnapshot()).toMatchObject({ loaded: true, persistent: false });
    s.add(own("own:a"));
    await s.flush();
    expect(s.entries).toHaveLength(1);
    expect(stashStoreFor(services)).toBe(s);
    expect(stashStoreFor({ storage: null })).not.toBe(s);
  });
});

describe("the stash file through the store", () => {
  it("loads the file and saves every change in change order, the file's entries kept first", async () => {
    const fault = faultyStorage();
    await fault.base.writeText("config", STASH_FILE, fileOf([own("own:file")]));
    const s = stashStoreFor({ storage: fault.storage });
    s.add(own("own:early"));
    expect(s.getSnapshot().loaded).toBe(false);
    await s.load();
    await s.flush();
    expect(s.entries.map((e) => e.id)).toEqual(["own:file", "own:early"]);
    expect(fault.writes.map((w) => w.name)).toEqual([STASH_FILE]);
    const release = fault.hold();
    s.setCount("own:file", 5);
    s.remove("own:early");
    s.add(own("own:late"));
    release();
    await s.flush();
    expect(fault.mostAtOnce()).toBe(1);
    expect(fault.writes.slice(1).map((w) => JSON.parse(w.text).entries.map((e: StashEntry) => e.id))).toEqual([
      ["own:file", "own:early"],
      ["own:file"],
      ["own:file", "own:late"],
    ]);
    const text = await fault.base.readText("config", STASH_FILE);
    expect(text).toBe(stashFileText(s.entries));
    expect(text).toMatch(/^\{\n {2}"version"/);
    expect(text?.endsWith("\n")).toBe(false);
  });

  it("leaves a file it cannot read untouched, logs a 120-character message, and never writes", async () => {
    const { store, logged, read, fault } = await storeWith(fileOf([own("own:a")]), (f) => f.failReads(1));
    expect(logged).toEqual([
      { event: "personFile.readFailed", fields: { file: STASH_FILE, message: expect.any(String) } },
    ]);
    expect(logged[0].fields.message).toHaveLength(120);
    expect(store.getSnapshot()).toMatchObject({ loaded: true, problem: "unreadable", persistent: false, entries: [] });
    store.add(own("own:b"));
    await store.flush();
    expect(fault.writes).toEqual([]);
    expect(await read()).toBe(fileOf([own("own:a")]));
  });

  it.each([
    ["bad JSON", "{ entries: [", "Expected"],
    ['version "1"', fileOf([], "1"), 'unsupported version "1"'],
    ["version 0", fileOf([], 0), "unsupported version 0"],
  ])("moves a file of %s aside: a backup copy first, then the original removed", async (_, text, message) => {
    const { store, logged, files, read, events } = await storeWith(text);
    expect(events()).toEqual(["personFile.unreadable", "personFile.backedUp"]);
    expect(String(logged[0].fields.message)).toContain(message);
    expect(logged[1].fields).toEqual({ file: STASH_FILE, backup: BACKUP });
    expect(await files()).toEqual([BACKUP]);
    expect(await read(BACKUP)).toBe(text);
    expect(store.getSnapshot()).toMatchObject({ problem: "unreadable", persistent: true });
    store.add(own("own:new"));
    await store.flush();
    expect(JSON.parse((await read())!).entries).toHaveLength(1);
    store.acknowledgeProblem();
    expect(store.getSnapshot().problem).toBeNull();
  });

  it("leaves a bad file exactly as it is when its backup cannot be written, and saves nothing", async () => {
    const { store, events, files, read, fault } = await storeWith("not json", (f) => f.failCreates(1));
    expect(events()).toEqual(["personFile.unreadable", "personFile.backupFailed"]);
    expect(await files()).toEqual([STASH_FILE]);
    expect(await read()).toBe("not json");
    expect(store.getSnapshot()).toMatchObject({ problem: "unreadable", persistent: false });
    store.add(own("own:new"));
    await store.flush();
    expect(fault.writes).toEqual([]);
  });

  it("keeps a file of a newer version exactly as it is: no entries from it, no backup, not persistent", async () => {
    const text = fileOf([own("own:future")], 2);
    const { store, events, files, read, fault } = await storeWith(text);
    expect(events()).toEqual(["personFile.newerVersion"]);
    expect(store.getSnapshot()).toMatchObject({ problem: "newer", persistent: false, entries: [] });
    store.add(own("own:new"));
    await store.flush();
    expect(fault.writes).toEqual([]);
    expect(await files()).toEqual([STASH_FILE]);
    expect(await read()).toBe(text);
  });

  it.each([
    ["an entry that fails its checks", [own("own:a"), { ...own("own:b"), count: 1000 }]],
    [
      "two entries of one id (codes 0123 and 123)",
      [
        own("own:a"),
        { kind: "library", lineId: "x", code: "0123", count: 1 },
        { kind: "library", lineId: "x", code: "123", count: 2 },
      ],
    ],
  ])("backs up a file with %s first and keeps the original until the next save", async (_, stored) => {
    const text = fileOf(stored);
    const { store, events, files, read } = await storeWith(text);
    expect(events()).toEqual(["personFile.partlyUnreadable", "personFile.backedUp"]);
    expect(store.getSnapshot()).toMatchObject({ problem: "partly", persistent: true });
    expect(await files()).toEqual([STASH_FILE, BACKUP].sort());
    expect(await read()).toBe(text);
    expect(await read(BACKUP)).toBe(text);
    store.stepUp("own:a");
    await store.flush();
    expect(JSON.parse((await read())!).entries).toHaveLength(stored.length - 1);
  });

  it("never writes a backup over an earlier one", async () => {
    const { files } = await storeWith("{", (f) => void f.base.writeText("config", BACKUP, "an earlier backup"));
    expect(await files()).toEqual([BACKUP, backupName(STASH_FILE, AT, 2)].sort());
    expect(backupName(STASH_FILE, AT, 2)).toBe("stash.unreadable-20250314-141503-2.json");
    expect(backupName("notes", AT)).toBe("notes.unreadable-20250314-141503");
    expect(backupName(".hidden", AT)).toBe(".hidden.unreadable-20250314-141503");
  });

  it("logs a failed write, sets saveFailed, and clears it with the next good write", async () => {
    const { store, fault, logged } = await storeWith();
    fault.failWrites(1);
    store.add(own("own:a"));
    await store.flush();
    expect(store.getSnapshot().saveFailed).toBe(true);
    expect(logged).toEqual([{ event: "stash.saveFailed", fields: { message: "os error 112: disk full" } }]);
    store.add(own("own:b"));
    await store.flush();
    expect(store.getSnapshot().saveFailed).toBe(false);
    expect(JSON.parse((await fault.base.readText("config", STASH_FILE))!).entries).toHaveLength(2);
  });
});
