import { ChartDocument, chartKind, isFormatError } from "../../document/index";
import {
  pickActivePiece,
  pieceRuntimesOf,
  tabPieces,
  toGarmentDocument,
  type ChartOrGarmentReadResult,
} from "../../document/garment/index";
import { hasChartExtension, stripChartExtension, thumbnailDataUrl } from "../persistence/index";
import { FileServiceError } from "../../base/services/errors";
import { attachRuntime, disposeRuntime } from "./attach";
import { syncUnsaved } from "./unsaved";
import { SAVED, type ManagerCore } from "./core";
import { refuseWhileLeaving } from "./leaving-guard";
import { applyRecoveredBytes } from "./recovered";
import { queueSnapshot } from "./snapshots";
import { activateTab } from "./tabs";
import type { ChartTab, OpenFailReason, OpenOptions, ReadOnlyReason } from "./types";

const errorCode = (error: unknown) => ((error as { code?: unknown })?.code as string | undefined) ?? "unknown";

/** Opens a chart file in a tab, or surfaces the tab that shows it. Answers the tab id, or null. */
export async function openPath(core: ManagerCore, path: string, options: OpenOptions = {}): Promise<string | null> {
  if (options.source !== "resume" && refuseWhileLeaving(core)) return null;
  // Tabs appear in the order they were asked for, and the last one asked
  // for is shown, however long each path takes to resolve.
  const key = await core.openOrder.run(() => core.fileKey(path));
  const asked = ++core.openAsks;
  for (let attempt = 0; attempt < 2; attempt++) {
    const underWay = core.opening.get(key);
    if (underWay) {
      const id = await underWay.catch(() => null);
      // The same file asked for twice shows when its open ends, unless a later open was asked for meanwhile.
      if (id && core.chart(id)) return asked === core.openAsks ? surface(core, id, options) : id;
      continue;
    }
    const open = core.tabWithKey(key);
    if (open) return surface(core, open.id, options);
    const running = openNew(core, path, key, options);
    core.opening.set(key, running);
    try {
      return await running;
    } finally {
      if (core.opening.get(key) === running) core.opening.delete(key);
    }
  }
  return null;
}

async function surface(core: ManagerCore, id: string, options: OpenOptions): Promise<string> {
  if (options.recoveredBytes) {
    await applyRecoveredBytes(core, id, options.recoveredBytes);
    return id;
  }
  activateTab(core, id);
  core.deps.ui.chartReady(id);
  return id;
}

function loadingTab(core: ManagerCore, id: string, path: string): ChartTab {
  const fileName = core.files.basename(path) || path;
  const recent = core.deps.recents.list().find((r) => core.samePath(r.path, path));
  return {
    kind: "chart",
    id,
    doc: null,
    garment: null,
    path,
    fileName,
    name: stripChartExtension(fileName),
    readOnly: null,
    save: SAVED,
    notice: null,
    canRevert: false,
    unsaved: false,
    loading: { startedAt: core.now(), thumbUrl: recent?.thumb ?? null },
    pendingTool: null,
    trackingLocked: false,
    recoveryFailed: false,
    lastRecoveryAt: null,
    firstChartTipsEligible: false,
    notesSourcePath: null,
  };
}

