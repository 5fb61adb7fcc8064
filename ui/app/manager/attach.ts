import type { ChartDocument, DocumentChange } from "../../document/index";
import type { PieceRuntime } from "../../document/garment/index";
import type { ManagerCore } from "./core";
import { docsOf, inTransaction, type DocumentRuntime } from "./runtime";
import { WriteChain } from "../../base/stores";
import { queueSnapshot, recoverChart } from "./snapshots";
import { updateRecoveryRecord } from "./recovery-record";
import { startRecorders, stopRecorders } from "./timelapse";
import { hasUnsavedWork, syncUnsaved } from "./unsaved";

export interface AttachOptions {
  readonly thumbnail?: Uint8Array;
  readonly assets?: ReadonlyMap<string, Uint8Array>;
  readonly extraEntries?: ReadonlyMap<string, Uint8Array>;
  readonly pieces?: Map<string, PieceRuntime> | null;
  readonly openedBytes?: Uint8Array | null;
  readonly lastMtime?: number | null;
  readonly onDisk: boolean;
  readonly startedBlank: boolean;
  readonly leased?: boolean;
  readonly rawRecoveryBytes?: Uint8Array | null;
  readonly verbatim?: Uint8Array | null;
}

/** Gives a tab that now has its documents everything behind it: autosave, change tracking, recovery record. */
export function attachRuntime(core: ManagerCore, id: string, options: AttachOptions): DocumentRuntime {
  const tab = core.chart(id)!;
  const readOnly = tab.readOnly !== null;
  const runtime: DocumentRuntime = {
    scheduler: undefined!,
    unsubscribe: [],
    thumbnail: options.thumbnail,
    verbatim: options.verbatim ?? null,
    assets: new Map(options.assets ?? []),
    extraEntries: new Map(options.extraEntries ?? []),
    openedBytes: options.openedBytes ?? null,
    revertEntry: null,
    lastMtime: options.lastMtime ?? null,
    lastThumbAt: options.thumbnail ? core.now() : 0,
    lastChangeAt: core.now(),
    onDisk: options.onDisk,
    startedBlank: options.startedBlank,
    recoveredUnsaved: false,
    rawRecoveryBytes: options.rawRecoveryBytes ?? null,
    recoveryDirty: false,
    recoveryFailures: 0,
    savesWaiting: 0,
    leased: options.leased ?? false,
    exclusiveFirstWrite: false,
    saveQueue: new WriteChain(),
    pieces: options.pieces ?? null,
    recorders: new Map(),
    thaw: null,
  };
  runtime.scheduler = core.createScheduler({
    paused: readOnly,
    isBusy: () => {
      const current = core.chart(id);
      return current ? inTransaction(current) : false;
    },
    isDirty: () => runtime.recoveryDirty,
    save: () => recoverChart(core, id),
  });
  core.runtimes.set(id, runtime);
  startRecorders(core, id, runtime);
  for (const doc of docsOf(tab)) {
    runtime.unsubscribe.push(doc.subscribe((changes) => onDocumentChange(core, id, doc, changes)));
  }
  updateRecoveryRecord(core, id);
  syncUnsaved(core, id);
  return runtime;
}

export function disposeRuntime(core: ManagerCore, id: string): void {
  const runtime = core.runtimes.get(id);
  if (!runtime) return;
  runtime.scheduler.dispose();
  stopRecorders(runtime);
  runtime.unsubscribe.forEach((stop) => stop());
  core.runtimes.delete(id);
}

function onDocumentChange(core: ManagerCore, id: string, doc: ChartDocument, changes: readonly DocumentChange[]): void {
  const runtime = core.runtimes.get(id);
  if (!runtime || core.runtimes.get(id) !== runtime) return;
  if (changes.length > 0 && changes.every((c) => c.kind === "selection")) return;
  runtime.lastChangeAt = core.now();
  syncUnsaved(core, id);
  if (!hasUnsavedWork(core, id)) {
    // Back at the saved state (an undo): the snapshot is cleared.
    void queueSnapshot(core, id);
    return;
  }
  const tab = core.chart(id);
  if (doc.dirty && runtime.openedBytes && tab?.path) {
    const bytes = runtime.openedBytes;
    runtime.openedBytes = null;
    core.deps.reverts.keep(id, tab.path, bytes).then(
      (entry) => {
        runtime.revertEntry = entry;
        core.updateChart(id, { canRevert: true });
      },
      () => {
        // without a revert copy "go back" still has the version as opened
        runtime.openedBytes = bytes;
      },
    );
  }
  runtime.recoveryDirty = true;
  runtime.scheduler.notifyEdit();
}
