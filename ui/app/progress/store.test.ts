import { describe, expect, it } from "vitest";
import { faultyStorage } from "../../shell/stores/testing/storage";
import { newProgress, next, type ProgressRecord } from "./record";
import { ProgressStore } from "./store";
import { ProgressTracker } from "./tracker";
import type { ProgressSubject } from "./subject";

const chart = (key: string): ProgressSubject => ({ kind: "chart", key });
const marked = (updatedAt: number, total = 10): ProgressRecord =>
  next(newProgress("rows", total, updatedAt), updatedAt);

async function loadedStore(fileText?: string) {
  const fake = faultyStorage();
  if (fileText !== undefined) await fake.base.writeText("local", "progress.json", fileText);
  const store = new ProgressStore(fake.storage);
  await store.load();
  const stored = async () => JSON.parse((await fake.base.readText("local", "progress.json")) ?? "null") as unknown;
  return { store, fake, stored };
}

describe("ProgressStore", () => {
  it("writes the entries newest first with their fields in file order", async () => {
    const { store, stored } = await loadedStore();
    store.set(chart("/a.marrowlace"), marked(100), "A");
    store.set({ kind: "pdf", key: "/b.pdf" }, { ...marked(200), unit: "pages" }, "B");
    await store.flush();
    const file = (await stored()) as Record<string, unknown>[];
    expect(file.map((e) => e.key)).toEqual(["/b.pdf", "/a.marrowlace"]);
    expect(Object.keys(file[1] ?? {})).toEqual([
      "kind",
      "key",
      "name",
      "unit",
      "total",
      "current",
      "done",
      "updatedAt",
    ]);
    expect(file[1]).toEqual({
      kind: "chart",
      key: "/a.marrowlace",
      name: "A",
      unit: "rows",
      total: 10,
      current: 1,
      done: [0],
      updatedAt: 100,
    });
  });

  it("keeps the 300 most recently changed of 301 subjects", async () => {
    const { store, stored } = await loadedStore();
    for (let i = 0; i < 301; i++) store.set(chart(`/c${i}`), marked(1000 + ((i * 2) % 301)), `c${i}`);
    await store.flush();
    const keys = store.list().map((e) => e.key);
    expect(keys).toHaveLength(300);
    const oldest = `/c${Array.from({ length: 301 }, (_, i) => i).find((i) => (i * 2) % 301 === 0)}`;
    expect(keys).not.toContain(oldest);
    expect(((await stored()) as unknown[]).length).toBe(300);
  });

  it("an empty record deletes the entry, and writes nothing when there was none", async () => {
    const { store, fake } = await loadedStore();
    expect(store.set(chart("/x"), newProgress("rows", 5, 1), "X")).toBe(true);
    expect(fake.writes).toHaveLength(0);
    store.set(chart("/x"), marked(2), "X");
    store.set(chart("/x"), newProgress("rows", 5, 3), "X");
    await store.flush();
    expect(store.get(chart("/x"))).toBeNull();
    expect(fake.writes.map((w) => w.text)).toEqual([expect.stringContaining("/x"), "[]"]);
  });

  it("keeps only valid entries of the file and repairs their marks", async () => {
    const good = {
      kind: "chart",
      key: "/ok",
      name: 7,
      unit: "rows",
      total: 4,
      current: 9,
      done: [3, 1, 1, -1, 4, 2.5, "2"],
      updatedAt: 5,
    };
    const { store } = await loadedStore(
      JSON.stringify([
        good,
        { ...good, key: "" },
        { ...good, kind: "photo" },
        { ...good, unit: "stitches" },
        { ...good, total: 20_001 },
        { ...good, updatedAt: 1.5 },
        null,
      ]),
    );
    expect(store.isLoaded).toBe(true);
    expect(store.list()).toEqual([
      {
        kind: "chart",
        key: "/ok",
        name: "",
        record: { unit: "rows", total: 4, current: null, done: [1, 3], updatedAt: 5 },
      },
    ]);
  });

  it("a damaged file starts empty and is kept aside before the next change replaces it", async () => {
    const { store, fake } = await loadedStore("{not json");
    expect(store.isLoaded).toBe(true);
    expect(store.list()).toEqual([]);
    const aside = (await fake.base.list("local", "")).filter(
      (name) => name !== "progress.json" && name.startsWith("progress"),
    );
    expect(aside.length).toBe(1);
    expect(await fake.base.readText("local", aside[0] ?? "")).toBe("{not json");
  });

  it("marks made by a tracker after a damaged load go to a new file; the damaged one is kept aside as it was", async () => {
    const { store, fake, stored } = await loadedStore('[{"kind":"chart",');
    const tracker = new ProgressTracker({
      store,
      subject: chart("/c2c.marrowlace"),
      unit: "diagonals",
      total: 9,
      name: "C2C",
      labels: { mark: "Marked done", unmark: "Unmarked", move: "Moved", reset: "Started over" },
      canMark: () => true,
    });
    tracker.next();
    tracker.next();
    tracker.next();
    await store.flush();
    await expect(stored()).resolves.toEqual([
      expect.objectContaining({ key: "/c2c.marrowlace", done: [0, 1, 2], current: 3 }),
    ]);
    const aside = (await fake.base.list("local", "")).filter(
      (name) => name !== "progress.json" && name.startsWith("progress"),
    );
    expect(await Promise.all(aside.map((name) => fake.base.readText("local", name)))).toEqual(['[{"kind":"chart",']);
  });

  it.each([
    [
      "cannot be kept aside",
      async () => {
        throw new Error("os error 13: permission denied");
      },
    ],
    ["is gone when it should be kept aside", async () => null],
  ])("a damaged file that %s is never written over; changes stay in memory", async (_case, keepAside) => {
    const fake = faultyStorage();
    await fake.base.writeText("local", "progress.json", "{not json");
    const store = new ProgressStore({ ...fake.storage, keepAside });
    await store.load();
    expect(store.set(chart("/a"), marked(1), "A")).toBe(true);
    await store.flush();
    expect(store.get(chart("/a"))?.done).toEqual([0]);
    expect(await fake.base.readText("local", "progress.json")).toBe("{not json");
  });

  it("a frozen subject cannot change until every freeze is released", async () => {
    const { store } = await loadedStore();
    const a = chart("/a");
    store.set(a, marked(1), "A");
    const release1 = store.freezeMutations([a]);
    const release2 = store.freezeMutations([a, chart("/b")]);
    expect(store.set(a, marked(2, 20), "A")).toBe(false);
    store.clear(a);
    store.move(a, chart("/moved"), "M");
    expect(store.get(a)?.total).toBe(10);
    release1();
    release1();
    expect(store.canMutate(a)).toBe(false);
    release2();
    expect(store.canMutate(a)).toBe(true);
    store.move(a, chart("/moved"), "M");
    expect(store.get(a)).toBeNull();
    expect(store.list()).toEqual([expect.objectContaining({ key: "/moved", name: "M" })]);
  });

  it("ensure brings a stored record to the new total keeping its time, and starts anew for another unit", async () => {
    const { store } = await loadedStore();
    store.set(chart("/a"), { ...newProgress("rows", 120, 50), done: [5, 110], current: 115 }, "A");
    expect(store.ensure(chart("/a"), "rows", 100, "A", 999)).toEqual({
      unit: "rows",
      total: 100,
      done: [5],
      current: 99,
      updatedAt: 50,
    });
    expect(store.ensure(chart("/a"), "diagonals", 100, "A", 999)).toEqual(newProgress("diagonals", 100, 999));
  });

  it("a failed write keeps the change; the next one writes the whole list", async () => {
    const { store, fake, stored } = await loadedStore();
    fake.failWrites(1);
    store.set(chart("/a"), marked(1), "A");
    await store.flush();
    store.set(chart("/b"), marked(2), "B");
    await store.flush();
    expect(((await stored()) as { key: string }[]).map((e) => e.key)).toEqual(["/b", "/a"]);
  });
});
