// Tests only: the start screen inside a `core` with the real recents store
// and overlay store, the program's catalogue, and a documents manager
// stand-in whose calls are spies.
import { render } from "@testing-library/react";
import { vi } from "vitest";
import type { StartTab, Tab } from "../../app/manager";
import { RecentsStore, RecoveryStore, type RecentEntry } from "../../app/persistence";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import { type AppCore, CoreProvider } from "../../shell/core";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { shellCore, startTab, tabsSource } from "../../shell/tabs/testing/fixtures";
import { createTranslator } from "../../shell/text";
import { loadNewChart } from "./lazy-views";
import { StartScreen } from "./StartScreen";

export const recent = (n: number, fields: Partial<RecentEntry> = {}): RecentEntry => ({
  path: `/charts/r${n}.marrowlace`,
  name: `Recent ${n}`,
  craft: "c2c",
  cols: 40,
  rows: 30,
  openedAt: 1_000 - n,
  pinned: false,
  ...fields,
});

export interface StartOptions {
  readonly recents?: readonly RecentEntry[];
  /** Paths of charts open in tabs. */
  readonly open?: readonly string[];
  /** Paths whose files are gone. */
  readonly missing?: readonly string[];
  /** How many recovery candidates wait (stand-ins: the screen only counts them). */
  readonly recovered?: number;
  /** What the picture and file pickers answer (and the file's size as its status tells it). */
  readonly picked?: { readonly path: string; readonly bytes: Uint8Array; readonly size?: number } | null;
}

/** Draws the start screen of a start tab; answers the stores and spies around it. */
export async function renderStart(options: StartOptions = {}) {
  // The new-chart screen's chunk is loaded before the screen is drawn, as the
  // program loads it in idle time: showing it then waits for nothing but React.
  await loadNewChart();
  const storage = new MemoryStorage(() => 0);
  const recents = new RecentsStore(storage);
  recents.restore(options.recents ?? []);
  const waiting = Array.from({ length: options.recovered ?? 0 }, (_, i) => ({ docId: `d${i}` }));
  const recovery =
    waiting.length > 0
      ? { subscribe: () => () => undefined, getPending: () => waiting }
      : new RecoveryStore({ storage, instanceId: "me" });
  const tabs = tabsSource([startTab()]);
  const documents = Object.assign(tabs, {
    setStartStep: vi.fn((_id: string, _step: string | null) => undefined),
    createChart: vi.fn(async (_options: unknown, _replace?: string) => "chart-1"),
    openPath: vi.fn(async (_path: string, _options?: unknown) => "chart-2"),
    openWithPicker: vi.fn(async (_id?: string) => undefined),
    openStartTab: vi.fn(() => "start"),
    isPathOpen: vi.fn(async (path: string) => (options.open ?? []).includes(path)),
  });
  const files = {
    inMemory: false,
    reveal: null,
    stat: vi.fn(async (path: string) =>
      (options.missing ?? []).includes(path)
        ? null
        : {
            size: path === options.picked?.path ? (options.picked.size ?? options.picked.bytes.length) : 1,
            modifiedAt: 0,
          },
    ),
    pickImage: vi.fn(async (_o: object) =>
      options.picked ? { path: options.picked.path, name: options.picked.path.split("/").pop()! } : null,
    ),
    pickFile: vi.fn(async (_o: object) =>
      options.picked ? { path: options.picked.path, name: options.picked.path.split("/").pop()! } : null,
    ),
    read: vi.fn(async (_path: string) => options.picked!.bytes),
    forgetAccess: vi.fn(async (_paths: readonly string[]) => undefined),
    rememberAccess: vi.fn(async (_paths: readonly string[]) => undefined),
  };
  const t = createTranslator(SHELL_TABLE_EN);
  const parts = shellCore({ t, documents, files });
  const log = { info: vi.fn(), warn: vi.fn(), error: vi.fn() };
  // The built-in remote settings, which the photo screen reads its AI switches from.
  const settingsInForce = { config: BUILT_IN_CONFIG, source: "defaults" };
  const remoteConfig = { subscribe: () => () => undefined, getSnapshot: () => settingsInForce };
  const core = { ...parts.core, recents, recovery, documents, log, remoteConfig } as unknown as AppCore;
  const tab = (): StartTab => documents.getSnapshot().tabs.find((t: Tab): t is StartTab => t.kind === "start")!;
  const view = render(
    <CoreProvider core={core}>
      <StartScreen tab={tab()} />
    </CoreProvider>,
  );
  /** Asks the tab to start over, as the documents manager does for a new pattern. */
  const restart = () =>
    view.rerender(
      <CoreProvider core={core}>
        <StartScreen tab={{ ...tab(), restart: tab().restart + 1 }} />
      </CoreProvider>,
    );
  return { core, recents, documents, files, log, overlays: parts.overlays, settings: parts.settings, restart };
}
