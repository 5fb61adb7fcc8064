import type { ManagerCore } from "./core";
import { updateRecoveryRecord } from "./recovery-record";
import { hasUnsavedWork, syncUnsaved } from "./unsaved";
import { fileError, FOLDER_KINDS, kindOf, markFailed, noteFolderProblem, refusedByApp } from "./failures";
import { touchRecent } from "./open";
import { placeNewChart } from "./place";
import { markSavedAt } from "./replace";
import { noteSnapshotFailure } from "./snapshots";
import { inTransaction, isFrozen, type DocumentRuntime } from "./runtime";
import { archiveBytes, logDetail, wantsThumbnail } from "./save-request";
import type { SaveOptions, SaveOutcome } from "./types";

const RE_PLACE_ROUNDS = 50;

/** Queues a save on the tab's queue, after its previous save or snapshot. */
export function saveOutcome(core: ManagerCore, id: string, options: SaveOptions = {}): Promise<SaveOutcome> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (tab && isFrozen(tab)) return Promise.resolve("refused");
  if (!tab || !runtime) return Promise.resolve("failed");
  runtime.savesWaiting++;
  return runtime.saveQueue.run(async () => {
    runtime.savesWaiting--;
    return saveChartNow(core, id, options);
  });
}

export async function saveChart(core: ManagerCore, id: string, options: SaveOptions = {}): Promise<boolean> {
  const outcome = await saveOutcome(core, id, options);
  return outcome === "saved" || outcome === "changed";
}

/** Whether a read-only tab may be written: only a newer file kept from recovery, as it is. */
export function mayWriteReadOnly(core: ManagerCore, id: string, restoring: boolean): boolean {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  return tab?.readOnly === "newerVersion" && runtime?.verbatim != null && (restoring || hasUnsavedWork(core, id));
}

/** A save run directly, for callers that already hold the tab's queue. */
export async function saveChartNow(core: ManagerCore, id: string, options: SaveOptions): Promise<SaveOutcome> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime) return "failed";
  if (isFrozen(tab)) return "refused";
  if (tab.readOnly && !mayWriteReadOnly(core, id, options.restoring ?? false)) return "failed";
  if (inTransaction(tab)) return "failed";
  if (!tab.path && (options.force || hasUnsavedWork(core, id))) {
    if ((await placeNewChart(core, id)) !== "ok") return "failed";
  }
  return writeChart(core, id, runtime, options);
}

async function writeChart(
  core: ManagerCore,
  id: string,
  runtime: DocumentRuntime,
  options: SaveOptions,
): Promise<SaveOutcome> {
  let tab = core.chart(id)!;
  if (!options.force && !hasUnsavedWork(core, id)) return "saved";
  const path = tab.path;
  if (!path) return "failed";
  const key = core.tabKeys.get(id);
  if (runtime.leased && key && (await core.deps.locks.verify(key)) === "lost") {
    core.log.warn("chart.save.leaseLost");
    return "failed";
  }
  const before = await core.files.stat(path);
  if (before?.isFile === false) {
    // A folder took the chart's name: saving over it can only fail, and it
    // is no change to the chart that a conflict could offer to load.
    markFailed(core, id, "notAFile", null, core.files.dirname(path));
    core.log.warn("chart.save.failed", { kind: "notAFile", code: "notAFile", detail: "a folder has the chart's name" });
    return "failed";
  }
  const changedOutside =
    before !== null &&
    runtime.lastMtime !== null &&
    before.mtimeMs !== null &&
    before.mtimeMs !== runtime.lastMtime &&
    !options.overwrite;
  if (changedOutside) {
    core.updateChart(id, (t) => ({
      save: { ...t.save, state: "conflict", savingSince: null },
      notice: { kind: "conflict", loadFailed: false },
    }));
    core.log.warn("chart.save.changedOutside");
    return "failed";
  }
  const wasFailed = tab.save.state === "failed";
  core.updateChart(id, (t) => ({ save: { ...t.save, state: "saving", savingSince: core.now() } }));
  let bytes: Uint8Array | null = null;
  try {
    const made = await archiveBytes(core, tab, runtime, wantsThumbnail(core, runtime, options.thumbnail ?? false));
    bytes = made.bytes;
    tab = core.chart(id)!;
    if (!tab || tab.path !== path) throw fileError("the chart moved while it was being saved");
    if (options.createOnly) {
      if (!(await core.files.writeNew(path, bytes)))
        throw fileError("save destination already exists or cannot be claimed exclusively");
    } else {
      await writeChartFile(core, id, runtime, bytes);
    }
    runtime.onDisk = true;
    const written = core.chart(id)!.path!;
    runtime.lastMtime = (await core.files.stat(written))?.mtimeMs ?? null;
    const allCurrent = markSavedAt(made.revisions);
    return settleSaved(core, id, runtime, allCurrent, wasFailed);
  } catch (error) {
    const kind = kindOf(error);
    runtime.startedBlank = false;
    if (bytes) await keepFailedBytes(core, id, runtime, bytes);
    markFailed(core, id, kind, refusedByApp(error) ? "app" : null, core.files.dirname(path));
    core.log.warn("chart.save.failed", {
      kind,
      code: (error as { code?: string }).code ?? kind,
      detail: logDetail(error),
    });
    if (FOLDER_KINDS.has(kind)) await noteFolderProblem(core, id, kind);
    return "failed";
  }
}

