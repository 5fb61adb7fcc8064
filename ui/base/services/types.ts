/**
 * The shape of `services`: the same for the desktop and the browser preview.
 * A group a platform cannot offer is null; callers test for null before use.
 */
import type { FileErrorKind } from "./errors";
import type { StoreAssetsGroup } from "./store-download";

export type Os = "windows" | "macos" | "linux";
export type StorageScope = "config" | "local";

export interface PlatformRecord {
  readonly os: Os;
  readonly runtime: "desktop" | "browser";
}

export interface PickedFile {
  readonly path: string;
  readonly name: string;
}

export interface FileStatus {
  readonly size: number;
  readonly mtimeMs: number | null;
  /** False when something other than a file (a folder) has the name; absent when the service cannot tell. */
  readonly isFile?: boolean;
}

export interface ChartsFolderInfo {
  readonly path: string;
  readonly chosen: boolean;
  readonly writable: boolean;
  readonly problem: "diskFull" | "locationGone" | "noPermission" | "other" | null;
}

export type FolderExportKind = "pictures" | "buyerCopies" | "sizes";

export interface FileFilter {
  readonly name: string;
  readonly extensions: readonly string[];
}

export interface PickChartOptions {
  readonly title: string;
  readonly chartsFilterName: string;
  readonly allFilesName: string;
  readonly defaultFolder?: string;
  readonly importExtensions: readonly string[];
}

export interface PickFileOptions {
  readonly title: string;
  readonly filterName: string;
  readonly extensions: readonly string[];
  readonly allFilesName: string;
  /** Pictures above this size are refused by the caller; the preview keeps only their size. */
  readonly maxBytes?: number;
}

export interface PickSaveOptions {
  readonly title: string;
  readonly suggestedName: string;
  readonly filters: readonly FileFilter[];
  readonly defaultFolder?: string;
}

export interface PickExportOptions {
  readonly kind: string;
  readonly title: string;
  readonly suggestedName: string;
  readonly filterName: string;
  readonly defaultFolder?: string;
}

export interface PickExportFolderOptions {
  readonly title: string;
  readonly defaultFolder?: string;
  readonly kind?: FolderExportKind;
  readonly maxWrites?: number;
}

export interface FilesGroup {
  readonly inMemory: boolean;
  pickChart(options: PickChartOptions): Promise<PickedFile | null>;
  pickImage(options: PickFileOptions): Promise<PickedFile | null>;
  pickFile(options: PickFileOptions): Promise<PickedFile | null>;
  pickSaveLocation(options: PickSaveOptions): Promise<string | null>;
  read(path: string): Promise<Uint8Array>;
  write(path: string, bytes: Uint8Array): Promise<void>;
  /** True when written; false when the path already exists. */
  writeNew(path: string, bytes: Uint8Array): Promise<boolean>;
  canonicalPath(path: string): Promise<string>;
  pickExportLocation(options: PickExportOptions): Promise<string | null>;
  writeExport(path: string, bytes: Uint8Array): Promise<void>;
  pickExportFolder(options: PickExportFolderOptions): Promise<string | null>;
  existingInExportFolder(folder: string, names: readonly string[]): Promise<string[]>;
  writeExportInFolder(
    folder: string,
    name: string,
    bytes: Uint8Array,
    options?: { readonly replace?: boolean },
  ): Promise<void>;
  releaseExportFolder(): Promise<void>;
  stat(path: string): Promise<FileStatus | null>;
  chartsFolder(): Promise<string>;
  chartsFolderInfo(probe?: boolean): Promise<ChartsFolderInfo>;
  pickChartsFolder(title: string): Promise<ChartsFolderInfo | null>;
  listCharts(folder: string): Promise<string[]>;
  ensureFolder(path: string): Promise<void>;
  join(a: string, b: string): string;
  basename(path: string): string;
  dirname(path: string): string;
  rename(path: string, newName: string): Promise<string>;
  readonly reveal: ((path: string) => Promise<void>) | null;
  rememberAccess(paths: readonly string[]): Promise<void>;
  forgetAccess(paths: readonly string[]): Promise<void>;
  readonly moveToTrash: null;
}

