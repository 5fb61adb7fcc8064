import { describe, expect, it } from "vitest";
import { ExportExtensionError, FileServiceError } from "../../../base/services/errors";
import { desktopOver, fakeHost } from "../testing/desktop";

const bytes = new Uint8Array([1, 2, 3]);

describe("desktop files", () => {
  it("writes through the atomic writer with the path percent-encoded", async () => {
    const host = fakeHost().reply("save_file_atomic", null);
    const { files } = await desktopOver(host);
    await files.write("/home/u/Charts/Über 50%.marrowlace", bytes);
    const [call] = host.callsOf("save_file_atomic");
    expect(call.headers).toEqual({ path: "%2Fhome%2Fu%2FCharts%2F%C3%9Cber%2050%25.marrowlace" });
    expect(call.body).toBe(bytes);
  });

  it("writeNew answers false for an existing path and maps other rejections", async () => {
    const host = fakeHost().reject("save_file_atomic", { kind: "exists", message: "the file already exists" });
    const { files } = await desktopOver(host);
    expect(await files.writeNew("/c/a.marrowlace", bytes)).toBe(false);
    expect(host.callsOf("save_file_atomic")[0].headers).toMatchObject({ exclusive: "1" });

    host.reject("save_file_atomic", { kind: "forbidden", message: "path is not in the allowed scope" });
    await expect(files.writeNew("/c/a.marrowlace", bytes)).rejects.toMatchObject({
      name: "FileServiceError",
      kind: "noPermission",
      message: "path is not in the allowed scope",
    });
  });

  it.each([
    [{ maxWrites: 0 }, { kind: "pictures", maxWrites: 1 }],
    [
      { maxWrites: 2.7, kind: "sizes" as const },
      { kind: "sizes", maxWrites: 2 },
    ],
    [{}, { kind: "pictures", maxWrites: null }],
    [{ maxWrites: Number.NaN }, { kind: "pictures", maxWrites: null }],
  ])("pickExportFolder %j sends %j", async (given, sent) => {
    const host = fakeHost().reply("pick_export_folder", "/out");
    const { files } = await desktopOver(host);
    expect(await files.pickExportFolder({ title: "Pick", ...given })).toBe("/out");
    expect(host.callsOf("pick_export_folder")[0].args).toEqual({
      options: { title: "Pick", defaultFolder: null, ...sent },
    });
  });

  it("turns a wrong extension into ExportExtensionError of the requested kind", async () => {
    const host = fakeHost().reject("pick_export_path", { kind: "wrongExtension", message: "must be png" });
    const { files } = await desktopOver(host);
    const picking = files.pickExportLocation({ kind: "png", title: "t", suggestedName: "a.png", filterName: "PNG" });
    await expect(picking).rejects.toBeInstanceOf(ExportExtensionError);
    await expect(picking).rejects.toMatchObject({ expected: "png", message: "The file name must end in .png" });
  });

  it("sends replace only when asked", async () => {
    const host = fakeHost().reply("save_export_in_folder", null);
    const { files } = await desktopOver(host);
    await files.writeExportInFolder("/out", "a b.png", bytes);
    await files.writeExportInFolder("/out", "a b.png", bytes, { replace: true });
    expect(host.callsOf("save_export_in_folder").map((c) => c.headers)).toEqual([
      { folder: "%2Fout", name: "a%20b.png" },
      { folder: "%2Fout", name: "a%20b.png", replace: "1" },
    ]);
  });

  it("falls back to Documents/Marrowlace when the charts folder cannot be read", async () => {
    const host = fakeHost().reject("charts_folder_info", "no charts folder on this platform");
    const { files } = await desktopOver(host);
    expect(await files.chartsFolder()).toBe("/home/u/Documents/Marrowlace");
  });

  it("canonicalPath keeps the given path when the answer is empty or the command fails", async () => {
    const host = fakeHost().reply("canonical_chart_path", "");
    const { files } = await desktopOver(host);
    expect(await files.canonicalPath("/a/b.marrowlace")).toBe("/a/b.marrowlace");
    host.reject("canonical_chart_path", { kind: "forbidden", message: "no" });
    expect(await files.canonicalPath("/a/b.marrowlace")).toBe("/a/b.marrowlace");
  });

  it("lists only regular chart files, any case of the extension", async () => {
    const host = fakeHost().reply("fs/read_dir", [
      { name: "a.marrowlace", isFile: true, isDirectory: false },
      { name: "B.MARROWLACE", isFile: true, isDirectory: false },
      { name: "dir.marrowlace", isFile: false, isDirectory: true },
      { name: "c.png", isFile: true, isDirectory: false },
    ]);
    const { files } = await desktopOver(host);
    expect(await files.listCharts("/charts/")).toEqual(["/charts/a.marrowlace", "/charts/B.MARROWLACE"]);
  });

  it("does not call the access commands with an empty list, and ignores their failures", async () => {
    const host = fakeHost().reject("remember_file_access", "boom");
    const { files } = await desktopOver(host);
    await files.rememberAccess([]);
    expect(host.callsOf("remember_file_access")).toHaveLength(0);
    await expect(files.rememberAccess(["/a.marrowlace"])).resolves.toBeUndefined();
  });

  it.each([
    [
      { size: 0, mtimeMs: null },
      { size: 0, mtimeMs: null },
    ],
    [
      { size: 2.5, mtimeMs: 1, isFile: false, more: 1 },
      { size: 2.5, mtimeMs: 1, isFile: false },
    ],
    [{ size: -1, mtimeMs: 1 }, null],
    [{ size: 1, mtimeMs: 1, isFile: null }, null],
    [{ size: 1 }, null],
  ])("stat reads %j as %j", async (answer, status) => {
    const host = fakeHost().reply("fs/stat", answer);
    const { files } = await desktopOver(host);
    expect(await files.stat("/a.marrowlace")).toStrictEqual(status);
  });

  it("a read of a path that is not there fails as notFound", async () => {
    const host = fakeHost().reject("fs/read_file", {
      kind: "locationGone",
      message: "cannot read /gone.marrowlace: No such file or directory (os error 2)",
    });
    const { files } = await desktopOver(host);
    await expect(files.read("/gone.marrowlace")).rejects.toEqual(expect.any(FileServiceError));
    await expect(files.read("/gone.marrowlace")).rejects.toMatchObject({ kind: "notFound" });
  });
});
