import { describe, expect, it } from "vitest";
import { ExportExtensionError, FileServiceError } from "../../../base/services/errors";
import { chosenFile, fakePage } from "../testing/preview-page";
import { createPreviewFiles } from "./files";
import { readPreviewSwitches } from "./query";

const bytes = new Uint8Array([7, 8, 9]);

function previewFiles(search = "", chosen: Parameters<typeof fakePage>[0] = []) {
  const { page, downloads, accepts } = fakePage(chosen);
  const files = createPreviewFiles(readPreviewSwitches(search, "X11; Linux"), page, () => 1000);
  return { files, downloads, accepts };
}

describe("preview files", () => {
  it("stores a save to the downloads folder and downloads it; elsewhere it only stores", async () => {
    const { files, downloads } = previewFiles();
    await files.write("preview:downloads/a.marrowlace", bytes);
    await files.write("preview:Marrowlace/b.marrowlace", bytes);
    expect(downloads).toEqual([{ name: "a.marrowlace", bytes, type: "application/octet-stream" }]);
    expect(await files.read("preview:Marrowlace/b.marrowlace")).toEqual(bytes);
    expect(await files.stat("preview:downloads/a.marrowlace")).toEqual({ size: 3, mtimeMs: 1000 });
    expect(await files.listCharts("preview:Marrowlace")).toEqual(["preview:Marrowlace/b.marrowlace"]);
  });

  it("keeps its own copy of written bytes", async () => {
    const { files } = previewFiles();
    const mine = new Uint8Array([1, 2]);
    await files.write("preview:x/a.bin", mine);
    mine[0] = 99;
    expect((await files.read("preview:x/a.bin"))[0]).toBe(1);
  });

  it("fails a read of a missing file as notFound", async () => {
    const { files } = previewFiles();
    await expect(files.read("preview:nope")).rejects.toEqual(
      new FileServiceError("notFound", "No preview file at preview:nope"),
    );
  });

  it.each([
    ["jpg", "photo", "preview:downloads/photo.jpg"],
    ["jpg", "photo.JPEG", "preview:downloads/photo.JPEG"],
    ["pdf", "pattern.v2", null],
    ["jpg", "photo.png", null],
  ])("pickExportLocation %s %s", async (kind, suggestedName, expected) => {
    const { files } = previewFiles();
    const picking = files.pickExportLocation({ kind, suggestedName, title: "", filterName: "" });
    if (expected === null) await expect(picking).rejects.toEqual(new ExportExtensionError(kind));
    else expect(await picking).toBe(expected);
  });

  it.each([
    ["?folder=blocked", "preview: the charts folder is blocked"],
    ["?folder=refuses", "preview: path is not in the allowed scope"],
  ])("%s refuses writes into the charts folder", async (search, message) => {
    const { files } = previewFiles(search);
    await expect(files.write("preview:Marrowlace/a.marrowlace", bytes)).rejects.toMatchObject({
      kind: "noPermission",
      message,
    });
    await files.write("preview:elsewhere/a.marrowlace", bytes);
  });

  it("a picked charts folder ends the blocked state", async () => {
    const { files } = previewFiles("?folder=blocked");
    expect(await files.chartsFolderInfo()).toEqual({
      path: "preview:Marrowlace",
      chosen: false,
      writable: false,
      problem: "noPermission",
    });
    await expect(files.ensureFolder("preview:Marrowlace")).rejects.toBeInstanceOf(FileServiceError);
    expect(await files.pickChartsFolder("t")).toEqual({
      path: "preview:Patterns",
      chosen: true,
      writable: true,
      problem: null,
    });
    await files.write("preview:Patterns/a.marrowlace", bytes);
  });

  it("keeps only the size of a picture above maxBytes", async () => {
    const { files, accepts } = previewFiles("", [chosenFile("big.png", new Uint8Array(50))]);
    const picked = await files.pickImage({
      title: "",
      filterName: "",
      extensions: ["png"],
      allFilesName: "",
      maxBytes: 10,
    });
    expect(picked).toEqual({ path: "preview:uploads/big.png", name: "big.png" });
    expect(accepts[0]).toEqual(["image/*", ".png"]);
    expect(await files.stat(picked!.path)).toMatchObject({ size: 50 });
    expect((await files.read(picked!.path)).length).toBe(0);
  });

  it("downloads exports typed by extension and stores nothing", async () => {
    const { files, downloads } = previewFiles();
    await files.writeExport("preview:downloads/Chart.PDF", bytes);
    await files.writeExportInFolder("preview:downloads", "a.jpeg", bytes);
    expect(downloads.map((d) => [d.name, d.type])).toEqual([
      ["Chart.PDF", "application/pdf"],
      ["a.jpeg", "application/octet-stream"],
    ]);
    expect(await files.stat("preview:downloads/Chart.PDF")).toBeNull();
  });

  it("renames within the folder and never over another file", async () => {
    const { files } = previewFiles();
    await files.write("preview:Marrowlace/a.marrowlace", bytes);
    await files.write("preview:Marrowlace/b.marrowlace", new Uint8Array([1]));
    await expect(files.rename("preview:Marrowlace/a.marrowlace", "b.marrowlace")).rejects.toMatchObject({
      kind: "other",
      cause: { kind: "exists" },
    });
    expect(await files.read("preview:Marrowlace/b.marrowlace")).toEqual(new Uint8Array([1]));
    expect(await files.rename("preview:Marrowlace/a.marrowlace", "c.marrowlace")).toBe(
      "preview:Marrowlace/c.marrowlace",
    );
    expect(await files.read("preview:Marrowlace/c.marrowlace")).toEqual(bytes);
  });

  it.each([
    ["join", ["preview:downloads/", "a.png"], "preview:downloads/a.png"],
    ["basename", ["preview:downloads/a.png"], "a.png"],
    ["basename", ["preview:Marrowlace"], "Marrowlace"],
    ["dirname", ["preview:downloads/a.png"], "preview:downloads"],
    ["dirname", ["preview:Marrowlace"], "preview:"],
  ] as const)("%s(%j) is %s", (op, args, expected) => {
    const { files } = previewFiles();
    expect((files[op] as (...a: string[]) => string)(...args)).toBe(expected);
  });
});
