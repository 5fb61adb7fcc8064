import { describe, expect, it } from "vitest";
import { PersistenceError } from "../errors";
import { KEEP_MS } from "../storage";
import { MemoryStorage } from "../testing/memory-storage";
import { REVERT_INDEX, RevertStore } from "./revert-store";

const NOW = 10_000_000_000;
const clockAt = (now: number) => ({ now: () => now, setTimeout, clearTimeout });
const same = (a: string, b: string) => a === b;

describe("RevertStore", () => {
  it("keeps a copy and reads it back; the newest copy of a path wins", async () => {
    const storage = new MemoryStorage();
    let now = NOW;
    const store = new RevertStore(storage, { clock: { now: () => now, setTimeout, clearTimeout } });
    const first = await store.keep("tab1", "/c/rose.marrowlace", new Uint8Array([1]));
    now += 5;
    await store.keep("tab1-other", "/c/rose.marrowlace", new Uint8Array([2]));
    expect(first).toEqual({ file: `tab1-${NOW}.marrowlace`, path: "/c/rose.marrowlace", savedAt: NOW });
    const latest = store.latestFor("/C/ROSE.marrowlace", (a, b) => a.toLowerCase() === b.toLowerCase());
    expect(latest?.file).toBe(`tab1-other-${NOW + 5}.marrowlace`);
    expect(await store.read(latest!)).toEqual(new Uint8Array([2]));
    expect(store.latestFor("/c/other.marrowlace", same)).toBeNull();
    expect((storage.json(REVERT_INDEX) as unknown[]).length).toBe(2);
  });

  it("load drops copies older than 30 days with their files and rewrites the index", async () => {
    const storage = new MemoryStorage();
    const entries = [
      { file: "old.marrowlace", path: "/a", savedAt: NOW - KEEP_MS - 1 },
      { file: "edge.marrowlace", path: "/a", savedAt: NOW - KEEP_MS },
    ];
    storage.put(REVERT_INDEX, JSON.stringify(entries));
    storage.put("revert/old.marrowlace", "o");
    storage.put("revert/edge.marrowlace", "e");
    const store = new RevertStore(storage, { clock: clockAt(NOW) });
    await store.load();
    expect(storage.names()).toEqual(["revert/edge.marrowlace", REVERT_INDEX]);
    expect(storage.json(REVERT_INDEX)).toEqual([entries[1]]);
  });

  it("index entries whose file name could leave the folder are never read or deleted", async () => {
    const storage = new MemoryStorage();
    const crafted = ["../recents.json", "/etc/passwd", "a/../../b", ".hidden", "x."];
    storage.put(REVERT_INDEX, JSON.stringify(crafted.map((file) => ({ file, path: "/a", savedAt: 1 }))));
    storage.put("recents.json", "[]");
    const store = new RevertStore(storage, { clock: clockAt(NOW) });
    await store.load();
    expect(store.latestFor("/a", same)).toBeNull();
    expect(await store.read({ file: "../recents.json", path: "/a", savedAt: NOW })).toBeNull();
    expect(storage.log.filter((c) => c.op === "remove" || c.op === "readBytes")).toEqual([]);
    expect(storage.text("recents.json")).toBe("[]");
  });

  it("refuses a tab id that would not make a safe file name", async () => {
    const store = new RevertStore(new MemoryStorage(), { clock: clockAt(NOW) });
    await expect(store.keep("../x", "/a", new Uint8Array())).rejects.toBeInstanceOf(PersistenceError);
  });

  it("a failed copy write reaches the caller and adds nothing to the index", async () => {
    const storage = new MemoryStorage();
    storage.failWhen((op, name) => op === "writeBytes" && name.endsWith(".marrowlace"));
    const store = new RevertStore(storage, { clock: clockAt(NOW) });
    await expect(store.keep("tab1", "/a", new Uint8Array([1]))).rejects.toThrow(/disk failure/);
    expect(store.latestFor("/a", same)).toBeNull();
    expect(storage.text(REVERT_INDEX)).toBeNull();
  });

  it("an unreadable index reads as empty and is moved aside before the next write", async () => {
    const storage = new MemoryStorage(() => 3);
    storage.put(REVERT_INDEX, "garbage");
    const store = new RevertStore(storage, { clock: clockAt(NOW) });
    await store.keep("tab1", "/a", new Uint8Array([1]));
    expect(storage.text(`${REVERT_INDEX}.unreadable-3`)).toBe("garbage");
    expect(storage.json(REVERT_INDEX)).toEqual([{ file: `tab1-${NOW}.marrowlace`, path: "/a", savedAt: NOW }]);
  });
});
