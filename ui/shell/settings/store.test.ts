import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { faultyStorage } from "../stores/testing/storage";
import { defaultSettings } from "./defaults";
import { SettingsWriteError } from "./errors";
import { SAVE_DELAY_MS, SettingsStore, SETTINGS_FILE } from "./store";
import type { SettingsRecord } from "./types";

beforeEach(() => {
  vi.useFakeTimers({ now: Date.UTC(2024, 4, 1) });
});
afterEach(() => {
  vi.useRealTimers();
});

const withScale =
  (uiScale: SettingsRecord["appearance"]["uiScale"]) =>
  (s: SettingsRecord): SettingsRecord => ({
    ...s,
    appearance: { ...s.appearance, uiScale },
  });

async function storeOver(fileText?: string) {
  const disk = faultyStorage(() => Date.now());
  if (fileText !== undefined) await disk.base.writeText("config", SETTINGS_FILE, fileText);
  const store = await SettingsStore.load(disk.storage, "en-GB");
  const file = () => disk.base.readText("config", SETTINGS_FILE);
  return { disk, store, file };
}

describe("SettingsStore.load", () => {
  it.each([
    ["no file", undefined],
    ["an empty file", ""],
  ])("%s gives the locale's defaults and writes nothing", async (_name, text) => {
    const { store, disk } = await storeOver(text);
    expect(store.get()).toEqual(defaultSettings("en-GB"));
    expect(store.keptAside).toBeNull();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(disk.writes).toHaveLength(0);
  });

  it.each([
    ["text that is not JSON", "{ appearance: "],
    ["JSON that is not an object", "[1, 2]"],
  ])("keeps aside a file holding %s before defaults can replace it", async (_name, text) => {
    const { store, disk } = await storeOver(text);
    expect(store.get()).toEqual(defaultSettings("en-GB"));
    expect(store.keptAside).toMatch(/^settings\.json\.unreadable-/);
    store.update(withScale(2));
    await store.flush();
    expect(await disk.base.readText("config", store.keptAside!)).toBe(text);
  });

  it("keeps aside a file that cannot be read", async () => {
    const disk = faultyStorage(() => Date.now());
    await disk.base.writeText("config", SETTINGS_FILE, "{}");
    disk.storage.readText = async () => {
      throw new Error("os error 5: access is denied");
    };
    const store = await SettingsStore.load(disk.storage, "en-US");
    expect(store.keptAside).toMatch(/^settings\.json\.unreadable-/);
  });

  it("normalises what it reads", async () => {
    const { store } = await storeOver(JSON.stringify({ appearance: { uiScale: 1.5 }, editor: { units: "imperial" } }));
    expect(store.get().appearance.uiScale).toBe(1.5);
    expect(store.get().editor).toMatchObject({ units: "imperial", terms: "UK" });
  });
});

describe("SettingsStore changes", () => {
  it("a change that returns the current record notifies nobody and writes nothing", async () => {
    const { store, disk } = await storeOver();
    const before = store.get();
    const listener = vi.fn();
    store.subscribe(listener);
    store.update((s) => s);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(listener).not.toHaveBeenCalled();
    expect(store.get()).toBe(before);
    expect(disk.writes).toHaveLength(0);
  });

  it("notifies in subscription order; a listener that updates again sees the new record", async () => {
    const { store } = await storeOver();
    const seen: string[] = [];
    store.subscribe(() => {
      seen.push(`a${store.get().appearance.uiScale}`);
      if (store.get().appearance.uiScale === 1.5) store.update(withScale(2));
    });
    store.subscribe(() => seen.push(`b${store.get().appearance.uiScale}`));
    store.update(withScale(1.5));
    expect(seen).toEqual(["a1.5", "a2", "b2", "b2"]);
  });

  it("normalises dismissed hints on the way in", async () => {
    const { store } = await storeOver();
    store.update((s) => ({ ...s, dismissedHints: ["a", "b", "a"] }));
    expect(store.get().dismissedHints).toEqual(["b", "a"]);
  });

  it("writes once, 400 ms after the last change of a burst, the last record in the file's form", async () => {
    const { store, disk, file } = await storeOver(JSON.stringify({ bogus: true }));
    store.update(withScale(1.25));
    await vi.advanceTimersByTimeAsync(300);
    store.update(withScale(1.5));
    await vi.advanceTimersByTimeAsync(300);
    store.update(withScale(2));
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS - 1);
    expect(disk.writes).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(disk.writes).toHaveLength(1);
    const text = await file();
    expect(text).toBe(JSON.stringify(store.get(), null, 2));
    expect(text).toMatch(/^\{\n {2}"version": 1,\n {2}"colorValueFormat": "hex",/);
    expect(text!.endsWith("}")).toBe(true);
    expect(JSON.parse(text!)).not.toHaveProperty("bogus");
    expect(JSON.parse(text!).appearance.uiScale).toBe(2);
  });
});

describe("SettingsStore.flush", () => {
  it("writes a scheduled change at once", async () => {
    const { store, disk, file } = await storeOver();
    store.update(withScale(1.25));
    await store.flush();
    expect(disk.writes).toHaveLength(1);
    expect(JSON.parse((await file())!).appearance.uiScale).toBe(1.25);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(disk.writes).toHaveLength(1);
  });

  it("with nothing scheduled, waits for the running write and starts none", async () => {
    const { store, disk } = await storeOver();
    store.update(withScale(1.25));
    const release = disk.hold();
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    let done = false;
    const flushed = store.flush().then(() => (done = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(false);
    release();
    await flushed;
    expect(disk.writes).toHaveLength(1);
  });

  it("chains a change made during a running write after it, so the last change lands last", async () => {
    const { store, disk, file } = await storeOver();
    store.update(withScale(1.25));
    const release = disk.hold();
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    store.update(withScale(2));
    const flushed = store.flush();
    release();
    await flushed;
    expect(disk.mostAtOnce()).toBe(1);
    expect(disk.writes).toHaveLength(2);
    expect(JSON.parse((await file())!).appearance.uiScale).toBe(2);
  });

  /** A change whose timed write failed, with `failures` writes failing in all. */
  async function afterFailedTimedWrite(failures: number) {
    const fixture = await storeOver();
    fixture.store.update(withScale(1.75));
    fixture.disk.failWrites(failures);
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    expect(fixture.disk.writes).toHaveLength(1);
    const scaleOnDisk = async () => JSON.parse((await fixture.file()) ?? "null")?.appearance.uiScale;
    return { ...fixture, scaleOnDisk };
  }

  it("rejects when the record cannot be written, keeps it, and writes it at the next flush", async () => {
    const { store, scaleOnDisk } = await afterFailedTimedWrite(2);
    await expect(store.flush()).rejects.toBeInstanceOf(SettingsWriteError);
    expect(store.get().appearance.uiScale).toBe(1.75);
    expect(await scaleOnDisk()).toBeUndefined();
    await store.flush();
    expect(await scaleOnDisk()).toBe(1.75);
  });

  it("retries a failed timed write and succeeds quietly", async () => {
    const { store, disk, scaleOnDisk } = await afterFailedTimedWrite(1);
    await store.flush();
    expect(disk.writes).toHaveLength(2);
    expect(await scaleOnDisk()).toBe(1.75);
  });
});
