import { newId } from "../../document/index";
import { WriteChain } from "../../base/stores";
import { AutosaveScheduler, type RecoveryCandidate } from "../persistence/index";
import type { AutosaveSchedulerPort, DocumentsManagerDeps, LogPort, SchedulerOptions, Translate } from "./ports";
import type { DocumentRuntime } from "./runtime";
import type { ChartTab, SaveStatus, StartTab, Tab, TabsSnapshot } from "./types";
import type { FileErrorKind } from "../../base/services/errors";

export const SAVED: SaveStatus = { state: "saved", lastSavedAt: null, savingSince: null, error: null };

/** The charts folder once it was found not to take writes. */
export interface FolderProblem {
  readonly problem: FileErrorKind;
  readonly folder: string;
}

/** What a quit in preparation holds, so that a cancelled quit can put everything back. */
export interface QuitState {
  readonly thaws: (() => void)[];
  readonly parked: { readonly id: string; readonly paused: boolean; readonly leased: boolean }[];
  restoreRecovery: (() => Promise<void>) | null;
  /** The candidates each tab retained when the recovery was parked; they are the tabs' again when it is restored. */
  retained: ReadonlyMap<string, RecoveryCandidate[]>;
}

/**
 * The manager's state and the small operations every part of it shares:
 * the published tab list, the runtimes, the path keys and the two
 * serialising queues.
 */
export class ManagerCore {
  readonly t: Translate;
  readonly log: LogPort;
  readonly now: () => number;
  readonly runtimes = new Map<string, DocumentRuntime>();
  /** Tab id → path key of its file. */
  readonly tabKeys = new Map<string, string>();
  /** Path key → the open under way. */
  readonly opening = new Map<string, Promise<string | null>>();
  /** Path keys of opens, resolved in the order the opens were asked for. */
  readonly openOrder = new WriteChain();
  /** Counts opens in the order they were asked for, so that a late one never hides a later one's tab. */
  openAsks = 0;
  /** Lower-case file names held for tabs being created. */
  readonly reserved = new Set<string>();
  /** Name allocation: reserving, placing, re-placing. */
  readonly names = new WriteChain();
  /** Closing and quitting. */
  readonly exclusive = new WriteChain();
  readonly closedPaths: string[] = [];
  /** Candidates of an earlier run reopened into a tab, kept until the tab's own snapshot or close settles them. */
  readonly retained = new Map<string, RecoveryCandidate[]>();
  folderProblem: FolderProblem | null = null;
  /** Set once a quit's clean-up has started: opens and creates are refused. */
  leaving = false;
  shutDownForQuit = false;
  quitRunning: Promise<boolean> | null = null;
  quitState: QuitState | null = null;
  private snapshot: TabsSnapshot = { tabs: [], activeId: null };
  private readonly listeners = new Set<() => void>();
  private title = "";

  constructor(readonly deps: DocumentsManagerDeps) {
    this.t = deps.t;
    this.log = deps.log;
    this.now = deps.now ?? Date.now;
  }

  get files() {
    return this.deps.services.files;
  }

  get isWindows(): boolean {
    return this.deps.services.platform.os === "windows";
  }

  createScheduler(options: SchedulerOptions): AutosaveSchedulerPort {
    return this.deps.createScheduler?.(options) ?? new AutosaveScheduler(options);
  }

  newTabId(): string {
    return this.deps.newTabId?.() ?? newId();
  }

  getSnapshot = (): TabsSnapshot => this.snapshot;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  tab(id: string | null | undefined): Tab | undefined {
    return this.snapshot.tabs.find((t) => t.id === id);
  }

  chart(id: string | null | undefined): ChartTab | undefined {
    const tab = this.tab(id);
    return tab?.kind === "chart" ? tab : undefined;
  }

  charts(): ChartTab[] {
    return this.snapshot.tabs.filter((t): t is ChartTab => t.kind === "chart");
  }

  /** Replaces the snapshot, tells the listeners and keeps the window title in step. */
  publish(tabs: readonly Tab[], activeId: string | null): void {
    this.snapshot = {
      tabs,
      activeId: activeId !== null && tabs.some((t) => t.id === activeId) ? activeId : (tabs[0]?.id ?? null),
    };
    for (const listener of [...this.listeners]) listener();
    this.updateTitle();
  }

  /** Changes one tab in place; nothing when it is gone or `change` answers it as it was. */
  update<T extends Tab>(id: string, change: (tab: T) => T): void {
    const tabs = this.snapshot.tabs;
    const at = tabs.findIndex((t) => t.id === id);
    if (at < 0) return;
    const changed = change(tabs[at] as T);
    if (changed === tabs[at]) return;
    const next = tabs.slice();
    next[at] = changed;
    this.publish(next, this.snapshot.activeId);
  }

  updateChart(id: string, patch: Partial<ChartTab> | ((tab: ChartTab) => Partial<ChartTab>)): void {
    if (!this.chart(id)) return;
    this.update<ChartTab>(id, (tab) => ({ ...tab, ...(typeof patch === "function" ? patch(tab) : patch) }));
  }

  /**
   * Puts `tab` in place of `replaceId` (else, with `overStart`, of the
   * active start tab; else at the end) and makes it active.
   */
  insert(tab: Tab, replaceId?: string | null, overStart = false): void {
    const tabs = this.snapshot.tabs.slice();
    const active = this.tab(this.snapshot.activeId);
    const target = replaceId
      ? tabs.findIndex((t) => t.id === replaceId)
      : overStart && active?.kind === "start"
        ? tabs.indexOf(active)
        : -1;
    if (target >= 0) tabs[target] = tab;
    else tabs.push(tab);
    this.publish(tabs, tab.id);
  }

  remove(id: string): void {
    const tabs = this.snapshot.tabs;
    const at = tabs.findIndex((t) => t.id === id);
    if (at < 0) return;
    const rest = tabs.filter((t) => t.id !== id);
    let activeId = this.snapshot.activeId;
    if (activeId === id) activeId = rest[Math.min(at, rest.length - 1)]?.id ?? null;
    if (rest.length === 0) {
      const start = this.startTab();
      this.publish([start], start.id);
      return;
    }
    this.publish(rest, activeId);
  }

  startTab(notice: StartTab["notice"] = null, id = this.newTabId()): StartTab {
    return { kind: "start", id, notice, step: null, restart: 0 };
  }

  /** The path key: the canonical path (links and "a/../b" name one file), lower-cased on Windows. */
  async fileKey(path: string): Promise<string> {
    let canonical = path;
    try {
      canonical = (await this.files.canonicalPath(path)) || path;
    } catch {
      // the path itself
    }
    canonical = canonical.normalize("NFC");
    return this.isWindows ? canonical.toLowerCase() : canonical;
  }

  /** Path comparison for recents and revert copies: letter case counts except on Windows. */
  samePath = (a: string, b: string): boolean => (this.isWindows ? a.toLowerCase() === b.toLowerCase() : a === b);

  tabWithKey(key: string, except?: string): ChartTab | undefined {
    return this.charts().find((t) => t.id !== except && this.tabKeys.get(t.id) === key);
  }

  private updateTitle(): void {
    const app = this.t("documents.appName");
    const active = this.tab(this.snapshot.activeId);
    let title = app;
    if (active?.kind === "chart") title = `${active.name} — ${app}`;
    else if (active?.kind === "start") {
      title = `${active.step ? this.t("tabs.newPattern.step", { step: active.step }) : this.t("tabs.newPattern")} — ${app}`;
    }
    if (title === this.title) return;
    this.title = title;
    this.deps.services.shell.setWindowTitle(title).catch(() => undefined);
  }
}
