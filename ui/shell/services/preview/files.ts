import { ExportExtensionError, FileServiceError } from "../../../base/services/errors";
import type { ChartsFolderInfo, FilesGroup, PickedFile } from "../../../base/services/types";
import type { ChosenFile, PreviewPage } from "./page";
import type { PreviewSwitches } from "./query";

const ROOT = "preview:";
export const UPLOADS = ROOT + "uploads";
export const DOWNLOADS = ROOT + "downloads";
const FIRST_CHARTS_FOLDER = ROOT + "Marrowlace";
const PICKED_CHARTS_FOLDER = ROOT + "Patterns";

interface Entry {
  readonly bytes: Uint8Array;
  readonly mtimeMs: number;
  /** The real size of a picture refused as too large; its bytes are then empty. */
  readonly size?: number;
}

export const previewPath = {
  join: (a: string, b: string) => (a.endsWith("/") ? a.slice(0, -1) : a) + "/" + b,
  basename: (path: string) => path.slice(path.lastIndexOf("/") + 1).replace(ROOT, ""),
  dirname: (path: string) => {
    const at = path.lastIndexOf("/");
    return at > 0 ? path.slice(0, at) : ROOT;
  },
};

function extensionOf(name: string): string {
  const at = name.lastIndexOf(".");
  return at < 0 ? "" : name.slice(at + 1).toLowerCase();
}

const SAVE_TYPES: Readonly<Record<string, string>> = { png: "image/png", txt: "text/plain" };
const EXPORT_TYPES: Readonly<Record<string, string>> = {
  pdf: "application/pdf",
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  mp4: "video/mp4",
  csv: "text/csv",
  txt: "text/plain",
};
const FOLDER_EXPORT_TYPES: Readonly<Record<string, string>> = {
  png: "image/png",
  pdf: "application/pdf",
  jpg: "image/jpeg",
};
const typeFrom = (table: Readonly<Record<string, string>>, name: string) =>
  table[extensionOf(name)] ?? "application/octet-stream";

/** The allowed extensions of an export kind; "jpg" exports may also end in ".jpeg". */
function exportExtensions(kind: string): string[] {
  return kind === "jpg" ? ["jpg", "jpeg"] : [kind];
}

/**
 * Files of the browser preview: an in-memory map for the life of the page.
 * Uploads land in "preview:uploads"; anything written to "preview:downloads"
 * is also handed to the browser as a download.
 */
export function createPreviewFiles(switches: PreviewSwitches, page: PreviewPage, now: () => number): FilesGroup {
  const entries = new Map<string, Entry>();
  let chartsFolder = FIRST_CHARTS_FOLDER;
  let blocked = switches.folder === "blocked";
  const refuses = switches.folder === "refuses";

  const refuseChartsFolder = (path: string, isFolder: boolean) => {
    const folder = isFolder ? path : previewPath.dirname(path);
    if (folder !== chartsFolder) return;
    if (blocked) throw new FileServiceError("noPermission", "preview: the charts folder is blocked");
    if (refuses && !isFolder) throw new FileServiceError("noPermission", "preview: path is not in the allowed scope");
  };

  const store = (path: string, bytes: Uint8Array, size?: number) => {
    entries.set(path, { bytes: bytes.slice(), mtimeMs: now(), size });
  };

  const keepUpload = async (file: ChosenFile | null, maxBytes?: number): Promise<PickedFile | null> => {
    if (!file) return null;
    const path = previewPath.join(UPLOADS, file.name);
    if (maxBytes !== undefined && file.size > maxBytes) store(path, new Uint8Array(0), file.size);
    else store(path, await file.bytes());
    return { path, name: file.name };
  };

  const write = async (path: string, bytes: Uint8Array) => {
    refuseChartsFolder(path, false);
    store(path, bytes);
    if (previewPath.dirname(path) === DOWNLOADS)
      page.download(previewPath.basename(path), bytes, typeFrom(SAVE_TYPES, path));
  };

  const info = (): ChartsFolderInfo => ({
    path: chartsFolder,
    chosen: false,
    writable: !blocked,
    problem: blocked ? "noPermission" : null,
  });

  return {
    inMemory: true,
    pickChart: async (o) =>
      keepUpload(
        await page.chooseFile([".marrowlace", ...o.importExtensions.map((e) => "." + e), "application/zip", "*/*"]),
      ),
    pickImage: async (o) =>
      keepUpload(await page.chooseFile(["image/*", ...o.extensions.map((e) => "." + e)]), o.maxBytes),
    pickFile: async (o) => keepUpload(await page.chooseFile(o.extensions.map((e) => "." + e))),
    pickSaveLocation: async (o) => previewPath.join(DOWNLOADS, o.suggestedName),
    async read(path) {
      const entry = entries.get(path);
      if (!entry) throw new FileServiceError("notFound", `No preview file at ${path}`);
      return entry.bytes.slice();
    },
    write,
    async writeNew(path, bytes) {
      if (entries.has(path)) return false;
      await write(path, bytes);
      return true;
    },
    canonicalPath: async (path) => path,
    async pickExportLocation(o) {
      const allowed = exportExtensions(o.kind);
      const name = /\.[^./\\]+$/.test(o.suggestedName) ? o.suggestedName : `${o.suggestedName}.${allowed[0]}`;
      if (!allowed.some((e) => name.toLowerCase().endsWith("." + e))) throw new ExportExtensionError(o.kind);
      return previewPath.join(DOWNLOADS, name);
    },
    writeExport: async (path, bytes) => page.download(previewPath.basename(path), bytes, typeFrom(EXPORT_TYPES, path)),
    pickExportFolder: async () => DOWNLOADS,
    existingInExportFolder: async () => [],
    writeExportInFolder: async (_folder, name, bytes) =>
      page.download(name, bytes, typeFrom(FOLDER_EXPORT_TYPES, name)),
    releaseExportFolder: async () => {},
    async stat(path) {
      const entry = entries.get(path);
      return entry ? { size: entry.size ?? entry.bytes.length, mtimeMs: entry.mtimeMs } : null;
    },
    chartsFolder: async () => chartsFolder,
    chartsFolderInfo: async () => info(),
    async pickChartsFolder() {
      chartsFolder = PICKED_CHARTS_FOLDER;
      blocked = false;
      return { path: chartsFolder, chosen: true, writable: true, problem: null };
    },
    listCharts: async (folder) =>
      [...entries.keys()].filter((p) => previewPath.dirname(p) === folder && p.toLowerCase().endsWith(".marrowlace")),
    ensureFolder: async (path) => refuseChartsFolder(path, true),
    ...previewPath,
    async rename(path, newName) {
      const target = previewPath.join(previewPath.dirname(path), newName);
      const entry = entries.get(path);
      // As on the desktop, a rename never replaces another file.
      if (entry && target !== path && entries.has(target)) {
        throw new FileServiceError("other", "a file with that name already exists", {
          kind: "exists",
          message: "a file with that name already exists",
        });
      }
      if (entry) {
        entries.delete(path);
        entries.set(target, entry);
      }
      return target;
    },
    reveal: null,
    rememberAccess: async () => {},
    forgetAccess: async () => {},
    moveToTrash: null,
  };
}