export interface StorageGroup {
  /** The text, or null when the file does not exist; other failures reject. */
  readText(scope: StorageScope, name: string): Promise<string | null>;
  readBytes(scope: StorageScope, name: string): Promise<Uint8Array | null>;
  writeText(scope: StorageScope, name: string, text: string): Promise<void>;
  writeBytes(scope: StorageScope, name: string, bytes: Uint8Array): Promise<void>;
  /** True when written; false when the name already exists. */
  createExclusive(scope: StorageScope, name: string, text: string): Promise<boolean>;
  remove(scope: StorageScope, name: string): Promise<void>;
  list(scope: StorageScope, folder: string): Promise<string[]>;
  modifiedAt(scope: StorageScope, name: string): Promise<number | null>;
  /**
   * Moves a store file that could not be read or parsed out of the way, to
   * "<name>.unreadable-<time>", so the store's next write cannot replace the
   * user's data with defaults. Answers the new name, or null when there was
   * nothing to move.
   */
  keepAside(scope: StorageScope, name: string): Promise<string | null>;
}

export interface ServiceRequest {
  readonly method: string;
  readonly path: string;
  readonly body?: string | null;
  readonly bearer?: string | null;
  readonly ifNoneMatch?: string | null;
}

export interface ServiceResponse {
  readonly status: number;
  readonly body: string;
  readonly etag: string | null;
  readonly retryAfter: number | null;
}

export interface ApiGroup {
  readonly available: boolean;
  request(request: ServiceRequest): Promise<ServiceResponse>;
}

/** The service's signing keys and the one Ed25519 check of its signed documents. */
export interface ServiceSignaturesGroup {
  /** Key id → unpadded base64url public key, as the build holds them (checked by the caller). */
  publicKeys(): Promise<Readonly<Record<string, string>>>;
  /** Whether the signature holds, in the strict form of RFC 8032 (key and signature in unpadded base64url). */
  verifyEd25519(publicKey: string, message: string, signature: string): Promise<boolean>;
}

export interface FontAnswer {
  readonly status: number;
  readonly etag: string | null;
  readonly retryAfter: number | null;
  readonly body: Uint8Array;
}

export interface FontsGroup {
  readonly available: boolean;
  get(path: string, ifNoneMatch?: string | null): Promise<FontAnswer>;
}

export interface SystemFontsGroup {
  list(refresh?: boolean): Promise<unknown[]>;
  bytes(key: string): Promise<Uint8Array>;
}

export interface SpeechVoice {
  readonly id: string;
  readonly name: string;
  readonly lang: string;
}

export interface SpeechGroup {
  voices(): Promise<SpeechVoice[]>;
  speak(text: string, voice: string | null, rate: number): Promise<"done" | "stopped">;
  stop(): Promise<void>;
}

export type ListenFailure =
  | "micDenied"
  | "noMic"
  | "speechDenied"
  | "languageMissing"
  | "notOffline"
  | "reinstall"
  | "unavailable";

export type HeardConfidence = "high" | "medium" | "low";

/** One command an engine listens for, with its phrases. */
export interface ListenCommand {
  readonly id: string;
  readonly phrases: readonly string[];
}

/** What an engine reports of one utterance, or the end of its session. */
export type ListenOutcome =
  | { readonly type: "heard"; readonly id: string; readonly phrase: string; readonly confidence: HeardConfidence }
  | { readonly type: "missed" }
  | { readonly type: "ended"; readonly reason: ListenFailure };

export interface ListenSessionHandle {
  readonly engine: string;
  /** Finishes the utterance in progress; only engines that can offer it. */
  readonly flush?: () => Promise<void>;
  stop(): Promise<void>;
}

export interface ListenGroup {
  available(lang: string): Promise<string | null>;
  /** Rejects with a bare `ListenFailure` word. */
  start(lang: string, commands: readonly unknown[], onEvent: (event: unknown) => void): Promise<ListenSessionHandle>;
  openSettings(pane: "microphone" | "speechRecognition"): Promise<void>;
}

export interface RgbaPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array | Uint8ClampedArray;
}

export interface SubjectMaskResult {
  readonly mask: { readonly width: number; readonly height: number; readonly data: Uint8Array };
  readonly rawMin: number;
  readonly rawMax: number;
}

export interface SubjectGroup {
  find(
    picture: RgbaPicture,
    onProgress?: (stage: string, fraction: number) => void,
  ): { job: number; done: Promise<SubjectMaskResult> };
  cancel(job: number): Promise<void>;
  release(): Promise<void>;
}

/** One planned face-detector run over a rectangle of the turned picture. */
export interface FaceRun {
  readonly model: "full" | "short";
  /** Score threshold of this run. */
  readonly threshold: number;
  /** The source rectangle, in pixels of the turned picture. */
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  /** Tensor pixels per source pixel. */
  readonly scale: number;
  /** Left and top padding inside the tensor, in tensor pixels. */
  readonly ox: number;
  readonly oy: number;
}

