import type { ChartDocument } from "../../document/index";
import type { RecoveryCandidate } from "../persistence/index";
import { ManagerCore } from "./core";
import { loadedOperations, loadOperations, withOperations } from "./load-operations";
import type { DocumentsManagerDeps } from "./ports";
import { canPickSaveLocation, hasPhotos, needsSaveLocation, timelapseRecorderFor } from "./queries";
import { flushAll, updateRecoveryRecord } from "./recovery-record";
import { hasUnsavedWork } from "./unsaved";
import {
  activateTab,
  closePlainTab,
  cycle,
  openNewPattern,
  openPdf,
  openStartTab,
  setActivePiece,
  setNotice,
  stepPiece,
} from "./tabs";
import type {
  ChartTab,
  ConflictChoice,
  CreateOptions,
  OpenOptions,
  PdfTab,
  RevertEntry,
  SaveOptions,
  StartTab,
  Tab,
  TabNotice,
} from "./types";

/**
 * The owner of the main window's tabs and of everything behind each chart
 * tab: its documents, its file, its lease, its autosave and recovery. Every
 * open, create, save and close of a chart goes through it. Created once at
 * start-up; `dispose` ends it.
 */
export class DocumentsManager {
  private readonly core: ManagerCore;
  private readonly stopLeaseListener: () => void;
  private readonly stopWaitingForLeases: () => void;

  constructor(deps: DocumentsManagerDeps) {
    this.core = new ManagerCore(deps);
    // Leases are taken only for chart tabs, which only the operations' code makes.
    this.stopLeaseListener = deps.locks.onLost((key) => loadedOperations()?.onLeaseLost(this.core, key));
    // A tab view-only because another instance held its lease turns editable once the lease is free.
    this.stopWaitingForLeases = deps.locks.waitForLeases(
      () => loadedOperations()?.leasesWaitedFor(this.core) ?? [],
      (key) => void withOperations((code) => code.onLeaseFreed(this.core, key)).catch(() => undefined),
    );
  }

  // Tabs
  getSnapshot = () => this.core.getSnapshot();
  subscribe = (listener: () => void) => this.core.subscribe(listener);
  tab = (id: string): Tab | undefined => this.core.tab(id);
  chart = (id: string): ChartTab | undefined => this.core.chart(id);
  pdf = (id: string): PdfTab | undefined => {
    const tab = this.core.tab(id);
    return tab?.kind === "pdf" ? tab : undefined;
  };
  get active(): Tab | undefined {
    return this.core.tab(this.core.getSnapshot().activeId);
  }
  get activeChart(): ChartTab | undefined {
    return this.core.chart(this.core.getSnapshot().activeId);
  }
  get activePdf(): PdfTab | undefined {
    const active = this.active;
    return active?.kind === "pdf" ? active : undefined;
  }
  activate = (id: string) => activateTab(this.core, id);
  cycle = (delta: number) => cycle(this.core, delta);
  openStartTab = () => openStartTab(this.core);
  openNewPattern = () => openNewPattern(this.core);
  // The start screen tells its step after each view it draws, its first
  // included; the step it already has changes nothing and draws nothing again.
  setStartStep = (id: string, step: string | null) =>
    this.core.update<StartTab>(id, (t) => (t.kind === "start" && t.step !== step ? { ...t, step } : t));
  setNotice = (id: string, notice: TabNotice | null) => setNotice(this.core, id, notice);
  setPendingTool = (id: string, tool: string) => this.core.updateChart(id, { pendingTool: tool });
  clearPendingTool = (id: string) => this.core.updateChart(id, { pendingTool: null });
  setTrackingLocked = (id: string, locked: boolean) => this.core.updateChart(id, { trackingLocked: locked });
  setActivePiece = (id: string, key: string) => setActivePiece(this.core, id, key);
  stepPiece = (id: string, delta: number) => stepPiece(this.core, id, delta);
  fileKey = (path: string) => this.core.fileKey(path);
  isPathOpen = async (path: string) => this.core.tabWithKey(await this.core.fileKey(path)) !== undefined;
  chartBytes = (id: string, withAssets: boolean) =>
    withOperations((code) => code.chartBytes(this.core, id, withAssets));
  // A tab has files only once the operations' code made it.
  chartFiles = (id: string) => loadedOperations()?.chartFiles(this.core, id) ?? null;
  /** A chart file's bytes read through the serializer (its worker for a chart), nothing else done with them. */
  readChart = (bytes: Uint8Array) => this.core.deps.serializer.deserialize(bytes);
  /** The time-lapse recorder of a tab's chart (the active piece of a garment); null without one. */
  timelapseRecorderFor = (id: string) => timelapseRecorderFor(this.core, id);
  hasPhotos = (id: string) => hasPhotos(this.core, id);
  get canReopen(): boolean {
    return this.core.closedPaths.length > 0;
  }

