// A documents manager, settings store and log as far as the quit flow sees
// them, recording what happened in one list.
import { createBrowserPreviewServices } from "../services/preview";
import { fakePage } from "../services/testing/preview-page";
import type { QuitCore, QuitTab } from "./ports";

export function previewStorage(now = () => 0) {
  return createBrowserPreviewServices({ search: "", userAgent: "", localStorage: null, page: fakePage().page, now })
    .storage;
}

export interface FakeQuitOptions {
  tabs?: QuitTab[];
  unsaved?: string[];
  prepared?: boolean;
  settingsFail?: boolean;
  relaunch?: (() => Promise<void>) | null;
  /** Paths that fail to open. */
  broken?: string[];
}

export function fakeQuitCore(options: FakeQuitOptions = {}) {
  const events: string[] = [];
  const logged: { level: string; event: string; fields?: object }[] = [];
  const tabs: QuitTab[] = [...(options.tabs ?? [])];
  let shutDown = false;
  let next = 1;
  const core = {
    documents: {
      getSnapshot: () => ({ tabs }),
      async prepareToQuit() {
        events.push("prepare");
        shutDown = options.prepared ?? true;
        return shutDown;
      },
      async resumeAfterQuit() {
        events.push("resume");
        shutDown = false;
      },
      isShutDownForQuit: () => shutDown,
      hasUnsavedWork: (id: string) => (options.unsaved ?? []).includes(id),
      async openPath(path: string, { source }: { source: string }) {
        events.push(`open ${path} (${source})`);
        if (options.broken?.includes(path)) throw new Error("cannot open");
        const id = `t${next++}`;
        tabs.push({ kind: "chart", id, path });
        return id;
      },
      // Keys as on a case-insensitive system, so tests see keys, not paths, compared.
      fileKey: async (path: string) => path.toLowerCase(),
    },
    settings: {
      async flush() {
        events.push("settings");
        if (options.settingsFail) throw new Error("os error 28: no space left on device");
      },
    },
    log: {
      info: (event: string, fields?: object) => void logged.push({ level: "info", event, fields }),
      warn: (event: string, fields?: object) => void logged.push({ level: "warn", event, fields }),
      error: (event: string, fields?: object) => void logged.push({ level: "error", event, fields }),
      async flush() {
        events.push("log");
      },
    },
    services: {
      storage: previewStorage(),
      relaunch:
        options.relaunch === null ? undefined : (options.relaunch ?? (async () => void events.push("relaunch"))),
    },
  } satisfies QuitCore & { log: { error: unknown } };
  return { core, events, logged, tabs, setShutDown: (value: boolean) => (shutDown = value) };
}