/** The bytes a failed save made become the recovery snapshot at once; when that fails too, it counts as a snapshot failure. */
async function keepFailedBytes(
  core: ManagerCore,
  id: string,
  runtime: DocumentRuntime,
  bytes: Uint8Array,
): Promise<void> {
  try {
    await core.deps.recovery.writeSnapshot(id, bytes);
  } catch (failure) {
    runtime.recoveryDirty = true;
    noteSnapshotFailure(core, id, runtime, failure);
    runtime.scheduler.notifyEdit();
  }
}

function settleSaved(
  core: ManagerCore,
  id: string,
  runtime: DocumentRuntime,
  allCurrent: boolean,
  wasFailed: boolean,
): SaveOutcome {
  core.updateChart(id, (t) => ({
    save: { state: t.readOnly ? "readOnly" : "saved", lastSavedAt: core.now(), savingSince: null, error: null },
    recoveryFailed: false,
    notice: t.notice?.kind === "saveFailed" || t.notice?.kind === "folderBlocked" ? null : t.notice,
  }));
  if (wasFailed) core.deps.ui.announce(core.t("save.recovered"));
  touchRecent(core, id);
  updateRecoveryRecord(core, id);
  if (allCurrent) {
    runtime.recoveredUnsaved = false;
    runtime.recoveryDirty = false;
    void core.deps.recovery.clearSnapshot(id).catch(() => undefined);
    core.updateChart(id, { lastRecoveryAt: null });
  } else {
    runtime.recoveryDirty = true;
    runtime.scheduler.notifyEdit();
  }
  syncUnsaved(core, id);
  return allCurrent && !hasUnsavedWork(core, id) ? "saved" : "changed";
}

/**
 * Writes the bytes to the tab's file. The first write of a chart placed
 * automatically must create its file: when the name was taken meanwhile
 * the chart moves on to the next free name.
 */
async function writeChartFile(
  core: ManagerCore,
  id: string,
  runtime: DocumentRuntime,
  bytes: Uint8Array,
): Promise<void> {
  if (!runtime.exclusiveFirstWrite) {
    await core.files.write(core.chart(id)!.path!, bytes);
    return;
  }
  const taken: string[] = [];
  for (let round = 0; round < RE_PLACE_ROUNDS; round++) {
    const tab = core.chart(id)!;
    if (await core.files.writeNew(tab.path!, bytes)) {
      runtime.exclusiveFirstWrite = false;
      return;
    }
    core.log.info("chart.save.nameTaken");
    const key = core.tabKeys.get(id);
    if (key && runtime.leased) await core.deps.locks.release(key);
    runtime.leased = false;
    taken.push(tab.name);
    if ((await placeNewChart(core, id, taken)) !== "ok") break;
  }
  throw fileError("no free file name");
}
