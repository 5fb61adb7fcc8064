import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { StorageScope } from "../../base/services/types";
import type { FontStoreStorage } from "./kept-file";
import { FONT_MEASURES_FILE, FontMeasures, MAX_MEASURED_FONTS, MEASURES_SAVE_DELAY_MS } from "./measures";
import { readableMinimum, type FontMeasureFacts } from "../index";
import { FONT_PREFS_FILE, FontPrefs } from "./prefs";
import { CLIPART_PREFS_FILE, ClipArtPrefs } from "./clipart-prefs";
import { USER_FONT_INDEX_FILE, UserFontIndexFile } from "./user-index";
import { LibraryStore } from "./library";
import { LIBRARY_FILE, readLibraryFile, writeLibraryFile, type MotifItem } from "../../lettering";

/** Files in memory by "scope/name", with reads that fail and moves aside that fail on demand. */
function memoryStorage(files: Record<string, string> = {}) {
  const stored = new Map(Object.entries(files));
  const aside: string[] = [];
  const faults = { read: false, keepAside: false, write: false };
  const path = (scope: StorageScope, name: string) => `${scope}/${name}`;
  const storage: FontStoreStorage = {
    async readText(scope, name) {
      if (faults.read) throw new Error("read failed");
      return stored.get(path(scope, name)) ?? null;
    },
    async writeText(scope, name, text) {
      if (faults.write) throw new Error("disk full");
      stored.set(path(scope, name), text);
    },
    async keepAside(scope, name) {
      if (faults.keepAside) throw new Error("cannot move");
      const text = stored.get(path(scope, name));
      if (text === undefined) return null;
      stored.delete(path(scope, name));
      const moved = `${name}.unreadable-1`;
      stored.set(path(scope, moved), text);
      aside.push(moved);
      return moved;
    },
  };
  return { storage, stored, aside, faults };
}

const ID = (n: number) => `user:${n.toString(16).padStart(32, "0")}`;

describe("an unreadable font store file is kept aside before it is written over", () => {
  it.each([
    ["prefs: not JSON", "config", FONT_PREFS_FILE, "{favorites"],
    ["prefs: a list", "config", FONT_PREFS_FILE, "[]"],
    ["measures: version 2", "local", FONT_MEASURES_FILE, '{"v":2,"fonts":{}}'],
    ["user index: not a list", "local", USER_FONT_INDEX_FILE, '{"fonts":[]}'],
  ] as const)("%s", async (_, scope, name, text) => {
    const { storage, stored, aside } = memoryStorage({ [`${scope}/${name}`]: text });
    const errors: unknown[] = [];
    if (name === FONT_PREFS_FILE) {
      const prefs = new FontPrefs(storage, (e) => errors.push(e));
      await prefs.load();
      prefs.used("google:anton");
      await prefs.idle();
    } else if (name === FONT_MEASURES_FILE) {
      vi.useFakeTimers();
      const measures = new FontMeasures(
        storage,
        async () => ({ minRows: 9, pixel: false }),
        (e) => errors.push(e),
      );
      await measures.load();
      measures.remember("dl:x", { minRows: 9, pixel: false });
      await vi.advanceTimersByTimeAsync(MEASURES_SAVE_DELAY_MS);
      await measures.idle();
      vi.useRealTimers();
    } else {
      const index = new UserFontIndexFile(storage);
      expect(await index.read()).toEqual([]);
      await index.write([{ id: ID(1), family: "New" }]);
    }
    expect(aside).toEqual([`${name}.unreadable-1`]);
    expect(stored.get(`${scope}/${name}.unreadable-1`)).toBe(text);
    expect(stored.get(`${scope}/${name}`)).toBeDefined();
    expect(errors).toEqual([]);
  });

  it("leaves a file alone for the run when it can be neither read nor moved aside", async () => {
    const { storage, stored, faults } = memoryStorage({ [`local/${USER_FONT_INDEX_FILE}`]: "[" });
    faults.keepAside = true;
    const index = new UserFontIndexFile(storage);
    expect(await index.read()).toEqual([]);
    await expect(index.write([])).rejects.toThrow(/left as it is/);
    await expect(index.write([])).rejects.toThrow(/left as it is/);
    expect(stored.get(`local/${USER_FONT_INDEX_FILE}`)).toBe("[");
  });

  it("keeps a file that failed to read aside too, and writes a readable one in place", async () => {
    const { storage, aside, faults } = memoryStorage({ [`config/${FONT_PREFS_FILE}`]: '{"favorites":["a"]}' });
    faults.read = true;
    const errors: unknown[] = [];
    const prefs = new FontPrefs(storage, (e) => errors.push(e));
    await prefs.load();
    faults.read = false;
    prefs.toggleFavorite("b");
    await prefs.idle();
    expect([aside, errors.length]).toEqual([[`${FONT_PREFS_FILE}.unreadable-1`], 1]);
    const fine = memoryStorage({ [`config/${FONT_PREFS_FILE}`]: '{"favorites":["a"]}' });
    const kept = new FontPrefs(fine.storage, () => {});
    await kept.load();
    kept.toggleFavorite("b");
    await kept.idle();
    expect([fine.aside, fine.stored.get(`config/${FONT_PREFS_FILE}`)]).toEqual([
      [],
      '{"favorites":["a","b"],"recents":[]}',
    ]);
  });
});

