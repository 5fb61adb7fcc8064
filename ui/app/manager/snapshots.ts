import type { ManagerCore } from "./core";
import { updateRecoveryRecord } from "./recovery-record";
import { hasUnsavedWork } from "./unsaved";
import { inTransaction, isFrozen, revisionOf, type DocumentRuntime } from "./runtime";
import { archiveBytes, logDetail, wantsThumbnail } from "./save-request";

/** Writes (or clears) the tab's recovery snapshot, after any save already queued. Answers whether it succeeded. */
export function recoverChart(core: ManagerCore, id: string): Promise<boolean> {
  const runtime = core.runtimes.get(id);
  if (!runtime) return Promise.resolve(false);
  return runtime.saveQueue.run(() => writeSnapshotNow(core, id));
}

/** The snapshot write itself, for callers that already hold the tab's queue (a failed save keeps the work at once). */
export async function writeSnapshotNow(core: ManagerCore, id: string): Promise<boolean> {
  const runtime = core.runtimes.get(id);
  if (!runtime) return false;
  const tab = core.chart(id);
  if (!tab || core.runtimes.get(id) !== runtime || !tab.doc || isFrozen(tab) || inTransaction(tab)) return false;
  if (!hasUnsavedWork(core, id)) {
    await core.deps.recovery.clearSnapshot(id).catch(() => undefined);
    runtime.recoveryFailures = 0;
    core.updateChart(id, { recoveryFailed: false, lastRecoveryAt: null });
    return true;
  }
  runtime.recoveryDirty = false;
  const revision = revisionOf(tab);
  try {
    const bytes =
      runtime.rawRecoveryBytes ?? (await archiveBytes(core, tab, runtime, wantsThumbnail(core, runtime, false))).bytes;
    updateRecoveryRecord(core, id);
    await core.deps.recovery.writeSnapshot(id, bytes, { keepTrying: () => runtime.savesWaiting === 0 });
  } catch (error) {
    runtime.recoveryDirty = true;
    if (runtime.savesWaiting > 0) {
      core.log.info("chart.recovery.deferredForSave");
      return false;
    }
    noteSnapshotFailure(core, id, runtime, error);
    return false;
  }
  runtime.recoveryFailures = 0;
  core.updateChart(id, { recoveryFailed: false, lastRecoveryAt: core.deps.recovery.lastGoodAt(id) });
  const now = core.chart(id);
  if (!now || revisionOf(now) !== revision) runtime.recoveryDirty = true;
  return true;
}

/**
 * Counts a snapshot write that failed (also the one a failed save makes of
 * its bytes) and logs it; from the second in a row the tab shows the
 * recovery warning, so the user knows the work is no longer kept safe.
 */
export function noteSnapshotFailure(core: ManagerCore, id: string, runtime: DocumentRuntime, error: unknown): void {
  runtime.recoveryFailures++;
  const kind = (error as { kind?: unknown })?.kind;
  core.log.warn("chart.recovery.failed", {
    inARow: runtime.recoveryFailures,
    detail: `${typeof kind === "string" ? `${kind}: ` : ""}${logDetail(error)}`.slice(0, 120),
  });
  if (runtime.recoveryFailures >= 2)
    core.updateChart(id, { recoveryFailed: true, lastRecoveryAt: core.deps.recovery.lastGoodAt(id) });
}

/** Marks the snapshot as needed and writes it at once (queued after any save). */
export function queueSnapshot(core: ManagerCore, id: string): Promise<boolean> {
  const runtime = core.runtimes.get(id);
  if (runtime) runtime.recoveryDirty = true;
  return recoverChart(core, id);
}
