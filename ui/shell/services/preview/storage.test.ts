import { describe, expect, it } from "vitest";
import { StorageError } from "../../../base/services/errors";
import { createPreviewStorage, type KeyValueStore } from "./storage";

class MapStorage implements KeyValueStore {
  readonly map = new Map<string, string>();
  full = false;
  get length() {
    return this.map.size;
  }
  key(i: number) {
    return [...this.map.keys()][i] ?? null;
  }
  getItem(k: string) {
    return this.map.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    if (this.full) throw new DOMException("quota", "QuotaExceededError");
    this.map.set(k, v);
  }
  removeItem(k: string) {
    this.map.delete(k);
  }
}

describe("preview storage", () => {
  it("stores under the documented keys and reads bytes back exactly, across slice boundaries", async () => {
    const local = new MapStorage();
    const storage = createPreviewStorage(local, () => 42);
    const bytes = new Uint8Array(70_000).map((_, i) => (i * 31) % 256);
    await storage.writeBytes("local", "fonts/a.bin", bytes);
    expect(await storage.readBytes("local", "fonts/a.bin")).toEqual(bytes);
    expect(local.map.has("marrowlace-preview:local:fonts/a.bin")).toBe(true);
    expect(local.map.get("marrowlace-preview-mtime:marrowlace-preview:local:fonts/a.bin")).toBe("42");
    expect(await storage.modifiedAt("local", "fonts/a.bin")).toBe(42);
  });

  it("lists only the names directly inside a folder, from storage and memory together", async () => {
    const local = new MapStorage();
    const storage = createPreviewStorage(local, () => 1);
    await storage.writeText("local", "recovery/a.json", "1");
    await storage.writeText("local", "recovery/sub/b.json", "2");
    await storage.writeText("config", "recovery/c.json", "3");
    local.full = true;
    await storage.writeText("local", "recovery/d.json", "4");
    expect((await storage.list("local", "recovery")).sort()).toEqual(["a.json", "d.json"]);
    expect(await storage.readText("local", "recovery/d.json")).toBe("4");
    await storage.remove("local", "recovery/d.json");
    expect(await storage.readText("local", "recovery/d.json")).toBeNull();
  });

  it("works for the life of the page without local storage", async () => {
    const storage = createPreviewStorage(null, () => 5);
    expect(await storage.createExclusive("local", "locks/x", "me")).toBe(true);
    expect(await storage.createExclusive("local", "locks/x", "you")).toBe(false);
    expect(await storage.readText("local", "locks/x")).toBe("me");
    expect(await storage.keepAside("local", "locks/x")).toBe("locks/x.unreadable-5");
    expect(await storage.readText("local", "locks/x.unreadable-5")).toBe("me");
    expect(await storage.readText("local", "locks/x")).toBeNull();
  });

  it.each(["../x", "/x", "a\\b", "a\0b"])("refuses the name %j", async (name) => {
    const storage = createPreviewStorage(new MapStorage(), () => 1);
    await expect(storage.writeText("config", name, "x")).rejects.toBeInstanceOf(StorageError);
  });
});