describe("font preferences", () => {
  it("reads only distinct ids of 1 to 240 characters", async () => {
    const { storage } = memoryStorage({
      [`config/${FONT_PREFS_FILE}`]: JSON.stringify({
        favorites: ["a", "a", "", 5, "x".repeat(241), "b"],
        recents: Array.from({ length: 30 }, (_, i) => `r${i}`),
      }),
    });
    const prefs = new FontPrefs(storage, () => {});
    await prefs.load();
    expect(prefs.getState().favorites).toEqual(["a", "b"]);
    expect(prefs.getState().recents).toHaveLength(20);
  });

  it("toggles a favourite back and keeps the 20 most recent fonts, newest first", async () => {
    const { storage, stored } = memoryStorage();
    const prefs = new FontPrefs(storage, () => {});
    await prefs.load();
    prefs.toggleFavorite("google:anton");
    prefs.toggleFavorite("google:anton");
    expect(prefs.getState().favorites).toEqual([]);
    for (let i = 0; i < 25; i++) prefs.used(`f${i}`);
    prefs.used("f24");
    await prefs.idle();
    expect(prefs.getState().recents).toEqual(Array.from({ length: 20 }, (_, i) => `f${24 - i}`));
    expect(JSON.parse(stored.get(`config/${FONT_PREFS_FILE}`)!).recents[0]).toBe("f24");
  });
});

