import { asListenFailure } from "../base/services/listen";
import type { ListenCommand, ListenOutcome, ListenSessionHandle } from "../base/services/types";
import type { MicrophoneHandle } from "./microphone";
import { buildListenGrammar, matchListenPhrases } from "./phrases";
import type { FromRecogniser, ToRecogniser } from "./protocol";

export const IDLE_UNLOAD_MS = 300_000;
export const LOAD_TIMEOUT_MS = 60_000;
export const FLUSH_TIMEOUT_MS = 1_500;

/** The part of a worker the manager uses. */
export interface RecogniserWorker {
  postMessage(message: ToRecogniser, transfer?: Transferable[]): void;
  terminate(): void;
  onmessage: ((event: MessageEvent<FromRecogniser>) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
}

export interface VoskSessionDeps {
  readonly makeWorker: () => RecogniserWorker;
  /** The recogniser's code; rejects `unavailable` when it cannot be fetched. */
  readonly loadCode: () => Promise<ArrayBuffer>;
  /** The model archive; rejects "missing", "damaged" or another reason. */
  readonly loadModel: () => Promise<ArrayBuffer>;
  /** Rejects with a failure word. */
  readonly openMicrophone: () => Promise<MicrophoneHandle>;
  readonly setTimeout?: (run: () => void, ms: number) => unknown;
  readonly clearTimeout?: (timer: unknown) => void;
}

interface Wait {
  readonly resolve: () => void;
  readonly reject: (reason: unknown) => void;
}

interface ActiveSession {
  readonly id: number;
  readonly mic: MicrophoneHandle;
  readonly commands: readonly ListenCommand[];
  readonly onEvent: (outcome: ListenOutcome) => void;
}

const modelFailure = (reason: unknown) => (reason === "missing" || reason === "damaged" ? "reinstall" : "unavailable");

/**
 * Owns the recogniser's worker and at most one listening session. The
 * library and model stay loaded for five minutes after the last session;
 * session numbers guard every step of a start, so a start overtaken by a
 * newer one fails `unavailable` and closes its own microphone.
 */
export class VoskSessionManager {
  private worker: RecogniserWorker | null = null;
  private loading: Promise<void> | null = null;
  private loaded = false;
  private readonly waits = new Map<string, Wait>();
  private last = 0;
  private active: ActiveSession | null = null;
  private idle: unknown = null;
  private readonly later: (run: () => void, ms: number) => unknown;
  private readonly cancel: (timer: unknown) => void;

  constructor(private readonly deps: VoskSessionDeps) {
    this.later = deps.setTimeout ?? ((run, ms) => globalThis.setTimeout(run, ms));
    this.cancel = deps.clearTimeout ?? ((timer) => globalThis.clearTimeout(timer as number));
  }

  async start(
    commands: readonly ListenCommand[],
    onEvent: (outcome: ListenOutcome) => void,
  ): Promise<ListenSessionHandle> {
    const n = ++this.last;
    this.closeActive();
    this.cancelIdle();
    let mic: MicrophoneHandle | null = null;
    const fail = (reason: unknown): never => {
      mic?.close();
      if (n === this.last && this.loaded) this.armIdle();
      throw asListenFailure(reason);
    };
    try {
      await this.ensureLoaded();
    } catch (reason) {
      return fail(reason);
    }
    if (n !== this.last) return fail("unavailable");
    try {
      mic = await this.deps.openMicrophone();
    } catch (reason) {
      return fail(reason);
    }
    const worker = this.worker;
    if (n !== this.last || !worker) return fail("unavailable");
    const opened = this.wait(`open:${n}`);
    worker.postMessage({ type: "open", session: n, sampleRate: mic.sampleRate, grammar: buildListenGrammar(commands) });
    try {
      await opened;
    } catch {
      return fail("unavailable");
    }
    if (n !== this.last) return fail("unavailable");

    this.active = { id: n, mic, commands, onEvent };
    mic.onChunk = (samples) => {
      if (this.active?.id === n) this.worker?.postMessage({ type: "audio", session: n, samples }, [samples.buffer]);
    };
    mic.onEnded = () => {
      if (this.active?.id === n) this.end("noMic");
    };
    let stopped = false;
    return {
      engine: "vosk",
      flush: () => this.flush(n, () => stopped),
      stop: async () => {
        if (stopped) return;
        stopped = true;
        if (this.active?.id === n) this.closeActive();
      },
    };
  }

