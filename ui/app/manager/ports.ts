// What the documents manager is handed at start-up. Each store is typed by
// the calls the manager makes, so the stores of the persistence folder fit
// as they are and tests can pass their own.
import type { Craft } from "../../base/vocabulary";
import type { ChartSerializer } from "../../document/garment/index";
import type { RecentTouch, RecoveryCandidate } from "../persistence/index";
import type { FilesGroup, PlatformRecord, ShellGroup } from "../../base/services/types";
import type { RevertEntry, UnsavedItem } from "./types";

export type LeaseAnswer = "acquired" | "held" | "unavailable";

export interface LocksPort {
  acquireLease(pathKey: string): Promise<LeaseAnswer>;
  verify(pathKey: string): Promise<"ok" | "lost" | "unknown">;
  release(pathKey: string): Promise<void>;
  releaseAll(): Promise<void>;
  onLost(listener: (pathKey: string) => void): () => void;
  waitForLeases(wanted: () => readonly string[], freed: (pathKey: string) => void): () => void;
}

export interface RevertsPort {
  keep(id: string, path: string, bytes: Uint8Array): Promise<RevertEntry>;
  read(entry: RevertEntry): Promise<Uint8Array | null>;
  latestFor(path: string, samePath: (a: string, b: string) => boolean): RevertEntry | null;
}

export interface RecentsPort {
  list(): readonly { readonly path: string; readonly thumb?: string }[];
  touch(entry: RecentTouch): void;
  move(oldPath: string, newPath: string, name: string): void;
}

/** The record of an open chart in this run's recovery session. */
export interface RecoveryDocFields {
  readonly docId: string;
  readonly path?: string | null;
  readonly name?: string;
  readonly craft?: Craft;
  readonly cols?: number;
  readonly rows?: number;
  readonly lastChangeAt?: number;
  readonly pieces?: number;
  readonly [view: string]: unknown;
}

export interface RecoveryPort {
  upsert(doc: RecoveryDocFields): void;
  /** This run's record of the doc, or null when it has none. */
  docOf(docId: string): { readonly tabOrder?: number } | null;
  remove(docId: string): Promise<void>;
  flush(): Promise<void>;
  setThumbnail(docId: string, png: Uint8Array | undefined): Promise<void>;
  writeSnapshot(docId: string, bytes: Uint8Array, options?: { readonly keepTrying?: () => boolean }): Promise<void>;
  clearSnapshot(docId: string): Promise<void>;
  lastGoodAt(docId: string): number | null;
  readOwnSnapshot(docId: string): Promise<Uint8Array | null>;
  /** Captures the docs' records and files and the retained candidates; the answer puts them back. */
  park(docIds: readonly string[], retained: readonly RecoveryCandidate[]): Promise<() => Promise<void>>;
  endCleanly(): Promise<void>;
  /** Null when the candidate has no snapshot or its file is gone; throws when the file cannot be read. */
  readSnapshot(candidate: RecoveryCandidate): Promise<Uint8Array | null>;
  /** Takes a candidate out of the waiting list as its restore begins; false when a restore already took it. */
  take(candidate: RecoveryCandidate): boolean;
  /** A restore that failed: the candidate waits again. */
  giveBack(candidate: RecoveryCandidate): void;
  /** The user decided about these candidates of an earlier run: their records and files go. */
  resolve(candidates: readonly RecoveryCandidate[]): Promise<void>;
}

/** When a tab's recovery snapshot is written (shortly after edits stop, never mid-transaction). */
export interface AutosaveSchedulerPort {
  notifyEdit(): void;
  flush(timeoutMs?: number): Promise<boolean>;
  pause(): void;
  resume(): void;
  dispose(): void;
  readonly isPaused: boolean;
}

export interface SchedulerOptions {
  readonly isBusy: () => boolean;
  readonly isDirty: () => boolean;
  readonly save: () => Promise<boolean>;
  /** Starts paused (a read-only chart). */
  readonly paused?: boolean;
}

/** A chart's (or garment piece's) work-progress record: keyed by its path, or its tab id until it has one. */
export interface ProgressSubjectRef {
  readonly kind: "chart";
  readonly key: string;
}

/** The calls made on the work-progress store. */
export interface ProgressPort {
  /** While frozen, the subjects' records neither change nor move; the answer releases them. */
  freezeMutations(subjects: readonly ProgressSubjectRef[]): () => void;
  /** Carries a record to a new key and name (nothing when there is none, or either subject is frozen). */
  move(from: ProgressSubjectRef, to: ProgressSubjectRef, name: string): void;
  /** Settles when the latest change is written. */
  flush(): Promise<void>;
}

export type LogFields = Readonly<Record<string, string | number | boolean | null | undefined>>;

export interface LogPort {
  info(event: string, fields?: LogFields): void;
  warn(event: string, fields?: LogFields): void;
  error(event: string, fields?: LogFields): void;
}

export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

export interface ToastRequest {
  readonly message: string;
  readonly kind: "info" | "success";
  readonly action?: { readonly label: string; readonly run: () => void };
}

/** What the interface gives the manager to talk to the user. */
export interface DocumentsManagerCallbacks {
  chartReady(tabId: string): void;
  toast(toast: ToastRequest): void;
  announce(text: string): void;
  confirmSaveChanges(items: readonly UnsavedItem[]): Promise<"save" | "discard" | "cancel">;
  confirmCloseUnsaved(name: string): Promise<"saveElsewhere" | "close" | "cancel">;
  /** Chart files of other programs, and the extensions the importer takes; absent while there is no importer. */
  readonly importChartFile?: (file: { readonly path: string; readonly name: string }) => Promise<unknown>;
  readonly importChartExtensions?: readonly string[];
  /** Pictures of charts, and their extensions; absent while there is no chart reader. */
  readonly importChartPhoto?: (file: { readonly path: string; readonly name: string }) => Promise<unknown>;
  readonly importChartPhotoExtensions?: readonly string[];
}

export interface DocumentsManagerDeps {
  readonly services: {
    readonly files: FilesGroup;
    readonly platform: PlatformRecord;
    readonly shell: Pick<ShellGroup, "setWindowTitle">;
  };
  readonly t: Translate;
  readonly log: LogPort;
  readonly recents: RecentsPort;
  readonly recovery: RecoveryPort;
  readonly locks: LocksPort;
  readonly reverts: RevertsPort;
  readonly progress: ProgressPort;
  readonly serializer: ChartSerializer;
  /** Settings the manager reads (`timelapseRecording`, once the time-lapse recorder exists). */
  readonly getSettings?: () => { readonly timelapseRecording?: boolean };
  /** The autosave timing of each tab; the persistence folder's `AutosaveScheduler` unless given. */
  readonly createScheduler?: (options: SchedulerOptions) => AutosaveSchedulerPort;
  readonly ui: DocumentsManagerCallbacks;
  /** Milliseconds since the epoch; replaceable in tests. */
  readonly now?: () => number;
  readonly newTabId?: () => string;
}