describe("clip-art preferences", () => {
  const load = async (file: object | undefined) => {
    const disk = memoryStorage(file ? { [`config/${CLIPART_PREFS_FILE}`]: JSON.stringify(file) } : {});
    const logged: [string, string][] = [];
    const writes: string[] = [];
    const storage: FontStoreStorage = {
      ...disk.storage,
      writeText: (scope, name, text) => (writes.push(text), disk.storage.writeText(scope, name, text)),
    };
    const prefs = new ClipArtPrefs(storage, (what, { error }) => logged.push([what, error]));
    await prefs.load();
    return { prefs, logged, writes, faults: disk.faults };
  };
  const ids = (n: number, prefix = "i") => Array.from({ length: n }, (_, i) => `${prefix}${i}`);

  it.each([
    ["1,500 favourites load as the first 1,000", { favourites: ids(1500) }, ids(1000), []],
    [
      "repeats and bad ids are dropped",
      { favourites: ["a", 7, "a", "", "b"], recent: ["r", "r", "q"] },
      ["a", "b"],
      ["r", "q"],
    ],
    ["30 recent load as the first 20", { recent: ids(30, "r") }, [], ids(20, "r")],
    ["a list where an object belongs is empty", [], [], []],
    ["no file is both lists empty", undefined, [], []],
  ])("%s", async (_, file, favourites, recent) => {
    const { prefs } = await load(file);
    expect(prefs.getState()).toEqual({ favourites, recent });
  });

  it("keeps Recent at 20 without repeats, and writes nothing when the first recent is used again", async () => {
    const { prefs, writes } = await load({ recent: ids(20, "r") });
    prefs.used("r5");
    prefs.used("new");
    expect(prefs.getState().recent).toEqual([
      "new",
      "r5",
      ...ids(20, "r")
        .filter((r) => r !== "r5")
        .slice(0, 18),
    ]);
    await prefs.idle();
    const before = writes.length;
    prefs.used("new");
    await prefs.idle();
    expect(writes.length).toBe(before);
    expect(JSON.parse(writes.at(-1)!).recent).toEqual(prefs.getState().recent);
  });

  it("keeps the last 1,000 favourites when one more is added, and toggles one back out", async () => {
    const { prefs, writes } = await load({ favourites: ids(1000) });
    prefs.toggleFavourite("extra");
    expect([prefs.getState().favourites.length, prefs.getState().favourites[0], prefs.isFavourite("extra")]).toEqual([
      1000,
      "i1",
      true,
    ]);
    prefs.toggleFavourite("i500");
    await prefs.idle();
    expect([prefs.isFavourite("i500"), JSON.parse(writes.at(-1)!).favourites.length]).toEqual([false, 999]);
  });

  it("logs a failed write with its message cut to 120 characters and keeps the state", async () => {
    const { prefs, logged, faults } = await load(undefined);
    faults.write = true;
    let heard = 0;
    prefs.subscribe(() => heard++);
    prefs.toggleFavourite("a");
    await prefs.idle();
    expect([prefs.getState().favourites, heard, logged]).toEqual([["a"], 1, [["clipart.prefs.failed", "disk full"]]]);
    const long = new ClipArtPrefs(
      { ...memoryStorage().storage, writeText: async () => Promise.reject(new Error("x".repeat(300))) },
      (what, { error }) => logged.push([what, error]),
    );
    long.used("a");
    await long.idle();
    expect(logged.at(-1)![1]).toHaveLength(120);
  });
});

describe("font measures", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const facts = (minRows: number | null): FontMeasureFacts => ({ minRows, pixel: false });

  it("measures the most recently requested key first and remembers failures for the run", async () => {
    const { storage } = memoryStorage();
    const order: string[] = [];
    let release!: () => void;
    const first = new Promise<void>((r) => (release = r));
    const measures = new FontMeasures(
      storage,
      async (bytes) => {
        order.push(String.fromCharCode(bytes[0]!));
        if (order.length === 1) await first;
        return facts(9);
      },
      () => {},
    );
    const bytesOf = (ch: string) => async () => new Uint8Array([ch.charCodeAt(0)]);
    measures.request("Z", bytesOf("Z"));
    await vi.advanceTimersByTimeAsync(0);
    measures.request("A", bytesOf("A"));
    measures.request("B", bytesOf("B"));
    measures.request("A", bytesOf("A"));
    measures.request("N", async () => null);
    measures.request("N", async () => null);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(["Z", "A", "B"]);
    expect([measures.get("A"), measures.unreadable("N"), measures.get("N")]).toEqual([facts(9), true, undefined]);
  });

  it("saves once after the delay, leaving out the oldest of 5,001 learned fonts, and reads back", async () => {
    const { storage, stored } = memoryStorage({
      [`local/${FONT_MEASURES_FILE}`]: JSON.stringify({
        v: 1,
        fonts: { old: { m: 7, p: 1 }, bad: { m: 7.5, p: 0 }, ["k".repeat(301)]: { m: 1, p: 0 } },
      }),
    });
    const measures = new FontMeasures(
      storage,
      async () => facts(null),
      () => {},
    );
    await measures.load();
    expect([measures.get("old"), measures.get("bad")]).toEqual([{ minRows: 7, pixel: true }, undefined]);
    for (let i = 0; i < MAX_MEASURED_FONTS; i++) measures.remember(`k${i}`, facts(i % 2 ? null : 10));
    await vi.advanceTimersByTimeAsync(MEASURES_SAVE_DELAY_MS - 1);
    expect(JSON.parse(stored.get(`local/${FONT_MEASURES_FILE}`)!).fonts.old).toBeDefined();
    await vi.advanceTimersByTimeAsync(1);
    await measures.idle();
    const saved = JSON.parse(stored.get(`local/${FONT_MEASURES_FILE}`)!);
    expect(Object.keys(saved.fonts)).toHaveLength(MAX_MEASURED_FONTS);
    expect([saved.fonts.old, saved.fonts.k0, saved.fonts.k1]).toEqual([undefined, { m: 10, p: 0 }, { m: null, p: 0 }]);
  });

  it.each([
    ["readable at 9, 10 and 11 but not 8", [9, 10, 11], 9],
    ["readable only at 7, 9, 10 and 11", [7, 9, 10, 11], 9],
    ["readable only at 23 and 24", [23, 24], 23],
    ["readable only at 24", [24], 24],
    ["readable at no size", [] as number[], null],
  ])("the readable minimum of a font %s", (_, sizes, minimum) => {
    const readable = Array.from({ length: 20 }, (_, i) => sizes.includes(5 + i));
    expect(readableMinimum(readable)).toBe(minimum);
  });
});

