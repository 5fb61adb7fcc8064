import { describe, expect, it } from "vitest";
import { StorageError } from "../../../base/services/errors";
import { desktopOver, fakeHost } from "../testing/desktop";

const CONFIG = "/home/u/.config/marrowlace";
const LOCAL = "/home/u/.local/share/marrowlace";
const decoded = (body?: Uint8Array) => new TextDecoder().decode(body);

describe("desktop storage", () => {
  it("writes text in one atomic native write, without a page-side temporary file", async () => {
    const host = fakeHost().reply("fs/mkdir", null).reply("fs/write_file", null);
    const { storage } = await desktopOver(host);
    await storage.writeText("config", "settings.json", '{"a":1}');
    const [call] = host.callsOf("fs/write_file");
    expect(decodeURIComponent(call.headers!.path)).toBe(`${CONFIG}/settings.json`);
    expect(decoded(call.body)).toBe('{"a":1}');
    expect(host.calls.some((c) => c.name === "fs/rename" || c.name === "save_file_atomic")).toBe(false);
  });

  it("prepares each folder once per scope, even after a failed attempt", async () => {
    const host = fakeHost().reject("fs/mkdir", "Permission denied (os error 13)").reply("fs/write_file", null);
    const { storage } = await desktopOver(host);
    await Promise.all([
      storage.writeText("local", "fonts/a.json", "1"),
      storage.writeText("local", "fonts/b.json", "2"),
    ]);
    await storage.writeBytes("local", "fonts/c.bin", new Uint8Array([1]));
    await storage.writeText("config", "fonts/a.json", "1");
    await storage.writeText("config", "top.json", "1");
    expect(host.callsOf("fs/mkdir").map((c) => c.args)).toEqual([
      { path: `${LOCAL}/fonts`, recursive: true },
      { path: `${CONFIG}/fonts`, recursive: true },
      { path: CONFIG, recursive: true },
    ]);
  });

  it.each([
    ["recovery/doc-1.json", "save_recovery_atomic", { name: "doc-1.json" }],
    ["recovery/sub/doc-1.json", "fs/write_file", { path: encodeURIComponent(`${LOCAL}/recovery/sub/doc-1.json`) }],
    ["recovery/.doc", "fs/write_file", { path: encodeURIComponent(`${LOCAL}/recovery/.doc`) }],
    ["recovery/doc.", "fs/write_file", { path: encodeURIComponent(`${LOCAL}/recovery/doc.`) }],
  ])("routes a local write of %s to %s", async (name, command, headers) => {
    const host = fakeHost().reply("fs/mkdir", null).reply("save_recovery_atomic", null).reply("fs/write_file", null);
    const { storage } = await desktopOver(host);
    await storage.writeText("local", name, "snapshot");
    const [call] = host.callsOf(command);
    expect(call.headers).toEqual(headers);
    expect(decoded(call.body)).toBe("snapshot");
  });

  it("reads null for a missing file and rethrows any other failure", async () => {
    const host = fakeHost().reject("fs/read_file", {
      kind: "locationGone",
      message: "cannot read: No such file or directory (os error 2)",
    });
    const { storage } = await desktopOver(host);
    expect(await storage.readText("config", "settings.json")).toBeNull();
    host.reject("fs/read_file", {
      kind: "noPermission",
      message: "cannot read settings.json: Permission denied (os error 13)",
    });
    await expect(storage.readText("config", "settings.json")).rejects.toMatchObject({ kind: "noPermission" });
  });

  it.each([
    [
      "a missing read command",
      (h: ReturnType<typeof fakeHost>) => h.reject("fs/read_file", "Command fs/read_file not found"),
    ],
    [
      "an unknown scope folder",
      (h: ReturnType<typeof fakeHost>) =>
        h.reject("path/resolve_directory", "Command path/resolve_directory not found"),
    ],
  ])("does not take %s for a missing file", async (_, breakHost) => {
    const host = fakeHost().reply("fs/read_file", new Uint8Array());
    breakHost(host);
    const { storage } = await desktopOver(host);
    await expect(storage.readText("config", "settings.json")).rejects.toMatchObject({ name: "FileServiceError" });
  });

  it("refuses text that is not UTF-8 instead of reading it as something else", async () => {
    const host = fakeHost().reply("fs/read_file", new Uint8Array([0x7b, 0xff, 0x7d]));
    const { storage } = await desktopOver(host);
    await expect(storage.readText("config", "settings.json")).rejects.toMatchObject({
      name: "StorageError",
      kind: "unreadable",
    });
  });

  it("createExclusive answers false when the file exists", async () => {
    const host = fakeHost()
      .reply("fs/mkdir", null)
      .reject("fs/write_file", { kind: "exists", message: "the file already exists" });
    const { storage } = await desktopOver(host);
    expect(await storage.createExclusive("local", "locks/a.lock", "me")).toBe(false);
    expect(host.callsOf("fs/write_file")[0].headers).toMatchObject({ exclusive: "1" });
  });

  it("keeps an unreadable file aside under a new name", async () => {
    const host = fakeHost().reply("fs/rename", null);
    const { storage } = await desktopOver(host);
    expect(await storage.keepAside("config", "settings.json")).toBe("settings.json.unreadable-1700000000000");
    expect(host.callsOf("fs/rename")[0].args).toEqual({
      from: `${CONFIG}/settings.json`,
      to: `${CONFIG}/settings.json.unreadable-1700000000000`,
    });
    host.reject("fs/rename", {
      kind: "locationGone",
      message: "cannot rename: No such file or directory (os error 2)",
    });
    expect(await storage.keepAside("config", "settings.json")).toBeNull();
  });

  it.each(["../../.bashrc", "/etc/passwd", "a\\b", "a\0b"])(
    "refuses the name %j without touching the host",
    async (name) => {
      const host = fakeHost();
      const { storage } = await desktopOver(host);
      const before = host.calls.length;
      await expect(storage.writeText("config", name, "x")).rejects.toBeInstanceOf(StorageError);
      await expect(storage.readText("config", name)).rejects.toBeInstanceOf(StorageError);
      await expect(storage.remove("config", name)).rejects.toBeInstanceOf(StorageError);
      expect(host.calls.length).toBe(before);
    },
  );

  it("lists regular files only, and nothing when the folder cannot be read", async () => {
    const host = fakeHost().reply("fs/read_dir", [
      { name: "a.json", isFile: true, isDirectory: false },
      { name: "sub", isFile: false, isDirectory: true },
    ]);
    const { storage } = await desktopOver(host);
    expect(await storage.list("local", "recovery")).toEqual(["a.json"]);
    host.reject("fs/read_dir", "gone");
    expect(await storage.list("local", "recovery")).toEqual([]);
  });
});
