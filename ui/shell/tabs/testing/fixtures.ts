// Tests and the browser gallery only: tab records, a tab list that behaves
// like the documents manager's snapshot, and a `core` with the real shell
// stores and registry around it.
import type { ChartTab, PdfTab, StartTab, Tab, TabsSnapshot } from "../../../app/manager";
import type { AppCore } from "../../core/app-core";
import { createCommandRegistry } from "../../commands";
import { OverlayStore } from "../../overlays/store";
import { defaultSettings, SettingsStore } from "../../settings";
import { faultyStorage } from "../../stores/testing/storage";
import { ExternalStore } from "../../../base/stores";
import { LayoutStore, ListeningStore, StatusStore } from "../../stores";
import type { Translate } from "../../text";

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

export const pdfTab = (id: string, path = `/pdfs/${id}.pdf`): PdfTab => ({
  kind: "pdf",
  id,
  path,
  fileName: `${id}.pdf`,
  name: id,
  notice: null,
});

/** The tab list with the manager's reading calls and `activate`. */
export function tabsSource(tabs: readonly Tab[], activeId: string | null = tabs[0]?.id ?? null) {
  const store = new ExternalStore<TabsSnapshot>({ tabs, activeId });
  const find = (id: string | null) => store.getSnapshot().tabs.find((tab) => tab.id === id);
  return {
    getSnapshot: store.getSnapshot,
    subscribe: store.subscribe,
    /** Replaces the tabs as the manager would after a change. */
    setTabs(next: readonly Tab[], active = store.getSnapshot().activeId) {
      store.setState({ tabs: next, activeId: active });
    },
    update(id: string, fields: Partial<ChartTab>) {
      const snapshot = store.getSnapshot();
      store.setState({
        ...snapshot,
        tabs: snapshot.tabs.map((tab) => (tab.id === id && tab.kind === "chart" ? { ...tab, ...fields } : tab)),
      });
    },
    get active() {
      return find(store.getSnapshot().activeId);
    },
    get activeChart() {
      const tab = find(store.getSnapshot().activeId);
      return tab?.kind === "chart" ? tab : undefined;
    },
    activate(id: string) {
      if (find(id) && id !== store.getSnapshot().activeId) store.setState({ ...store.getSnapshot(), activeId: id });
    },
  };
}

export interface ShellCoreParts {
  readonly t: Translate;
  readonly documents: object;
  readonly recents?: readonly { readonly path: string; readonly name: string }[];
  readonly files?: {
    readonly inMemory: boolean;
    readonly reveal: ((path: string) => Promise<void>) | null;
    readonly forgetAccess?: (paths: readonly string[]) => Promise<void>;
  };
  readonly shell?: { readonly openUrl: (url: string) => Promise<void> };
}

/** A `core` with the real overlay, settings, layout and status stores and command registry. */
export function shellCore(parts: ShellCoreParts) {
  const overlays = new OverlayStore();
  const registry = createCommandRegistry();
  const settings = new SettingsStore(faultyStorage().storage, defaultSettings());
  const layout = new LayoutStore();
  const status = new StatusStore();
  const listening = new ListeningStore();
  const core = {
    t: parts.t,
    platform: "linux",
    overlays,
    registry,
    settings,
    layout,
    status,
    listening,
    documents: parts.documents,
    recents: { list: () => parts.recents ?? [], remove: () => null },
    services: {
      platform: { os: "linux", runtime: "desktop" },
      files: parts.files ?? { inMemory: false, reveal: null, forgetAccess: async () => undefined },
      shell: parts.shell ?? { openUrl: async () => undefined },
      updater: null,
    },
    // The chart tab's editor stand-ins letter nothing.
    lettering: { current: null, load: async () => ({}) },
  } as unknown as AppCore;
  return { core, overlays, registry, settings, layout, status, listening };
}