describe("the object library store", () => {
  const motif = (id: string, name: string): MotifItem => ({
    id,
    kind: "motif",
    name,
    category: "",
    tags: [],
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    cols: 1,
    rows: 1,
    swatches: [{ rgb: { r: 1, g: 2, b: 3 }, name: "" }],
    cells: [1],
  });
  const setUp = (text?: string) => {
    const memory = memoryStorage(text === undefined ? {} : { [`config/${LIBRARY_FILE}`]: text });
    const warnings: string[] = [];
    const store = new LibraryStore(memory.storage, { warn: (what) => warnings.push(what) });
    const saved = () =>
      readLibraryFile(JSON.parse(memory.stored.get(`config/${LIBRARY_FILE}`)!))?.items.map((i) => i.name);
    return { ...memory, warnings, store, saved };
  };

  it.each([
    ["not JSON", '{"version":1,"items":[{"id":"m"'],
    ["a newer version", '{"version":2,"items":[]}'],
  ])("keeps an unreadable file (%s) aside before the first save, and logs it", async (_, text) => {
    const { store, aside, stored, warnings, saved } = setUp(text);
    expect(await store.load()).toEqual([]);
    await store.update((items) => [...items, motif("m1", "Mine")]);
    expect(aside).toEqual([`${LIBRARY_FILE}.unreadable-1`]);
    expect(stored.get(`config/${aside[0]}`)).toBe(text);
    expect(saved()).toEqual(["Mine"]);
    expect(warnings).toEqual(["library.unreadable", "library.keptAside"]);
  });

  it("never writes over a file it could neither read nor keep aside", async () => {
    const { store, faults, stored } = setUp("garbage");
    faults.keepAside = true;
    await store.load();
    await expect(store.update((items) => [...items, motif("m1", "Mine")])).rejects.toThrow(/left as it is/);
    expect(stored.get(`config/${LIBRARY_FILE}`)).toBe("garbage");
  });

  it("reads a missing file as empty, and changes from two editors both stay", async () => {
    const { store, aside, saved, warnings } = setUp();
    await store.load();
    const seen: number[] = [];
    store.subscribe(() => seen.push(store.list().length));
    await Promise.all([
      store.update((items) => [...items, motif("a", "A")]),
      store.update((items) => [...items, motif("b", "B")]),
    ]);
    expect([saved(), seen, aside, warnings]).toEqual([["A", "B"], [1, 2], [], []]);
    await store.update((items) => items.filter((i) => i.id !== "a"));
    expect(saved()).toEqual(["B"]);
  });

  it("reads what it wrote, telling its listeners once the items are in", async () => {
    const { store } = setUp(writeLibraryFile([motif("a", "A")]));
    const seen: number[] = [];
    store.subscribe(() => seen.push(store.list().length));
    expect((await store.load()).map((i) => i.id)).toEqual(["a"]);
    expect(seen).toEqual([1]);
  });
});
