import type { ChartDocument } from "../../document/index";
import { ManagerCore } from "./core";
import { disposeRuntime } from "./attach";
import { loadChartCode } from "./code";
import { hasUnsavedWork } from "./unsaved";
import { closeOthers, closeTab, reopenClosed } from "./close";
import { resolveConflict } from "./conflict";
import { createChart, duplicate } from "./create";
import { chooseChartsFolder } from "./folder";
import { onLeaseLost, retryLocks } from "./leases";
import { openPath } from "./open";
import { openBackup, openStoreNative, openWithPicker } from "./pick";
import type { DocumentsManagerDeps } from "./ports";
import type { RecoveryCandidate } from "../persistence/index";
import { prepareToQuit, resumeAfterQuit } from "./quit";
import { rename } from "./rename";
import { reopenRecovered } from "./reopen-recovered";
import { revert } from "./revert";
import { saveChart, saveOutcome } from "./save";
import { canPickSaveLocation, needsSaveLocation, saveAs, saveNow } from "./save-as";
import { chartBytes, chartFiles, hasPhotos } from "./sharing";
import { timelapseRecorderFor } from "./timelapse";
import { flushAll, recoverChart, updateRecoveryRecord } from "./snapshots";
import {
  activateTab,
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

  constructor(deps: DocumentsManagerDeps) {
    this.core = new ManagerCore(deps);
    this.stopLeaseListener = deps.locks.onLost((key) => onLeaseLost(this.core, key));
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
  chartBytes = (id: string, withAssets: boolean) => chartBytes(this.core, id, withAssets);
  chartFiles = (id: string) => chartFiles(this.core, id);
  /** The time-lapse recorder of a tab's chart (the active piece of a garment); null without one. */
  timelapseRecorderFor = (id: string) => timelapseRecorderFor(this.core, id);
  hasPhotos = (id: string) => hasPhotos(this.core, id);
  get canReopen(): boolean {
    return this.core.closedPaths.length > 0;
  }

  // Opening and creating
  openPath = (path: string, options?: OpenOptions) => openPath(this.core, path, options);
  openWithPicker = (replaceTabId?: string) => openWithPicker(this.core, replaceTabId);
  openBackup = (entry: RevertEntry, tabId: string) => openBackup(this.core, entry, tabId);
  openPdf = (path: string, fileName: string) => openPdf(this.core, path, fileName);
  openStoreNative = (bytes: Uint8Array, canInsert?: () => boolean) => openStoreNative(this.core, bytes, canInsert);
  createChart = (options: CreateOptions, replaceTabId?: string) => createChart(this.core, options, replaceTabId);
  duplicate = (id: string) => duplicate(this.core, id);

  // Saving
  saveChart = (id: string, options?: SaveOptions) => saveChart(this.core, id, options);
  saveOutcome = (id: string, options?: SaveOptions) => saveOutcome(this.core, id, options);
  saveNow = (id: string) => saveNow(this.core, id);
  saveAs = (id: string, closing = false) => saveAs(this.core, id, closing);
  needsSaveLocation = (id: string) => needsSaveLocation(this.core, id);
  canPickSaveLocation = (id: string, allowVerbatim = false) => canPickSaveLocation(this.core, id, allowVerbatim);
  resolveConflict = (id: string, choice: ConflictChoice) => resolveConflict(this.core, id, choice);
  revert = (id: string) => revert(this.core, id);
  rename = (id: string, name: string) => rename(this.core, id, name);
  chooseChartsFolder = () => chooseChartsFolder(this.core);
  get chartsFolderProblem() {
    return this.core.folderProblem;
  }
  retryLocks = () => retryLocks(this.core);

  // Unsaved work, closing and quitting
  hasUnsavedWork = (id: string) => hasUnsavedWork(this.core, id);
  unsavedCharts = (): ChartTab[] => this.core.charts().filter((t) => hasUnsavedWork(this.core, t.id));
  recoverChart = (id: string) => recoverChart(this.core, id);
  reopenRecovered = (candidates: readonly RecoveryCandidate[]) => reopenRecovered(this.core, candidates);
  flushAll = () => flushAll(this.core);
  noteView = (id: string, fields: Readonly<Record<string, unknown>>) => {
    this.core.deps.recovery.upsert({ ...fields, docId: id });
    updateRecoveryRecord(this.core, id);
  };
  closeTab = (id: string) => closeTab(this.core, id);
  closeOthers = (id: string) => closeOthers(this.core, id);
  reopenClosed = () => reopenClosed(this.core);
  prepareToQuit = () => prepareToQuit(this.core);
  resumeAfterQuit = () => resumeAfterQuit(this.core);
  isShutDownForQuit = () => this.core.shutDownForQuit;

  /** The documents of a chart tab (every readable piece of a garment). */
  documentsOf = (id: string): ChartDocument[] => {
    const tab = this.core.chart(id);
    if (!tab) return [];
    return tab.garment ? tab.garment.pieces.flatMap((p) => (p.doc ? [p.doc] : [])) : tab.doc ? [tab.doc] : [];
  };

  /**
   * Loads the code that opening and saving charts and their tabs' documents
   * run on, ahead of the first open or new chart (the start does it once drawn).
   */
  loadFileCode = (): Promise<unknown> => Promise.all([this.core.deps.serializer.load?.(), loadChartCode()]);

  dispose(): void {
    this.stopLeaseListener();
    for (const id of [...this.core.runtimes.keys()]) disposeRuntime(this.core, id);
    this.core.deps.serializer.dispose();
  }
}