async function openNew(core: ManagerCore, path: string, key: string, options: OpenOptions): Promise<string | null> {
  const id = options.replaceTabId && core.tab(options.replaceTabId) ? options.replaceTabId : core.newTabId();
  const source = options.source ?? "unknown";
  core.insert(loadingTab(core, id, path), options.replaceTabId, true);
  core.tabKeys.set(id, key);
  const stillLoading = () => core.chart(id)?.loading != null;

  let bytes: Uint8Array;
  try {
    bytes = options.recoveredBytes ?? (await core.files.read(path));
  } catch (error) {
    const kind = error instanceof FileServiceError ? error.kind : "other";
    core.log.warn("chart.open.readFailed", { kind, source });
    const reason: OpenFailReason =
      kind === "notFound" || kind === "locationGone"
        ? "missing"
        : kind === "noPermission"
          ? "noPermission"
          : "unexpected";
    return failOpen(core, id, path, reason);
  }
  if (!stillLoading()) return forget(core, id);

  let read: ChartOrGarmentReadResult;
  try {
    read = await core.deps.serializer.deserialize(bytes);
  } catch (error) {
    core.log.warn("chart.open.parseFailed", { code: errorCode(error), source });
    const fileName = core.files.basename(path) || path;
    const code = errorCode(error);
    const reason: OpenFailReason = isFormatError(error, "UNSUPPORTED_CRAFT")
      ? "newerCraft"
      : code === "NOT_A_ZIP" && !hasChartExtension(fileName)
        ? "notChart"
        : (NAMED_REFUSALS[code] ?? "damaged");
    return failOpen(core, id, path, reason);
  }
  if (!stillLoading()) return forget(core, id);

  let reason: ReadOnlyReason | null = read.hasDroppedEntries ? "incompleteFile" : read.readOnly ? "newerVersion" : null;
  let leased = false;
  if (!reason) {
    const lease = await core.deps.locks.acquireLease(key);
    if (lease === "held") reason = "openElsewhere";
    else if (lease === "unavailable") reason = "lockUnavailable";
    else leased = true;
  }
  if (!stillLoading()) {
    if (leased) await core.deps.locks.release(key);
    return forget(core, id);
  }
  const status = await core.files.stat(path);
  if (!stillLoading()) {
    if (leased) await core.deps.locks.release(key);
    return forget(core, id);
  }
  const built = buildDocuments(read, reason !== null);
  const mtime = status?.mtimeMs ?? null;
  core.updateChart(id, {
    doc: built.doc,
    garment: built.garment,
    loading: null,
    readOnly: reason,
    save: { ...SAVED, state: reason ? "readOnly" : "saved", lastSavedAt: mtime },
    notice: reason
      ? { kind: "readOnly", reason, version: read.readOnly ? String(read.fileFormatVersion) : null }
      : null,
  });
  const runtime = attachRuntime(core, id, {
    thumbnail: read.thumbnail,
    assets: read.assets,
    extraEntries: read.extraEntries,
    pieces: built.pieces,
    openedBytes: reason ? null : bytes,
    lastMtime: mtime,
    onDisk: status !== null,
    startedBlank: false,
    leased,
  });
  if (options.recoveredBytes) {
    runtime.recoveredUnsaved = true;
    if (reason === "newerVersion" || reason === "incompleteFile") runtime.rawRecoveryBytes = options.recoveredBytes;
    runtime.recoveryDirty = true;
    if (!reason) runtime.scheduler.notifyEdit();
    syncUnsaved(core, id);
    void queueSnapshot(core, id);
  }
  touchRecent(core, id);
  void core.files.rememberAccess([path]).catch(() => undefined);
  for (const section of read.skippedSections) core.log.info("chart.open.skipped", { ...section });
  if (!read.hasDroppedEntries && read.warnings.some((w) => !w.startsWith("Preserved ") && !w.includes("(preserved"))) {
    core.deps.ui.toast({ message: core.t("toast.fileInformationSkipped"), kind: "info" });
  }
  core.log.info("chart.opened", {
    craft: read.pattern.craft,
    readOnly: reason ?? "no",
    format: read.fileFormatVersion,
    source,
    pieces: read.garment?.pieces.length ?? 1,
    unreadable: read.garment?.pieces.filter((p) => p.status === "damaged").length ?? 0,
  });
  if (source !== "resume" && core.getSnapshot().activeId === id) core.deps.ui.chartReady(id);
  return id;
}

function buildDocuments(read: ChartOrGarmentReadResult, readOnly: boolean) {
  const garmentDoc = toGarmentDocument(read);
  if (!garmentDoc) return { doc: new ChartDocument(read.pattern, { readOnly }), garment: null, pieces: null };
  const pieces = tabPieces(garmentDoc, readOnly);
  const active = pickActivePiece(pieces, garmentDoc.activePiece);
  return {
    doc: active.doc,
    garment: { id: garmentDoc.id, pieces, active: active.key, extensions: garmentDoc.extensions },
    pieces: pieceRuntimesOf(garmentDoc),
  };
}

/** Updates the recent entry of the tab's file (after every open and save). */
export function touchRecent(core: ManagerCore, id: string): void {
  const tab = core.chart(id);
  const pattern = tab?.doc?.pattern;
  if (!tab?.path || !pattern) return;
  const thumbnail = core.runtimes.get(id)?.thumbnail;
  core.deps.recents.touch({
    path: tab.path,
    name: tab.name,
    craft: pattern.craft,
    ...(tab.garment || chartKind(pattern) === "garment" ? { garment: true as const } : {}),
    cols: pattern.grid.cols,
    rows: pattern.grid.rows,
    ...(thumbnail ? { thumb: thumbnailDataUrl(thumbnail) } : {}),
  });
}

function forget(core: ManagerCore, id: string): null {
  core.tabKeys.delete(id);
  disposeRuntime(core, id);
  return null;
}

/** The loading tab becomes a start tab that says why the file did not open. */
/** The refusals the reader names, each told to the user by name rather than as a damaged file. */
const NAMED_REFUSALS: Readonly<Record<string, OpenFailReason>> = {
  TOO_LARGE: "tooLarge",
  GRID_TOO_LARGE: "gridTooLarge",
  PALETTE_TOO_LARGE: "paletteTooLarge",
  UNSUPPORTED_ARCHIVE: "unsupportedArchive",
};

function failOpen(core: ManagerCore, id: string, path: string, reason: OpenFailReason): null {
  core.tabKeys.delete(id);
  if (!core.tab(id)) return null;
  const fileName = core.files.basename(path) || path;
  const dot = fileName.lastIndexOf(".");
  const notice = {
    kind: "openFailed" as const,
    name: stripChartExtension(fileName),
    reason,
    ext: dot >= 0 ? fileName.slice(dot + 1) : "",
    path,
    backup: core.deps.reverts.latestFor(path, core.samePath),
  };
  const tabs = core
    .getSnapshot()
    .tabs.filter((t) => t.id === id || t.kind !== "start")
    .map((t) => (t.id === id ? core.startTab(notice, id) : t));
  core.publish(tabs, id);
  return null;
}
