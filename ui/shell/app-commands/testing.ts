// Tests only: the application commands over a small stand-in of the
// documents manager, with the real registry, overlay store and translator.
import type { Craft } from "../../base/vocabulary";
import { vi } from "vitest";
import { createPattern } from "../../document";
import type { ChartTab, Tab, TabsSnapshot } from "../../app/manager";
import { chartTab, startTab } from "../tabs/testing/fixtures";
import { COMMAND_TEXT_EN, createCommandRegistry } from "../commands";
import { MODE_TEXT_EN } from "../editing-mode";
import { createOverlayStore } from "../overlays";
import { defaultSettings, type SettingsRecord } from "../settings";
import { StatusStore } from "../stores";
import { createTranslator, overlayTables } from "../text";
import { APP_COMMAND_TEXT_EN } from "./text.en";
import type { AppCommandHooks, AppCommandsCore, AppDocuments } from "./types";

export interface ChartFixture {
  readonly craft?: Craft;
  readonly cols?: number;
  readonly rows?: number;
  readonly fields?: Partial<ChartTab>;
}

export function chart(id: string, { craft = "c2c", cols = 10, rows = 10, fields = {} }: ChartFixture = {}): ChartTab {
  const pattern = createPattern({ craft, cols, rows, id: `p-${id}`, now: new Date("2026-01-02T00:00:00Z") });
  const doc = { pattern, undo: vi.fn() } as unknown as ChartTab["doc"];
  return chartTab(id, { doc, ...fields });
}

export { startTab };

/** The manager calls the commands make, over the tabs a test arranges. */
function fakeDocuments(tabs: readonly Tab[], activeId: string | null) {
  let snapshot: TabsSnapshot = { tabs, activeId };
  const find = () => snapshot.tabs.find((tab) => tab.id === snapshot.activeId);
  const documents = {
    getSnapshot: () => snapshot,
    subscribe: () => () => undefined,
    get active() {
      return find();
    },
    get activeChart() {
      const tab = find();
      return tab?.kind === "chart" ? tab : undefined;
    },
    canReopen: false,
    openNewPattern: vi.fn(() => "start"),
    openStartTab: vi.fn(() => "start"),
    openWithPicker: vi.fn(async () => undefined),
    openPdf: vi.fn((_path: string, _name: string) => "pdf"),
    openPath: vi.fn(async () => "opened"),
    saveNow: vi.fn(async () => true),
    saveAs: vi.fn(async () => true),
    revert: vi.fn(async () => true),
    closeTab: vi.fn(async () => true),
    reopenClosed: vi.fn(async () => undefined),
    rename: vi.fn(async () => true),
    duplicate: vi.fn(async () => undefined),
    cycle: vi.fn(),
    stepPiece: vi.fn(() => true),
    setTabs(next: readonly Tab[], active = next[0]?.id ?? null) {
      snapshot = { tabs: next, activeId: active };
    },
  };
  return documents;
}

export interface CommandsHarnessOptions {
  readonly tabs?: readonly Tab[];
  readonly activeId?: string | null;
  readonly dialogs?: readonly string[];
  readonly reveal?: boolean;
}

export function commandsHarness({
  tabs = [startTab()],
  activeId,
  dialogs = [],
  reveal = true,
}: CommandsHarnessOptions = {}) {
  const documents = fakeDocuments(tabs, activeId === undefined ? (tabs[0]?.id ?? null) : activeId);
  const t = createTranslator(overlayTables(COMMAND_TEXT_EN, APP_COMMAND_TEXT_EN, MODE_TEXT_EN));
  const overlays = createOverlayStore();
  const registry = createCommandRegistry({
    onError: (id, error) => void logged.push({ event: "command.failed", fields: { id, error: String(error) } }),
  });
  const logged: { event: string; fields?: object }[] = [];
  let settings: SettingsRecord = defaultSettings("en-US");
  const files = {
    pickExportLocation: vi.fn(async (_o: object): Promise<string | null> => "/pictures/Rose.png"),
    writeExport: vi.fn(async (_path: string, _bytes: Uint8Array) => undefined),
    pickFile: vi.fn(async (_o: object): Promise<{ path: string; name: string } | null> => null),
    basename: (path: string) => path.slice(path.lastIndexOf("/") + 1),
    dirname: (path: string) => path.slice(0, path.lastIndexOf("/")),
    chartsFolder: vi.fn(async () => "/home/ann/Marrowlace"),
    reveal: reveal ? vi.fn(async (_path: string) => undefined) : null,
  };
  const shell = { openUrl: vi.fn(async (_url: string) => undefined) };
  const status = new StatusStore();
  const core: AppCommandsCore = {
    services: {
      files,
      shell,
      platform: { os: "windows", runtime: "desktop" },
    } as unknown as AppCommandsCore["services"],
    t,
    platform: "windows",
    account: { getSnapshot: () => ({ profile: null, tokenKept: "memory" }), signOut: () => Promise.resolve() },
    settings: { get: () => settings, update: (change) => void (settings = change(settings)) },
    log: {
      info: (event, fields) => void logged.push({ event, fields }),
      warn: (event, fields) => void logged.push({ event, fields }),
    },
    overlays,
    status,
    registry,
    documents: documents as unknown as AppDocuments,
  };
  const hooks: AppCommandHooks = {
    beginRename: vi.fn(),
    quit: vi.fn(async () => undefined),
    toggleFullScreen: vi.fn(async () => undefined),
    moveFocusToRegion: vi.fn(),
    canShowDialog: (kind) => dialogs.includes(kind),
  };
  return { core, hooks, documents, files, shell, overlays, registry, logged, t, status };
}