/** The detector inputs of one picture: every run's 3 × S × S planes back to back, in run order. */
export interface FaceTensors {
  readonly runs: readonly FaceRun[];
  readonly tensors: Float32Array;
  /** The turned picture's size in pixels. */
  readonly width: number;
  readonly height: number;
}

/** A found face in pixels of the turned picture, fractional and not clipped; the first two keypoints are the eyes. */
export interface DetectedFace {
  /** 0..1. */
  readonly score: number;
  /** [x0, y0, x1, y1]. */
  readonly box: readonly [number, number, number, number];
  readonly keypoints: readonly (readonly [number, number])[];
}

export interface FaceGroup {
  /** Runs the detectors on the tensors and answers the merged faces; every failure is a `SubjectFinderError`. */
  find(input: FaceTensors, options?: { readonly minFacePercent?: number }): Promise<DetectedFace[]>;
  /** Frees the native models; never fails. */
  release(): Promise<void>;
}

/** A one-byte-per-pixel mask or edge map, rows from the top. */
export interface AiMask {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array;
}

/** A Smart Select prompt, in pixels of the prepared picture. */
export interface AiPrompt {
  readonly points: readonly { readonly x: number; readonly y: number; readonly keep: boolean }[];
  readonly rect?: readonly [number, number, number, number];
}

/** A queued AI job: its number (for `cancel`) and its result. */
export interface AiJob<T> {
  readonly job: number;
  readonly done: Promise<T>;
}

/** An owner's hold on the AI models; giving it back never rejects. */
export interface AiClaim {
  release(): Promise<void>;
}

/**
 * The AI picture tools of the native host. Queued operations run one at a
 * time in call order; `selectMask` is answered outside the queue. The models
 * stay loaded while any owner holds a claim or a job is waiting or running.
 */
export interface AiGroup {
  claim(): AiClaim;
  selectPrepare(picture: RgbaPicture): AiJob<void>;
  /** `picture` is the job number of the `selectPrepare` that prepared it. */
  selectMask(picture: number, prompt: AiPrompt): Promise<{ mask: AiMask; score: number }>;
  outline(picture: RgbaPicture): AiJob<AiMask>;
  upscale(picture: RgbaPicture): AiJob<RgbaPicture>;
  /** Mask bytes of 128 or more mark what to remove. */
  removeObject(picture: RgbaPicture, mask: AiMask): AiJob<RgbaPicture>;
  cancel(job: number): void;
}

/** One line of text read from a picture, with the mean probability of its characters (0 to 1). */
export interface OcrText {
  readonly text: string;
  readonly confidence: number;
}

/** On-device text recognition of the native host. */
export interface OcrGroup {
  /** Reads one line of printed text; null on any failure (model missing, read failed, picture refused). */
  readTextCrop(picture: RgbaPicture): Promise<OcrText | null>;
  /** Frees the native models; never fails. */
  release(): Promise<void>;
}

export interface ShellGroup {
  openUrl(url: string): Promise<void>;
  /** True when the bundled notices file was opened. */
  openBundledNotices(): Promise<boolean>;
  copyText(text: string): Promise<boolean>;
  setWindowTitle(title: string): Promise<void>;
  /**
   * The page's print command for pages of width × height points: the desktop
   * host prints on paper of that size through the system's print dialog, a
   * browser prints the page as it would.
   */
  printPage(width: number, height: number): Promise<void>;
  /**
   * Reports a print job the system failed after its dialog closed (the page's
   * print command has long returned by then); hosts that print without a
   * job of their own leave it out.
   */
  onPrintFailed?(report: (message: string) => void): Promise<Unsubscribe>;
  /**
   * Reports that the system print the page asked for is over: printed,
   * cancelled in the system's dialog (the page gets no "afterprint" then)
   * or failed; null when the host did not say which. Hosts whose page
   * always gets "afterprint" leave it out.
   */
  onPrintEnded?(ended: (outcome: PrintEndOutcome | null) => void): Promise<Unsubscribe>;
  /**
   * The window's page as the web view itself draws it, scaled down to at most
   * `maxWidth` pixels wide, as PNG bytes; rejects when the view gives no
   * picture. Hosts whose page can draw itself leave it out.
   */
  snapshotWindow?(maxWidth: number): Promise<Uint8Array>;
}

export type PrintEndOutcome = "done" | "cancelled" | "failed";

