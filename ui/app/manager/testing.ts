// A documents manager over the browser preview's in-memory files and the
// real persistence stores on in-memory storage, for the manager's tests.
import { vi } from "vitest";
import { createPattern, createSerializerClient, writeChartArchive } from "../../document/index";
import { garmentAwareSerializer } from "../../document/garment/index";
import {
  AutosaveScheduler,
  DocumentLocks,
  RecentsStore,
  RecoveryStore,
  RevertStore,
  type Clock,
} from "../persistence/index";
import { MemoryStorage } from "../persistence/testing/memory-storage";
import { createBrowserPreviewServices } from "../../shell/services/preview/index";
import type { FilesGroup } from "../../base/services/types";
import { ProgressStore } from "../progress/index";
import { createTranslator } from "../../shell/text/index";
import { DocumentsManager } from "./manager";
import type { DocumentsManagerCallbacks, LogFields } from "./ports";
import { DOCUMENTS_STRINGS_EN } from "./texts-en";

/** The preview's charts folder. */
export const CHARTS = "preview:Marrowlace";

/** A small chart file titled `title`. */
export function chartFile(title = "Rose"): Promise<Uint8Array> {
  const pattern = createPattern({ craft: "c2c", cols: 4, rows: 3, id: "p1", now: new Date("2026-01-02T00:00:00Z") });
  return writeChartArchive({ ...pattern, meta: { ...pattern.meta, title } });
}

export interface HarnessOptions {
  /** The preview's page-address switches, e.g. "?folder=blocked". */
  readonly search?: string;
  readonly files?: (files: FilesGroup) => Partial<FilesGroup>;
  readonly instanceId?: string;
  readonly storage?: MemoryStorage;
  /** Importers and other optional callbacks. */
  readonly ui?: Partial<DocumentsManagerCallbacks>;
  readonly settings?: { readonly timelapseRecording?: boolean };
}

export function managerHarness(options: HarnessOptions = {}) {
  let time = 1_780_000_000_000;
  const now = () => time;
  /** Timers that never fire on their own: nothing in these tests waits for a delay. */
  const clock: Clock = {
    now,
    setTimeout: () => 0 as unknown as ReturnType<typeof setTimeout>,
    clearTimeout: () => undefined,
  };
  const services = createBrowserPreviewServices({
    search: options.search ?? "?platform=linux",
    userAgent: "Linux",
    localStorage: null,
    page: { chooseFile: async () => null, download: () => undefined },
    now,
  });
  const files: FilesGroup = { ...services.files, ...options.files?.(services.files) };
  const storage = options.storage ?? new MemoryStorage(now);
  const instanceId = options.instanceId ?? "run-1";
  // The locks' heartbeat waits for `heartbeat()` rather than the time.
  const beats = new Map<number, () => void>();
  let beatHandles = 0;
  const locksClock: Clock = {
    now,
    setTimeout: (run) => {
      beats.set(++beatHandles, run);
      return beatHandles as unknown as ReturnType<typeof setTimeout>;
    },
    clearTimeout: (handle) => void beats.delete(handle as unknown as number),
  };
  const locks = new DocumentLocks({ storage, instanceId, ignoreCase: false, clock: locksClock });
  const recovery = new RecoveryStore({ storage, instanceId, clock });
  const reverts = new RevertStore(storage, { clock });
  const recents = new RecentsStore(storage, { clock });
  const progress = new ProgressStore(storage);
  const logged: { level: string; event: string; fields?: LogFields }[] = [];
  const entry = (level: string) => (event: string, fields?: LogFields) => void logged.push({ level, event, fields });
  const ui = {
    chartReady: vi.fn(),
    toast: vi.fn(),
    announce: vi.fn(),
    confirmSaveChanges: vi.fn<DocumentsManagerCallbacks["confirmSaveChanges"]>(async () => "cancel"),
    confirmCloseUnsaved: vi.fn<DocumentsManagerCallbacks["confirmCloseUnsaved"]>(async () => "cancel"),
  };
  const titles: string[] = [];
  const t = createTranslator(DOCUMENTS_STRINGS_EN);
  const manager = new DocumentsManager({
    services: {
      ...services,
      files,
      shell: { ...services.shell, setWindowTitle: async (title: string) => void titles.push(title) },
    },
    t,
    log: { info: entry("info"), warn: entry("warn"), error: entry("error") },
    recents,
    recovery,
    locks,
    reverts,
    progress,
    serializer: garmentAwareSerializer(createSerializerClient({ createWorker: undefined })),
    getSettings: () => options.settings ?? {},
    createScheduler: (o) => new AutosaveScheduler({ ...o, clock }),
    ui: { ...ui, ...options.ui },
    now,
  });
  return {
    manager,
    files,
    storage,
    locks,
    recovery,
    recents,
    progress,
    ui,
    t,
    logged,
    /** Every window title set, in order. */
    titles,
    events: () => logged.map((l) => l.event),
    now,
    /** Timers that never fire, on this harness's clock. */
    clock,
    /** Moves the clock on, so a later write gets a later modification time. */
    tick: (ms = 1_000) => void (time += ms),
    toasts: () => ui.toast.mock.calls.map(([toast]) => toast.message),
    /** Runs the locks' heartbeat that is due; what it starts goes on by itself. */
    heartbeat: () => {
      const due = [...beats.values()];
      beats.clear();
      for (const run of due) run();
    },
  };
}

export type Harness = ReturnType<typeof managerHarness>;
