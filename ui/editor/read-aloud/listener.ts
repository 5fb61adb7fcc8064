import { asListenFailure } from "../../base/services/listen";
import type { HeardConfidence, ListenCommand, ListenFailure, ListenOutcome } from "../../base/services/types";

export { asListenFailure, isListenFailure } from "../../base/services/listen";
export type { HeardConfidence, ListenCommand, ListenFailure, ListenOutcome };

/** The spoken commands, in the order they are offered to an engine. */
export const VOICE_COMMAND_IDS = ["next", "back", "repeat", "pause", "resume", "stopListening"] as const;
export type VoiceCommandId = (typeof VOICE_COMMAND_IDS)[number];

const CONFIDENCES: readonly string[] = ["high", "medium", "low"];
const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

/** An engine's outcome when it has the expected shape, else null (dropped). */
export function listenOutcomeFrom(value: unknown): ListenOutcome | null {
  if (!isRecord(value)) return null;
  if (value.type === "missed") return { type: "missed" };
  if (value.type === "ended") return { type: "ended", reason: asListenFailure(value.reason) };
  const { id, phrase, confidence } = value;
  if (value.type !== "heard" || typeof id !== "string" || typeof phrase !== "string") return null;
  if (typeof confidence !== "string" || !CONFIDENCES.includes(confidence)) return null;
  return { type: "heard", id, phrase, confidence: confidence as HeardConfidence };
}

/** A started session: `flush` finishes the utterance in progress where the engine can. */
export interface ListenSession {
  readonly flush?: () => Promise<void>;
  /** Safe to call more than once. */
  stop(): Promise<void>;
}

/** What the listener asks of the application's listening service. */
export interface ListenAdapter {
  /** Rejects with a failure word. */
  start(
    lang: string,
    commands: readonly ListenCommand[],
    onEvent: (outcome: ListenOutcome) => void,
  ): Promise<ListenSession>;
  /** Fire and forget. */
  openSettings(pane: "microphone" | "speechRecognition"): void;
}

/**
 * The commands an engine is given: each id's catalogue text split on "|",
 * trimmed and lower-cased; an id left without a phrase is left out.
 */
export function listenCommands(words: (id: VoiceCommandId) => string): ListenCommand[] {
  return VOICE_COMMAND_IDS.map((id) => ({
    id,
    phrases: words(id)
      .split("|")
      .map((part) => part.trim().toLowerCase())
      .filter((part) => part !== ""),
  })).filter((command) => command.phrases.length > 0);
}

export type VoiceCommandPhase = "off" | "starting" | "listening" | "failed";

export interface VoiceCommandState {
  readonly phase: VoiceCommandPhase;
  readonly failure: ListenFailure | null;
  /** The last command acted on, and when (ms). */
  readonly heard: { readonly id: VoiceCommandId; readonly at: number } | null;
  readonly notice: "miss" | "quiet" | null;
  readonly holding: boolean;
}

export const INITIAL_VOICE_COMMAND_STATE: VoiceCommandState = Object.freeze({
  phase: "off",
  failure: null,
  heard: null,
  notice: null,
  holding: false,
});

/** The listening settings, read fresh on every use. */
export interface ListenPrefs {
  readonly listenMode: "open" | "hold";
  readonly listenSensitivity: "strict" | "relaxed";
  readonly listenNoticeSeen: boolean;
}

/** What the listener asks of the row reader. */
export interface ListenedReader {
  readonly on: boolean;
  getState(): { readonly phase: string };
  subscribe(listener: () => void): () => void;
  next(): void;
  back(): void;
  repeat(): void;
  togglePause(): void;
  voiceBusy(): boolean;
  echoes(heard: string): boolean;
}

