import { newId } from "../../document/index";
import type { ManagerCore } from "./core";
import { createChart } from "./create";
import { openPath } from "./open";
import { refuseWhileLeaving } from "./leaving-guard";
import type { RevertEntry } from "./types";

const MAX_STORE_BYTES = 134_217_728;

/** The system open dialog; chart files of other programs and chart pictures go to their importers. */
export async function openWithPicker(core: ManagerCore, replaceTabId?: string): Promise<string | null> {
  const { ui } = core.deps;
  const chartImports = ui.importChartFile ? (ui.importChartExtensions ?? []) : [];
  const photoImports = ui.importChartPhoto ? (ui.importChartPhotoExtensions ?? []) : [];
  const importing = chartImports.length + photoImports.length > 0;
  const picked = await core.files.pickChart({
    title: core.t("shell.openDialog.title"),
    chartsFilterName: core.t(importing ? "shell.openDialog.chartsAndImports" : "shell.chartsFilter"),
    allFilesName: core.t("shell.openDialog.allFiles"),
    defaultFolder: await core.files.chartsFolder().catch(() => undefined),
    importExtensions: [...chartImports, ...photoImports],
  });
  if (!picked) return null;
  const dot = picked.name.lastIndexOf(".");
  const ext = dot >= 0 ? picked.name.slice(dot + 1).toLowerCase() : "";
  if (ext && chartImports.includes(ext)) {
    await ui.importChartFile!(picked);
    return null;
  }
  if (ext && photoImports.includes(ext)) {
    await ui.importChartPhoto!(picked);
    return null;
  }
  return openPath(core, picked.path, { replaceTabId, source: "picker" });
}

/** Opens a kept revert copy in place of the tab: the copy shows as unsaved work of its file. */
export async function openBackup(core: ManagerCore, entry: RevertEntry, tabId: string): Promise<string | null> {
  const bytes = await core.deps.reverts.read(entry).catch(() => null);
  if (!bytes) return null;
  return openPath(core, entry.path, { replaceTabId: tabId, recoveredBytes: bytes, source: "backup" });
}

/**
 * Opens a chart delivered as bytes by the store as a new, numbered chart.
 * Only a complete read is taken: anything left out or view-only is refused
 * with an error for the caller.
 */
export async function openStoreNative(
  core: ManagerCore,
  bytes: Uint8Array,
  canInsert?: () => boolean,
): Promise<string | null> {
  if (refuseWhileLeaving(core)) return null;
  if (bytes.length === 0 || bytes.length > MAX_STORE_BYTES || (canInsert && !canInsert())) return null;
  const read = await core.deps.serializer.deserialize(bytes);
  const pieces = read.garment?.pieces ?? [];
  if (
    read.readOnly ||
    read.hasDroppedEntries ||
    read.skippedSections.length > 0 ||
    pieces.some((p) => p.status !== "ok" || p.readOnly)
  ) {
    throw new Error("This pattern file is incomplete or needs a newer Marrowlace version.");
  }
  const fresh = <T extends { id: string }>(record: T): T => ({ ...record, id: newId() });
  const garment = read.garment
    ? {
        id: newId(),
        readOnly: false,
        activePiece: read.garment.manifest.activePiece,
        extensions: structuredClone({ ...read.garment.manifest.extensions }),
        pieces: read.garment.pieces.map((p) =>
          p.status === "ok"
            ? { key: p.key, name: p.name, pattern: fresh(p.pattern), assets: p.assets, extraEntries: p.extraEntries }
            : { key: p.key, name: p.name, pattern: null, damaged: p.damaged },
        ),
      }
    : undefined;
  const first = garment ? garment.pieces.find((p) => p.pattern)!.pattern! : fresh(read.pattern);
  return createChart(core, {
    pattern: first,
    baseName: read.garment?.manifest.title || read.pattern.meta.title,
    newPattern: false,
    canInsert,
    assets: read.assets,
    extraEntries: read.extraEntries,
    ...(read.thumbnail ? { thumbnail: read.thumbnail } : {}),
    ...(garment ? { garment } : {}),
  });
}