  // Opening and creating
  openPath = (path: string, options?: OpenOptions) => withOperations((code) => code.openPath(this.core, path, options));
  openWithPicker = (replaceTabId?: string) => withOperations((code) => code.openWithPicker(this.core, replaceTabId));
  openBackup = (entry: RevertEntry, tabId: string) =>
    withOperations((code) => code.openBackup(this.core, entry, tabId));
  openPdf = (path: string, fileName: string) => openPdf(this.core, path, fileName);
  openStoreNative = (bytes: Uint8Array, canInsert?: () => boolean) =>
    withOperations((code) => code.openStoreNative(this.core, bytes, canInsert));
  createChart = (options: CreateOptions, replaceTabId?: string) =>
    withOperations((code) => code.createChart(this.core, options, replaceTabId));
  duplicate = (id: string) => withOperations((code) => code.duplicate(this.core, id));

  // Saving
  saveChart = (id: string, options?: SaveOptions) => withOperations((code) => code.saveChart(this.core, id, options));
  saveOutcome = (id: string, options?: SaveOptions) =>
    withOperations((code) => code.saveOutcome(this.core, id, options));
  saveNow = (id: string) => withOperations((code) => code.saveNow(this.core, id));
  saveAs = (id: string, closing = false) => withOperations((code) => code.saveAs(this.core, id, closing));
  needsSaveLocation = (id: string) => needsSaveLocation(this.core, id);
  canPickSaveLocation = (id: string, allowVerbatim = false) => canPickSaveLocation(this.core, id, allowVerbatim);
  resolveConflict = (id: string, choice: ConflictChoice) =>
    withOperations((code) => code.resolveConflict(this.core, id, choice));
  revert = (id: string) => withOperations((code) => code.revert(this.core, id));
  rename = (id: string, name: string) => withOperations((code) => code.rename(this.core, id, name));
  chooseChartsFolder = () => withOperations((code) => code.chooseChartsFolder(this.core));
  get chartsFolderProblem() {
    return this.core.folderProblem;
  }
  // Only chart tabs have locks, and only the operations' code makes them.
  retryLocks = () => loadedOperations()?.retryLocks(this.core) ?? Promise.resolve();

  // Unsaved work, closing and quitting
  hasUnsavedWork = (id: string) => hasUnsavedWork(this.core, id);
  unsavedCharts = (): ChartTab[] => this.core.charts().filter((t) => hasUnsavedWork(this.core, t.id));
  recoverChart = (id: string) => withOperations((code) => code.recoverChart(this.core, id));
  reopenRecovered = (candidates: readonly RecoveryCandidate[]) =>
    withOperations((code) => code.reopenRecovered(this.core, candidates));
  flushAll = () => flushAll(this.core);
  noteView = (id: string, fields: Readonly<Record<string, unknown>>) => {
    this.core.deps.recovery.upsert({ ...fields, docId: id });
    updateRecoveryRecord(this.core, id);
  };
  // A start or PDF tab closes at once, without the operations' code.
  closeTab = (id: string) =>
    this.core.chart(id) ? withOperations((code) => code.closeTab(this.core, id)) : closePlainTab(this.core, id);
  closeOthers = (id: string) => withOperations((code) => code.closeOthers(this.core, id));
  reopenClosed = () => withOperations((code) => code.reopenClosed(this.core));
  prepareToQuit = () => withOperations((code) => code.prepareToQuit(this.core));
  resumeAfterQuit = () => withOperations((code) => code.resumeAfterQuit(this.core));
  isShutDownForQuit = () => this.core.shutDownForQuit;

  /** The documents of a chart tab (every readable piece of a garment). */
  documentsOf = (id: string): ChartDocument[] => {
    const tab = this.core.chart(id);
    if (!tab) return [];
    return tab.garment ? tab.garment.pieces.flatMap((p) => (p.doc ? [p.doc] : [])) : tab.doc ? [tab.doc] : [];
  };

  /**
   * Loads the operations and the serializer's code they save and open with,
   * ahead of the first open or new chart (the start does it once drawn).
   */
  loadFileCode = (): Promise<unknown> => Promise.all([this.core.deps.serializer.load?.(), loadOperations()]);

  dispose(): void {
    this.stopLeaseListener();
    this.stopWaitingForLeases();
    // Runtimes are made only by the operations' code.
    for (const id of [...this.core.runtimes.keys()]) loadedOperations()?.disposeRuntime(this.core, id);
    this.core.deps.serializer.dispose();
  }
}
