// Tests only: a `core` with the real shell stores and registry around a
// documents manager stand-in that records what the strip, the status bar
// and the notices ask of it.
import type { ReactNode } from "react";
import { vi } from "vitest";
import type { ChartTab, PdfTab, StartTab, Tab, TabsSnapshot } from "../../document/manager";
import type { AppCore } from "../boot/core";
import { createCommandRegistry } from "../commands";
import { TooltipContext, type TooltipApi, type TooltipContent } from "../components";
import { CoreProvider } from "../frame/core-context";
import { MODE_TEXT_EN } from "../editing-mode";
import { OverlayStore } from "../overlays/store";
import { defaultSettings, SettingsStore } from "../settings";
import { ExternalStore, LayoutStore, StatusStore } from "../stores";
import { faultyStorage } from "../stores/testing/storage";
import { createTranslator, overlayTables, type TextTable } from "../text";
import { TABS_TEXT_EN } from "./text.en";

export const chartTab = (id: string, fields: Partial<ChartTab> = {}): ChartTab => ({
  kind: "chart",
  id,
  doc: null,
  garment: null,
  path: `/charts/${id}.marrowlace`,
  fileName: `${id}.marrowlace`,
  name: id,
  readOnly: null,
  save: { state: "saved", lastSavedAt: null, savingSince: null, error: null },
  notice: null,
  canRevert: false,
  unsaved: false,
  loading: null,
  pendingTool: null,
  trackingLocked: false,
  recoveryFailed: false,
  lastRecoveryAt: null,
  firstChartTipsEligible: false,
  notesSourcePath: null,
  ...fields,
});

export const startTab = (id = "start"): StartTab => ({ kind: "start", id, notice: null, step: null, restart: 0 });

export const pdfTab = (id: string, path = `/pdfs/${id}.pdf`): PdfTab => ({ kind: "pdf", id, path, fileName: `${id}.pdf`, name: id, notice: null });

/** The manager calls the shell makes, over a list of tabs the test arranges. */
export function fakeDocuments(tabs: readonly Tab[], activeId: string | null = tabs[0]?.id ?? null) {
  const store = new ExternalStore<TabsSnapshot>({ tabs, activeId });
  const find = (id: string) => store.getSnapshot().tabs.find((tab) => tab.id === id);
  return {
    getSnapshot: store.getSnapshot,
    subscribe: store.subscribe,
    /** Replaces the tabs as the manager would after a change. */
    setTabs(next: readonly Tab[], active = store.getSnapshot().activeId) {
      store.setState({ tabs: next, activeId: active });
    },
    update(id: string, fields: Partial<ChartTab>) {
      const snapshot = store.getSnapshot();
      store.setState({ ...snapshot, tabs: snapshot.tabs.map((tab) => (tab.id === id && tab.kind === "chart" ? { ...tab, ...fields } : tab)) });
    },
    get active() {
      return find(store.getSnapshot().activeId ?? "");
    },
    get activeChart() {
      const tab = find(store.getSnapshot().activeId ?? "");
      return tab?.kind === "chart" ? tab : undefined;
    },
    activate: vi.fn((id: string) => {
      if (find(id)) store.setState({ ...store.getSnapshot(), activeId: id });
    }),
    closeTab: vi.fn(async (_id: string) => true),
    closeOthers: vi.fn(async (_id: string) => undefined),
    rename: vi.fn(async (_id: string, _name: string) => true),
    openNewPattern: vi.fn(() => "start"),
    openPath: vi.fn(async (_path: string, _options?: { source?: string }) => "opened"),
    openWithPicker: vi.fn(async (_id?: string) => undefined),
    openBackup: vi.fn(async () => null),
    setNotice: vi.fn((_id: string, _notice: unknown) => undefined),
    saveNow: vi.fn(async (_id: string) => true),
    saveAs: vi.fn(async (_id: string) => true),
    saveChart: vi.fn(async (_id: string, _options?: { force?: boolean }) => true),
    resolveConflict: vi.fn(async (_id: string, _choice: string) => undefined),
    chooseChartsFolder: vi.fn(async () => null as string | null),
    chartsFolderProblem: null as unknown,
  };
}

export type FakeDocuments = ReturnType<typeof fakeDocuments>;

export interface TestCoreOptions {
  readonly tabs?: readonly Tab[];
  readonly activeId?: string | null;
  readonly texts?: readonly TextTable[];
  readonly recents?: readonly { readonly path: string; readonly name: string }[];
  readonly inMemory?: boolean;
  readonly reveal?: ((path: string) => Promise<void>) | null;
}

export function testCore(options: TestCoreOptions = {}) {
  const documents = fakeDocuments(options.tabs ?? [startTab()], options.activeId);
  const t = createTranslator(overlayTables(MODE_TEXT_EN, TABS_TEXT_EN, ...(options.texts ?? [])));
  const overlays = new OverlayStore();
  const registry = createCommandRegistry();
  const settings = new SettingsStore(faultyStorage().storage, defaultSettings());
  const layout = new LayoutStore();
  const status = new StatusStore();
  const tooltips: TooltipContent[] = [];
  const tooltip: TooltipApi = {
    pointerEnter: (_anchor, content) => void tooltips.push(content),
    pointerLeave: () => undefined,
    focus: (_anchor, content) => void tooltips.push(content),
    hide: () => undefined,
    touchStart: () => undefined,
    touchMove: () => undefined,
    touchEnd: () => false,
  };
  const core = {
    t,
    platform: "linux",
    overlays,
    registry,
    settings,
    layout,
    status,
    documents,
    recents: { list: () => options.recents ?? [] },
    services: {
      platform: { os: "linux", runtime: "desktop" },
      files: { inMemory: options.inMemory ?? false, reveal: options.reveal ?? null },
    },
  } as unknown as AppCore;
  const wrap = (children: ReactNode) => (
    <CoreProvider core={core}>
      <TooltipContext.Provider value={tooltip}>{children}</TooltipContext.Provider>
    </CoreProvider>
  );
  return { core, documents, overlays, registry, settings, layout, status, tooltips, wrap };
}