  /** Ends the worker and forgets the library; the next start loads it again. */
  unload(): void {
    this.cancelIdle();
    this.worker?.terminate();
    this.worker = null;
    this.loading = null;
    this.loaded = false;
  }

  private async flush(n: number, stopped: () => boolean): Promise<void> {
    const worker = this.worker;
    if (stopped() || this.active?.id !== n || !worker) return;
    const key = `flush:${n}`;
    const flushed = this.wait(key);
    worker.postMessage({ type: "flush", session: n });
    let timer: unknown = null;
    const timeout = new Promise<void>((resolve) => {
      timer = this.later(() => {
        this.settle(key, null);
        resolve();
      }, FLUSH_TIMEOUT_MS);
    });
    await Promise.race([flushed.catch(() => undefined), timeout]);
    this.cancel(timer);
  }

  private ensureLoaded(): Promise<void> {
    if (this.loading) return this.loading;
    const loading = this.load();
    this.loading = loading;
    loading.catch(() => {
      if (this.loading === loading) this.unload();
    });
    return loading;
  }

  private async load(): Promise<void> {
    const [wasm, model] = await Promise.all([
      this.deps.loadCode().catch(() => Promise.reject("unavailable")),
      this.deps.loadModel().catch((reason: unknown) => Promise.reject(modelFailure(reason))),
    ]);
    const worker = this.deps.makeWorker();
    this.worker = worker;
    worker.onmessage = (event) => this.receive(event.data);
    worker.onerror = () => this.crashed(worker);
    const loaded = this.wait("load");
    const timer = this.later(() => this.settle("load", "unavailable"), LOAD_TIMEOUT_MS);
    worker.postMessage({ type: "load", wasm, model }, [wasm, model]);
    try {
      await loaded;
    } finally {
      this.cancel(timer);
    }
    if (this.worker === worker) this.loaded = true;
  }

  private receive(message: FromRecogniser): void {
    switch (message.type) {
      case "loaded":
        this.settle("load", null);
        return;
      case "opened":
        this.settle(`open:${message.session}`, null);
        return;
      case "flushed":
        this.settle(`flush:${message.session}`, null);
        return;
      case "error":
        if (message.stage === "load") this.settle("load", "unavailable");
        else if (message.stage === "open" && message.session !== undefined)
          this.settle(`open:${message.session}`, "unavailable");
        else if (message.session !== undefined && message.session === this.active?.id) this.end("unavailable");
        return;
      case "result": {
        const active = this.active;
        if (!active || message.session !== active.id) return;
        const outcome = matchListenPhrases(message.text, message.words, active.commands);
        if (outcome) active.onEvent(outcome);
        return;
      }
    }
  }

  private crashed(worker: RecogniserWorker): void {
    if (this.worker !== worker) return;
    for (const key of [...this.waits.keys()]) this.settle(key, "unavailable");
    this.end("unavailable");
    this.unload();
  }

  private end(reason: "noMic" | "unavailable"): void {
    const active = this.active;
    if (!active) return;
    this.closeActive();
    active.onEvent({ type: "ended", reason });
  }

  private closeActive(): void {
    const active = this.active;
    if (!active) return;
    this.active = null;
    active.mic.onChunk = null;
    active.mic.onEnded = null;
    active.mic.close();
    this.worker?.postMessage({ type: "close", session: active.id });
    this.armIdle();
  }

  private armIdle(): void {
    this.cancelIdle();
    this.idle = this.later(() => {
      this.idle = null;
      if (!this.active) this.unload();
    }, IDLE_UNLOAD_MS);
  }

  private cancelIdle(): void {
    if (this.idle !== null) this.cancel(this.idle);
    this.idle = null;
  }

  private wait(key: string): Promise<void> {
    this.settle(key, "unavailable");
    return new Promise<void>((resolve, reject) => this.waits.set(key, { resolve, reject }));
  }

  /** Resolves the wait (reason null) or rejects it; a wait already settled is gone. */
  private settle(key: string, reason: unknown): void {
    const wait = this.waits.get(key);
    if (!wait) return;
    this.waits.delete(key);
    if (reason === null) wait.resolve();
    else wait.reject(reason);
  }
}