export type Unsubscribe = () => void;

export interface WindowGroup {
  onCloseRequested(ask: () => Promise<boolean>, fallback?: () => Promise<void>): Promise<Unsubscribe>;
  onQuitRequested?(ask: () => Promise<boolean>, fallback?: () => Promise<void>): Promise<Unsubscribe>;
  close(): Promise<void>;
  setBackgroundColor(color: string): Promise<void>;
  toggleFullscreen(): Promise<void>;
}

export type OpenRequest =
  | { readonly kind: "files"; readonly paths: readonly string[]; readonly source: "launch" | "second-instance" }
  | { readonly kind: "link"; readonly url: string };

export interface OpenRequestsGroup {
  start(handler: (request: OpenRequest) => void): Promise<Unsubscribe>;
}

export interface UpdateOffer {
  readonly version: string;
  readonly notes: string;
  readonly date: string | null;
  install(onProgress: (fraction: number | null) => void, beforeInstall?: () => Promise<boolean>): Promise<boolean>;
}

export interface UpdaterGroup {
  check(channel?: string): Promise<UpdateOffer | null>;
}

/**
 * The account's access token in the desktop keyring, one per service origin.
 * Each call rejects when no keyring answers; the token then lives in memory.
 */
export interface AccountKeyringGroup {
  get(): Promise<string | null>;
  set(token: string): Promise<void>;
  clear(): Promise<void>;
}

/** A program process as a document lease records its owner. */
export interface LeaseOwner {
  readonly pid: number;
  /** When the process started, in the system's clock ticks after boot (a reused id has another). */
  readonly start: number;
  /** The boot id of the system it runs on. */
  readonly boot: string;
}

/** Whether the process that owns a document lease still runs. */
export interface ProcessesGroup {
  /** This program's process; null when the system does not tell. */
  self(): Promise<LeaseOwner | null>;
  /** True while it runs, false once it has ended; null when that cannot be told (another boot or computer). */
  running(owner: LeaseOwner): Promise<boolean | null>;
}

/** The system's release and architecture for support reports; null where unknown. */
export interface OsDetails {
  readonly version: string | null;
  readonly arch: string | null;
  /** The computer's name, where the host tells it: scrubbed out of what reports quote, never sent. */
  readonly host?: string | null;
}

export interface Services {
  readonly platform: PlatformRecord;
  /** Absent where the host tells neither. */
  readonly osDetails?: () => Promise<OsDetails>;
  appVersion(): Promise<string>;
  homeDir(): Promise<string | null>;
  readonly files: FilesGroup;
  readonly storage: StorageGroup;
  readonly api: ApiGroup;
  readonly fonts?: FontsGroup;
  /** Absent where there is no keyring (the browser preview). */
  readonly accountKeyring?: AccountKeyringGroup;
  /** Absent where no signed document can be checked (the browser preview): the built-in settings apply. */
  readonly signatures?: ServiceSignaturesGroup;
  readonly systemFonts: SystemFontsGroup | null;
  readonly speech: SpeechGroup | null;
  readonly listen: ListenGroup | null;
  readonly subject: SubjectGroup | null;
  readonly face: FaceGroup | null;
  readonly ai: AiGroup | null;
  readonly ocr: OcrGroup | null;
  readonly shell: ShellGroup;
  readonly window: WindowGroup;
  readonly openRequests: OpenRequestsGroup;
  /** Absent where processes cannot be checked (the browser preview): leases then go stale by time alone. */
  readonly processes?: ProcessesGroup;
  readonly relaunch?: () => Promise<void>;
  readonly updater: UpdaterGroup | null;
  /** Loads the native store commands' bridge; absent where there are none (the browser preview). */
  readonly storeAssets?: () => Promise<StoreAssetsGroup>;
  /** The graphics packs the program offers; absent where there are none to ask for (the browser preview). */
  readonly graphicPacks?: GraphicPacksGroup;
}

/** A graphics pack the program offers: its listing's name and the version on this computer. */
export interface OfferedGraphicPack {
  readonly id: string;
  readonly name: string;
  readonly version: number;
  readonly downloaded: boolean;
}

/** The native graphics-pack commands: the offered packs (none in a program that offers none) and a pack's file. */
export interface GraphicPacksGroup {
  offered(): Promise<readonly OfferedGraphicPack[]>;
  /** Rejects with "store_download:" and a code, as the store commands do. */
  read(id: string): Promise<Uint8Array>;
}

export type { FileErrorKind };