export interface VoiceCommandListenerOptions {
  readonly reader: ListenedReader;
  readonly listen: ListenAdapter;
  readonly prefs: () => ListenPrefs;
  /** Records that the privacy sentence has been seen (the microphone closed once). */
  readonly noticeSeen: () => void;
  /** Each command's catalogue text, phrases separated by "|". */
  readonly words: (id: VoiceCommandId) => string;
  readonly lang: string;
  readonly quietMinutes: number;
  /** Given this listener's stop while the microphone is open, null once it closes. */
  readonly onListening: (stop: (() => void) | null) => void;
  readonly now?: () => number;
  readonly setTimer?: (run: () => void, ms: number) => unknown;
  readonly clearTimer?: (timer: unknown) => void;
}

export interface VoiceCommandListener {
  getState(): VoiceCommandState;
  subscribe(listener: () => void): () => void;
  readonly micOpen: boolean;
  readonly holdMode: boolean;
  readonly quietMinutes: number;
  start(): void;
  stop(notice?: "quiet" | null): Promise<void>;
  toggle(): void;
  retry(): void;
  holdStart(): void;
  holdEnd(): void;
  dismissNotice(): void;
  openSettings(pane: "microphone" | "speechRecognition"): void;
  dispose(): void;
}

export const MISS_WINDOW_MS = 30_000;
export const MISSES_FOR_HINT = 3;
export const HOLD_TAIL_MS = 800;
export const DEFAULT_QUIET_MINUTES = 10;

/** The remote quiet time when it is a whole number of minutes from 1 to 120, else 10. */
export const quietMinutesFrom = (value: unknown): number =>
  Number.isInteger(value) && (value as number) >= 1 && (value as number) <= 120
    ? (value as number)
    : DEFAULT_QUIET_MINUTES;

const isOpen = (phase: VoiceCommandPhase) => phase === "starting" || phase === "listening";

/**
 * One listening session per row reader. Every start, stop and outcome
 * compares the generation, so outcomes of an old session, a start that
 * finishes after a stop and a failure that arrives after a stop are all
 * dropped; a handle that arrives after a stop is stopped at once.
 */
