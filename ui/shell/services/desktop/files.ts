import { ExportExtensionError, toFileServiceError } from "../../../base/services/errors";
import { isCommandRejection, asBytes, type CommandTransport } from "../../../base/services/transport";
import type { FilesGroup, PickedFile } from "../../../base/services/types";
import {
  CHART_EXTENSION,
  PRODUCT_FOLDER,
  chartsFolderInfoSchema,
  fileStatusSchema,
  folderEntriesSchema,
  headerText,
  posix,
  textListSchema,
  textSchema,
  type BaseFolder,
} from "./native";

/** Runs a file operation; any failure becomes a `FileServiceError`. */
async function mapped<T>(work: () => Promise<T>, reading = false): Promise<T> {
  try {
    return await work();
  } catch (rejection) {
    throw toFileServiceError(rejection, reading);
  }
}

async function ignored(work: () => Promise<unknown>): Promise<void> {
  try {
    await work();
  } catch {
    // the caller has nothing to do about it
  }
}

/** The budget sent with a folder pick: at least 1 and whole, or null for the kind's own limit. */
export function exportWriteBudget(maxWrites: number | undefined): number | null {
  if (maxWrites === undefined || !Number.isFinite(maxWrites)) return null;
  return Math.max(1, Math.floor(maxWrites));
}

export function createDesktopFiles(
  transport: CommandTransport,
  resolveFolder: (folder: BaseFolder) => Promise<string>,
): FilesGroup {
  const picked = (answer: unknown): PickedFile | null => {
    if (answer === null || answer === undefined) return null;
    const path = textSchema.parse(answer);
    return { path, name: posix.basename(path) };
  };
  const openOne = async (title: string, filters: { name: string; extensions: string[] }[], defaultFolder?: string) =>
    picked(
      await transport.invoke("dialog/open", {
        title,
        defaultPath: defaultFolder ?? null,
        directory: false,
        multiple: false,
        filters,
      }),
    );

  return {
    inMemory: false,
    pickChart: (o) =>
      openOne(
        o.title,
        [
          { name: o.chartsFilterName, extensions: [CHART_EXTENSION, ...o.importExtensions] },
          { name: o.allFilesName, extensions: ["*"] },
        ],
        o.defaultFolder,
      ),
    pickImage: (o) =>
      openOne(o.title, [
        { name: o.filterName, extensions: [...o.extensions] },
        { name: o.allFilesName, extensions: ["*"] },
      ]),
    pickFile: (o) =>
      openOne(o.title, [
        { name: o.filterName, extensions: [...o.extensions] },
        { name: o.allFilesName, extensions: ["*"] },
      ]),
    async pickSaveLocation(o) {
      const answer = await transport.invoke("dialog/save", {
        title: o.title,
        defaultPath: o.defaultFolder ? posix.join(o.defaultFolder, o.suggestedName) : o.suggestedName,
        filters: o.filters.map((f) => ({ name: f.name, extensions: [...f.extensions] })),
      });
      return answer === null || answer === undefined ? null : textSchema.parse(answer);
    },
    read: (path) => mapped(async () => asBytes(await transport.invoke("fs/read_file", { path }), "fs/read_file"), true),
    write: (path, bytes) =>
      mapped(async () => void (await transport.invokeRaw("save_file_atomic", bytes, { path: headerText(path) }))),
    async writeNew(path, bytes) {
      try {
        await transport.invokeRaw("save_file_atomic", bytes, { path: headerText(path), exclusive: "1" });
        return true;
      } catch (rejection) {
        if (isCommandRejection(rejection) && rejection.kind === "exists") return false;
        throw toFileServiceError(rejection);
      }
    },
    async canonicalPath(path) {
      try {
        const answer = await transport.invoke("canonical_chart_path", { path });
        return typeof answer === "string" && answer !== "" ? answer : path;
      } catch {
        return path;
      }
    },
    async pickExportLocation(o) {
      try {
        const answer = await transport.invoke("pick_export_path", {
          options: {
            kind: o.kind,
            title: o.title,
            suggestedName: o.suggestedName,
            filterName: o.filterName,
            defaultFolder: o.defaultFolder ?? null,
          },
        });
        return answer === null ? null : textSchema.parse(answer);
      } catch (rejection) {
        if (isCommandRejection(rejection) && rejection.kind === "wrongExtension")
          throw new ExportExtensionError(o.kind);
        throw toFileServiceError(rejection);
      }
    },
    writeExport: (path, bytes) =>
      mapped(async () => void (await transport.invokeRaw("save_export_atomic", bytes, { path: headerText(path) }))),
    pickExportFolder: (o) =>
      mapped(async () => {
        const answer = await transport.invoke("pick_export_folder", {
          options: {
            title: o.title,
            defaultFolder: o.defaultFolder ?? null,
            kind: o.kind ?? "pictures",
            maxWrites: exportWriteBudget(o.maxWrites),
          },
        });
        return answer === null ? null : textSchema.parse(answer);
      }),
    existingInExportFolder: (folder, names) =>
      mapped(async () =>
        textListSchema.parse(await transport.invoke("export_folder_existing", { folder, names: [...names] })),
      ),
    writeExportInFolder: (folder, name, bytes, options) =>
      mapped(async () => {
        const headers: Record<string, string> = { folder: headerText(folder), name: headerText(name) };
        if (options?.replace) headers.replace = "1";
        await transport.invokeRaw("save_export_in_folder", bytes, headers);
      }),
    releaseExportFolder: () => ignored(() => transport.invoke("release_export_folder")),
    async stat(path) {
      try {
        return fileStatusSchema.parse(await transport.invoke("fs/stat", { path }));
      } catch {
        return null;
      }
    },
    async chartsFolder() {
      try {
        return chartsFolderInfoSchema.parse(await transport.invoke("charts_folder_info", { probe: false })).path;
      } catch {
        return mapped(async () => posix.join(await resolveFolder("document"), PRODUCT_FOLDER));
      }
    },
    chartsFolderInfo: (probe) =>
      mapped(async () =>
        chartsFolderInfoSchema.parse(await transport.invoke("charts_folder_info", { probe: probe === true })),
      ),
    pickChartsFolder: (title) =>
      mapped(async () => {
        const answer = await transport.invoke("pick_charts_folder", { title });
        return answer === null ? null : chartsFolderInfoSchema.parse(answer);
      }),
    async listCharts(folder) {
      try {
        const entries = folderEntriesSchema.parse(await transport.invoke("fs/read_dir", { path: folder }));
        const suffix = "." + CHART_EXTENSION;
        return entries
          .filter((e) => e.isFile && e.name.toLowerCase().endsWith(suffix))
          .map((e) => posix.join(folder, e.name));
      } catch {
        return [];
      }
    },
    ensureFolder: (path) =>
      mapped(async () => {
        if ((await transport.invoke("fs/exists", { path })) === true) return;
        await transport.invoke("fs/mkdir", { path, recursive: true });
      }),
    join: posix.join,
    basename: posix.basename,
    dirname: posix.dirname,
    rename: (path, newName) =>
      mapped(async () => textSchema.parse(await transport.invoke("rename_chart", { path, newName }))),
    reveal: async (path) => void (await transport.invoke("opener/reveal_item_in_dir", { paths: [path] })),
    rememberAccess: (paths) =>
      paths.length === 0
        ? Promise.resolve()
        : ignored(() => transport.invoke("remember_file_access", { paths: [...paths] })),
    forgetAccess: (paths) =>
      paths.length === 0
        ? Promise.resolve()
        : ignored(() => transport.invoke("forget_file_access", { paths: [...paths] })),
    moveToTrash: null,
  };
}
