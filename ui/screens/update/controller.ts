import type { UpdateOffer, UpdaterGroup } from "../../base/services/types";
import { classifyUpdateFailure, KEEPS_RUNNING, type FailureCategory, type UpdateOperation } from "./classify";
import { readFailureFile, removeFailureFile, writeFailureFile, type FailureStorage } from "./failure-file";

/** The first check's delay when start-up has not settled by then. */
export const FIRST_CHECK_DELAY_MS = 5_000;
/** Between background checks, and the least age of the last check before a window focus checks again. */
export const CHECK_INTERVAL_MS = 21_600_000;

export type UpdatePhase = "idle" | "checking" | "available" | "upToDate" | "downloading" | "installing" | "failed";

export interface UpdateState {
  readonly phase: UpdatePhase;
  readonly update: UpdateOffer | null;
  readonly channel: string | null;
  readonly progress: number | null;
  readonly error: string | null;
  readonly failureCategory: FailureCategory | null;
  /** The verified package that was downloaded and not installed, for the user to install. */
  readonly packagePath: string | null;
  readonly failureDismissed: boolean;
  readonly recovering: boolean;
  readonly failedOp: UpdateOperation | null;
  readonly dismissedVersion: string | null;
  readonly lastCheckedAt: number;
}

type Fields = Readonly<Record<string, string | number | boolean | null>>;

export interface UpdateTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface UpdateControllerOptions {
  readonly updater: UpdaterGroup | null;
  readonly storage: FailureStorage | null;
  readonly log: { info(event: string, fields?: Fields): void; warn(event: string, fields?: Fields): void };
  readonly channel: () => string;
  readonly beforeInstall?: () => Promise<boolean>;
  readonly afterFailedInstall?: () => Promise<void>;
  /** After the quit preparation, when the system installed nothing and the program runs on as it was. */
  readonly afterRefusedInstall?: () => Promise<void>;
  readonly now: () => number;
  readonly timers: UpdateTimers;
}

const INITIAL: UpdateState = {
  phase: "idle",
  update: null,
  channel: null,
  progress: null,
  error: null,
  failureCategory: null,
  packagePath: null,
  failureDismissed: false,
  recovering: false,
  failedOp: null,
  dismissedVersion: null,
  lastCheckedAt: 0,
};

const CLEARED_FAILURE = {
  error: null,
  failureCategory: null,
  packagePath: null,
  failureDismissed: false,
  failedOp: null,
} as const;

/**
 * Decides when to ask for updates, keeps the offer, runs the download and
 * the installation and remembers a failed installation across a restart.
 * The state is one snapshot, replaced as a whole on every change.
 */
export class UpdateController {
  private state: UpdateState = INITIAL;
  private readonly listeners = new Set<() => void>();
  private readonly loaded: Promise<void>;
  private fileChain: Promise<void> = Promise.resolve();
  private checking: Promise<UpdateOffer | null> | null = null;
  private starts = 0;
  private settled = false;
  private firstRunDone = false;
  private timer: unknown = null;

  constructor(private readonly options: UpdateControllerOptions) {
    this.loaded = readFailureFile(options.storage).then((category) => {
      if (category)
        this.set({ phase: "failed", failureCategory: category, error: `install/${category}`, failedOp: "check" });
    });
  }

  getSnapshot = (): UpdateState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /**
   * The failure of an update is shown in the window until dismissed; a
   * failed check is the dialog's to tell, for no update ran.
   */
  get showBanner(): boolean {
    const s = this.state;
    if (s.phase === "failed") return !s.failureDismissed && !this.channelMoved() && !this.checkFailed();
    if (!s.update || s.update.version === s.dismissedVersion || this.channelMoved()) return false;
    return s.phase === "available" || s.phase === "downloading" || s.phase === "installing";
  }

  start(): () => void {
    if (!this.options.updater) return () => undefined;
    this.starts += 1;
    if (this.starts > 1) return () => this.stop();
    if (this.settled) this.firstRun();
    else this.timer = this.options.timers.setTimeout(() => this.firstRun(), FIRST_CHECK_DELAY_MS);
    return () => this.stop();
  }

  markStartupSettled(): void {
    this.settled = true;
    if (this.starts > 0) this.firstRun();
  }

  onFocus(): void {
    const { lastCheckedAt } = this.state;
    if (!this.options.updater || this.checking || lastCheckedAt === 0) return;
    if (this.options.now() - lastCheckedAt >= CHECK_INTERVAL_MS) void this.check({ background: true });
  }

  async check({ background = false }: { readonly background?: boolean } = {}): Promise<UpdateOffer | null> {
    await this.loaded;
    const s = this.state;
    const quietFailure = background && s.phase === "failed" && !s.failureDismissed;
    if (!this.options.updater || s.recovering || s.phase === "downloading" || s.phase === "installing" || quietFailure)
      return s.update;
    if (this.checking) return this.checking;
    this.checking = this.runCheck(this.options.updater, background).finally(() => (this.checking = null));
    return this.checking;
  }