export function createVoiceCommandListener(options: VoiceCommandListenerOptions): VoiceCommandListener {
  const { reader, listen, prefs } = options;
  const now = options.now ?? (() => Date.now());
  const setTimer = options.setTimer ?? ((run: () => void, ms: number) => setTimeout(run, ms));
  const clearTimer = options.clearTimer ?? ((timer: unknown) => clearTimeout(timer as ReturnType<typeof setTimeout>));
  const quietMs = options.quietMinutes * 60_000;

  let state: VoiceCommandState = INITIAL_VOICE_COMMAND_STATE;
  const listeners = new Set<() => void>();
  let misses: number[] = [];
  let hintShown = false;
  let quietTimer: unknown = null;
  let tailTimer: unknown = null;
  let generation = 0;
  let handle: ListenSession | null = null;

  const holdMode = () => prefs().listenMode === "hold";

  const set = (patch: Partial<VoiceCommandState>) => {
    const wasOpen = isOpen(state.phase);
    state = { ...state, ...patch };
    const open = isOpen(state.phase);
    if (open !== wasOpen) {
      options.onListening(open ? () => void api.stop() : null);
      if (!open && !prefs().listenNoticeSeen) options.noticeSeen();
    }
    for (const listener of [...listeners]) listener();
  };

  const cancelQuiet = () => {
    if (quietTimer !== null) clearTimer(quietTimer);
    quietTimer = null;
  };
  const cancelTail = () => {
    if (tailTimer !== null) clearTimer(tailTimer);
    tailTimer = null;
  };
  const armQuiet = () => {
    cancelQuiet();
    if (holdMode()) return;
    const mine = generation;
    quietTimer = setTimer(() => {
      quietTimer = null;
      if (generation === mine && state.phase === "listening") void api.stop("quiet");
    }, quietMs);
  };
  const release = (session: ListenSession | null) => {
    if (session) void session.stop().catch(() => undefined);
  };

  const miss = () => {
    const at = now();
    misses = misses.filter((time) => at - time < MISS_WINDOW_MS);
    misses.push(at);
    if (misses.length >= MISSES_FOR_HINT && !hintShown) {
      hintShown = true;
      set({ notice: "miss" });
    }
  };

  const act = (id: VoiceCommandId) => {
    misses = [];
    hintShown = false;
    set({ heard: { id, at: now() }, notice: null });
    armQuiet();
    const phase = reader.getState().phase;
    switch (id) {
      case "next":
        return reader.next();
      case "back":
        return reader.back();
      case "repeat":
        return reader.repeat();
      case "pause":
        if (phase === "speaking") reader.togglePause();
        return;
      case "resume":
        if (phase === "paused") reader.togglePause();
        else if (phase === "idle") reader.repeat();
        return;
      case "stopListening":
        void api.stop();
    }
  };

  const onEvent = (outcome: ListenOutcome) => {
    if (outcome.type === "ended") {
      cancelQuiet();
      const ended = handle;
      handle = null;
      release(ended);
      set({ phase: "failed", failure: asListenFailure(outcome.reason), holding: false });
      return;
    }
    const busy = reader.voiceBusy();
    if (outcome.type === "missed") {
      if (!busy) miss();
      return;
    }
    const id = outcome.id;
    const lenient = busy && (id === "pause" || id === "stopListening");
    const required = lenient ? "medium" : prefs().listenSensitivity === "strict" || busy ? "high" : "medium";
    if (outcome.confidence === "low" || (required === "high" && outcome.confidence !== "high")) {
      if (!busy) miss();
      return;
    }
    if ((VOICE_COMMAND_IDS as readonly string[]).includes(id) && !reader.echoes(outcome.phrase)) {
      act(id as VoiceCommandId);
    }
  };

  const start = () => {
    if (isOpen(state.phase) || !reader.on) return;
    const mine = ++generation;
    cancelTail();
    set({ phase: "starting", failure: null, notice: null });
    const forward = (outcome: ListenOutcome) => {
      if (generation === mine) onEvent(outcome);
    };
    let pending: Promise<ListenSession>;
    try {
      pending = listen.start(options.lang, listenCommands(options.words), forward);
    } catch (error) {
      pending = Promise.reject(error);
    }
    pending.then(
      (session) => {
        if (generation !== mine) return release(session);
        handle = session;
        set({ phase: "listening" });
        armQuiet();
      },
      (error: unknown) => {
        if (generation === mine) set({ phase: "failed", failure: asListenFailure(error) });
      },
    );
  };

  const unwatchReader = reader.subscribe(() => {
    if (reader.getState().phase === "off" && state.phase !== "off") void api.stop();
  });

  const api: VoiceCommandListener = {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    get micOpen() {
      return isOpen(state.phase);
    },
    get holdMode() {
      return holdMode();
    },
    quietMinutes: options.quietMinutes,
    start,
    async stop(notice = null) {
      generation++;
      cancelQuiet();
      cancelTail();
      const stopping = handle;
      handle = null;
      set({ phase: "off", holding: false, notice, failure: null });
      if (stopping) await stopping.stop().catch(() => undefined);
    },
    toggle() {
      if (isOpen(state.phase)) void api.stop();
      else start();
    },
    retry() {
      set({ phase: "off", failure: null });
      if (!holdMode()) start();
    },
    holdStart() {
      if (!holdMode() || state.holding) return;
      cancelTail();
      set({ holding: true });
      if (!isOpen(state.phase)) start();
    },
    holdEnd() {
      if (!state.holding) return;
      set({ holding: false });
      cancelTail();
      tailTimer = setTimer(() => {
        tailTimer = null;
        if (state.holding) return;
        const session = handle;
        const flushed = session?.flush ? session.flush().catch(() => undefined) : Promise.resolve();
        void flushed.then(() => {
          if (!state.holding && handle === session && isOpen(state.phase)) void api.stop();
        });
      }, HOLD_TAIL_MS);
    },
    dismissNotice() {
      if (state.notice !== null) set({ notice: null });
    },
    openSettings: (pane) => listen.openSettings(pane),
    dispose() {
      unwatchReader();
      void api.stop();
      listeners.clear();
    },
  };
  return api;
}
