import { describe, expect, it } from "vitest";
import { MemoryStorage } from "../testing/memory-storage";
import { RecentsStore, RECENTS_FILE, type RecentTouch } from "./recents-store";
import { thumbnailDataUrl, type RecentEntry } from "./recent-entry";

const chart = (path: string, extra: Partial<RecentTouch> = {}): RecentTouch => ({
  path,
  name: path.replace(/^\/c\//, ""),
  craft: "crossStitch",
  cols: 10,
  rows: 20,
  ...extra,
});

async function storeWith(storage = new MemoryStorage(() => 5_000)) {
  let now = 1_000;
  const store = new RecentsStore(storage, { clock: { now: () => now++, setTimeout, clearTimeout } });
  await store.load();
  return { store, storage };
}

describe("RecentsStore", () => {
  it("keeps 30 entries: the 31st drops the oldest unpinned one; pinned ones stay first however old", async () => {
    const { store, storage } = await storeWith();
    store.touch(chart("/c/old-pinned", { openedAt: 1 }));
    store.pin("/c/old-pinned", true);
    for (let i = 0; i < 30; i++) store.touch(chart(`/c/${i}`));
    const paths = store.list().map((e) => e.path);
    expect(paths).toHaveLength(30);
    expect(paths[0]).toBe("/c/old-pinned");
    expect(paths[1]).toBe("/c/29");
    expect(paths).not.toContain("/c/0");
    await store.whenWritten();
    expect((storage.json(RECENTS_FILE) as RecentEntry[]).map((e) => e.path)).toEqual(paths);
  });

  it("touch moves a path to the top, keeping its pin and its thumbnail unless a new one comes", async () => {
    const { store } = await storeWith();
    store.touch(chart("/c/a", { thumb: "data:image/png;base64,AA==" }));
    store.pin("/c/a", true);
    store.touch(chart("/c/b"));
    store.touch(chart("/c/a", { name: "renamed" }));
    expect(store.list().filter((e) => e.path === "/c/a")).toEqual([
      expect.objectContaining({ name: "renamed", pinned: true, thumb: "data:image/png;base64,AA==" }),
    ]);
    store.touch(chart("/c/a", { thumb: "data:image/png;base64,AQ==" }));
    expect(store.list()[0].thumb).toBe("data:image/png;base64,AQ==");
  });

  it("move, remove, clear and restore", async () => {
    const { store } = await storeWith();
    for (const p of ["/c/a", "/c/b", "/c/c"]) store.touch(chart(p));
    store.move("/c/a", "/c/b", "B");
    expect(store.list().map((e) => [e.path, e.name])).toEqual([
      ["/c/c", "c"],
      ["/c/b", "B"],
    ]);
    const removed = store.remove("/c/c");
    expect(removed?.path).toBe("/c/c");
    expect(store.remove("/c/none")).toBeNull();
    const cleared = store.clear();
    expect(store.list()).toEqual([]);
    store.touch(chart("/c/b", { name: "new" }));
    store.restore([...cleared, removed!]);
    expect(store.list().map((e) => [e.path, e.name])).toEqual([
      ["/c/b", "new"],
      ["/c/c", "c"],
    ]);
  });

  it("reads only entries with the required fields and takes optional ones only when well-formed", async () => {
    const storage = new MemoryStorage();
    const good = { path: "/a", name: "A", craft: "c2c", cols: 1, rows: 2, openedAt: 3 };
    storage.put(
      RECENTS_FILE,
      JSON.stringify([
        { ...good, garment: true, pinned: true, thumb: "data:image/png;base64,AA==", progress: 0.5 },
        { ...good, path: "/b", garment: "yes", pinned: 1, thumb: "data:image/jpeg;base64,AA==", progress: 1.5 },
        { ...good, path: "/c", craft: "embroidery" },
        { ...good, path: "/d", cols: "1" },
        { ...good, name: null },
        7,
      ]),
    );
    const { store } = await storeWith(storage);
    expect(store.list()).toEqual([
      {
        path: "/a",
        name: "A",
        craft: "c2c",
        garment: true,
        cols: 1,
        rows: 2,
        openedAt: 3,
        pinned: true,
        thumb: "data:image/png;base64,AA==",
        progress: 0.5,
      },
      { path: "/b", name: "A", craft: "c2c", cols: 1, rows: 2, openedAt: 3, pinned: false },
    ]);
  });

  it("an unreadable file reads as empty and is moved aside before it is rewritten", async () => {
    const storage = new MemoryStorage(() => 77);
    storage.put(RECENTS_FILE, "{not json");
    const { store } = await storeWith(storage);
    expect(store.list()).toEqual([]);
    store.touch(chart("/c/a"));
    await store.whenWritten();
    expect(storage.text(`${RECENTS_FILE}.unreadable-77`)).toBe("{not json");
    expect((storage.json(RECENTS_FILE) as RecentEntry[])[0].path).toBe("/c/a");
  });

  it("a failed write keeps the list and the next change writes it", async () => {
    const { store, storage } = await storeWith();
    storage.failWhen((op) => op === "writeBytes");
    store.touch(chart("/c/a"));
    await store.whenWritten();
    expect(storage.text(RECENTS_FILE)).toBeNull();
    storage.failWhen(null);
    store.touch(chart("/c/b"));
    await store.whenWritten();
    expect((storage.json(RECENTS_FILE) as RecentEntry[]).map((e) => e.path)).toEqual(["/c/b", "/c/a"]);
  });

  it("thumbnails are PNG data URLs in standard Base64", () => {
    expect(thumbnailDataUrl(new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0xff]))).toBe("data:image/png;base64,iVBOR/8=");
  });
});