  async install(): Promise<boolean> {
    await this.loaded;
    const s = this.state;
    if (!s.update || s.recovering || s.phase === "downloading" || s.phase === "installing") return false;
    const offer = s.update;
    const offerChannel = s.channel ?? this.options.channel();
    const moved = () => this.options.channel() !== offerChannel;
    if (moved()) {
      this.options.log.info("update.channelMoved", { at: "install" });
      this.dropOffer();
      await this.check();
      return false;
    }
    this.set({ phase: "downloading", progress: 0, ...CLEARED_FAILURE });
    await this.removeFile();
    let afterQuit = false;
    try {
      const installed = await offer.install(
        (progress) => this.set({ progress, phase: progress !== null && progress >= 1 ? "installing" : "downloading" }),
        async () => {
          if (moved()) return false;
          if (!this.options.beforeInstall) return true;
          afterQuit = true;
          const ready = await this.options.beforeInstall();
          afterQuit = ready;
          return ready;
        },
      );
      if (installed) {
        this.set({ phase: "installing", progress: 1 });
        return true;
      }
      if (moved()) {
        this.options.log.info("update.channelMoved", { at: "beforeInstall" });
        this.dropOffer();
        void this.check();
      } else {
        this.set({ phase: "available", progress: null });
        this.options.log.info("update.installCancelled");
      }
      return false;
    } catch (failure) {
      await this.installFailed(failure, afterQuit);
      return false;
    } finally {
      if (this.state.recovering) this.set({ recovering: false });
    }
  }

  retry(): Promise<unknown> {
    return this.state.failedOp === "install" ? this.install() : this.check();
  }

  dismiss(): void {
    void this.loaded.then(() => {
      void this.removeFile();
      this.set({ dismissedVersion: this.state.update?.version ?? null, failureDismissed: true });
    });
  }

  syncChannel(): void {
    const { phase } = this.state;
    if (!this.channelMoved() || phase === "downloading" || phase === "installing") return;
    this.options.log.info("update.channelMoved", { at: "settings" });
    this.dropOffer();
    void this.check({ background: true });
  }

  /** The failure is a check's own (its diagnostic starts "check/"), not an installation's. */
  private checkFailed(): boolean {
    return this.state.error?.startsWith("check/") ?? false;
  }

  private async runCheck(updater: UpdaterGroup, background: boolean): Promise<UpdateOffer | null> {
    await this.removeFile();
    this.set({ phase: "checking", ...CLEARED_FAILURE });
    const channel = this.options.channel();
    try {
      const offer = await updater.check(channel);
      this.set({
        phase: offer ? "available" : "upToDate",
        update: offer,
        channel: offer ? channel : null,
        progress: null,
        failedOp: null,
        lastCheckedAt: this.options.now(),
      });
      this.options.log.info("update.checked", { found: offer !== null });
      return offer;
    } catch (failure) {
      const { category, diagnostic } = classifyUpdateFailure(failure, "check");
      this.set({
        phase: background ? "idle" : "failed",
        error: diagnostic,
        failureCategory: category,
        failureDismissed: false,
        failedOp: "check",
        lastCheckedAt: this.options.now(),
      });
      this.options.log.warn("update.checkFailed");
      return null;
    }
  }

  private async installFailed(failure: unknown, afterQuit: boolean): Promise<void> {
    const { category, diagnostic, packagePath } = classifyUpdateFailure(failure, "install", afterQuit);
    if (KEEPS_RUNNING.includes(category)) {
      const failed = { error: diagnostic, failureCategory: category, packagePath, failedOp: "install" } as const;
      this.set({ phase: "failed", progress: null, failureDismissed: false, ...failed });
      this.options.log.warn("update.notInstalled", { category });
      await this.removeFile();
      if (afterQuit)
        await this.options.afterRefusedInstall?.().catch(() => this.options.log.warn("update.resumeFailed"));
      return;
    }
    const recover = afterQuit ? this.options.afterFailedInstall : undefined;
    this.set({
      phase: "failed",
      progress: null,
      error: diagnostic,
      failureCategory: category,
      failureDismissed: false,
      failedOp: "install",
      recovering: recover !== undefined,
    });
    this.options.log.warn("update.installFailed", { afterQuit });
    if (!recover) return;
    await this.writeFile(category);
    try {
      await recover();
    } catch {
      this.options.log.warn("update.recoverFailed");
    }
  }

  private firstRun(): void {
    if (this.firstRunDone) return;
    this.firstRunDone = true;
    this.clearTimer();
    this.periodic();
  }

  private periodic(): void {
    void this.check({ background: true }).finally(() => {
      if (this.starts > 0) this.timer = this.options.timers.setTimeout(() => this.periodic(), CHECK_INTERVAL_MS);
    });
  }

  private stop(): void {
    this.starts = Math.max(0, this.starts - 1);
    if (this.starts > 0) return;
    this.clearTimer();
    this.firstRunDone = false;
  }

  private clearTimer(): void {
    if (this.timer !== null) this.options.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private channelMoved(): boolean {
    const { update, channel } = this.state;
    return update !== null && channel !== null && channel !== this.options.channel();
  }

  private dropOffer(): void {
    this.set({ phase: "idle", update: null, channel: null, progress: null, ...CLEARED_FAILURE });
  }

  private writeFile(category: FailureCategory): Promise<void> {
    const storage = this.options.storage;
    return this.chain(storage ? () => writeFailureFile(storage, category) : null);
  }

  private removeFile(): Promise<void> {
    const storage = this.options.storage;
    return this.chain(storage ? () => removeFailureFile(storage) : null);
  }

  /** Writes and deletions of the failure file happen in call order; a failed one is logged and the chain goes on. */
  private chain(step: (() => Promise<void>) | null): Promise<void> {
    if (!step) return Promise.resolve();
    this.fileChain = this.fileChain
      .then(step)
      .catch(() => this.options.log.warn("update.failureDiagnosticUnavailable"));
    return this.fileChain;
  }

  private set(change: Partial<UpdateState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of [...this.listeners]) listener();
  }
}
