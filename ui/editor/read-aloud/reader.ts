import { NoSoundOutputError } from "../../base/services/errors";
import { speechSafe, spokenUtterances, type SpokenRow } from "../../instructions";
import { ECHO_WINDOW_MS, heardInSpoken } from "./echo";
import {
  INITIAL_READ_ALOUD_STATE,
  type ReadAloudPrefs,
  type ReadAloudSource,
  type ReadAloudSpeech,
  type ReadAloudState,
  type VoiceOption,
} from "./types";

export interface ReadAloudReaderOptions {
  readonly source: ReadAloudSource;
  readonly speech: ReadAloudSpeech;
  /** The current `readAloud` settings. */
  readonly prefs: () => ReadAloudPrefs;
  /** Watched for focus and blur while the reader is on. */
  readonly window?: EventTarget;
  /** Milliseconds; `Date.now` when not given. */
  readonly now?: () => number;
}

export interface ReadAloudReader {
  getState(): ReadAloudState;
  /** The listener runs synchronously after every change; the answer unsubscribes. */
  subscribe(listener: () => void): () => void;
  /** The phase is not `off`. */
  readonly on: boolean;
  start(): void;
  checkAgain(): void;
  stop(): void;
  dispose(): void;
  findVoices(): Promise<void>;
  prefsChanged(): void;
  onCurrentChanged(row: number | null): void;
  onRowsChanged(): void;
  next(): void;
  back(): void;
  repeat(): void;
  togglePause(): void;
  /** Says the current row's head and first two steps, or the sample sentence without a current row. */
  tryVoice(sample: string): void;
  /** Voices exist and the phase is neither `loading` nor `noVoices`. */
  ready(): boolean;
  /** A phrase is being spoken, or ended less than the echo window ago. */
  voiceBusy(): boolean;
  /** Whether a heard text is the reader's own voice coming back through the microphone. */
  echoes(heard: string): boolean;
}

/** What a row says, as one text: a changed text means the row changed. */
const signature = (spoken: SpokenRow) => spokenUtterances(spoken).join("\n");

/**
 * The reader that walks the view's rows aloud, a row or a colour step at a
 * time. Every utterance sequence and every hush takes a new token, so a
 * speak answer that arrives after a newer sequence, a pause or a stop finds
 * its token changed and leaves the state alone.
 */
export function createReadAloudReader(options: ReadAloudReaderOptions): ReadAloudReader {
  const { source, speech, prefs } = options;
  const now = options.now ?? (() => Date.now());
  let state: ReadAloudState = INITIAL_READ_ALOUD_STATE;
  const listeners = new Set<() => void>();
  let token = 0;
  /** Bumped by every voice search and every stop: a search answered after a newer one or a stop is dropped. */
  let search = 0;
  let phrases: readonly string[] = [];
  let phraseIndex = 0;
  let said: string | null = null;
  let voice: string | null = null;
  let output: { text: string; until: number } | null = null;
  let watching = false;

  const emit = () => {
    for (const listener of [...listeners]) listener();
  };
  const set = (patch: Partial<ReadAloudState>) => {
    state = { ...state, ...patch };
    emit();
  };
  const isOn = () => state.phase !== "off";
  const ready = () => state.voices.length > 0 && state.phase !== "loading" && state.phase !== "noVoices";
  const colorMode = () => prefs().unit === "color";
  const spokenAt = (row: number): SpokenRow | null => {
    try {
      return source.spoken(row, prefs().colors);
    } catch {
      return null;
    }
  };
  const keptNotice = () => (state.notice === "voiceGone" ? "voiceGone" : null);

  const hush = () => {
    token++;
    speech.stop();
  };

  const onBlur = () => {
    if (isOn()) set({ notice: "blurred" });
  };
  const onFocus = () => {
    if (state.notice === "blurred") set({ notice: null });
  };
  const watch = (on: boolean) => {
    if (!options.window || on === watching) return;
    watching = on;
    const method = on ? "addEventListener" : "removeEventListener";
    options.window[method]("blur", onBlur);
    options.window[method]("focus", onFocus);
  };

  async function say(list: readonly string[], from = 0): Promise<void> {
    const mine = ++token;
    phrases = list;
    phraseIndex = from;
    set({ phase: "speaking" });
    const rate = prefs().rate;
    for (let i = from; i < list.length; i++) {
      if (token !== mine) return;
      phraseIndex = i;
      const text = speechSafe(list[i]);
      if (text === "") continue;
      const record = { text, until: Infinity };
      output = record;
      const ended = () => {
        if (output === record) record.until = Math.min(record.until, now());
      };
      let answer: "done" | "stopped";
      try {
        answer = await speech.speak(text, { voice, rate });
      } catch (error) {
        ended();
        if (token === mine) set({ phase: "idle", notice: error instanceof NoSoundOutputError ? "noSound" : "failed" });
        return;
      }
      ended();
      if (token !== mine) return;
      if (answer === "stopped") {
        if (isOn()) set({ phase: "idle" });
        return;
      }
    }
    if (token === mine && isOn()) set({ phase: "idle" });
  }

  /** The phrases a row starts with: all of it in row mode, the head and first step in colour mode. */
  const opening = (spoken: SpokenRow, last: boolean): string[] => {
    if (!colorMode()) return [...spokenUtterances(spoken), ...(last ? [source.lastLine] : [])];
    return spoken.steps.length > 0 ? [spoken.head, spoken.steps[0]] : [spoken.head, ...spoken.tail];
  };
  const closing = (spoken: SpokenRow) => [...spoken.tail, source.endOfLine(spoken.line)];
  const rowFields = (spoken: SpokenRow) => ({
    kind: spoken.kind,
    number: spoken.number,
    line: spoken.line,
    steps: spoken.steps.length,
  });

  const cantSpeak = (row: number) => {
    hush();
    said = null;
    set({ phase: "idle", row, isLast: row === source.count() - 1, notice: "failed" });
  };

  const enterRow = (row: number) => {
    const spoken = spokenAt(row);
    if (!spoken) return cantSpeak(row);
    said = signature(spoken);
    const isLast = row === source.count() - 1;
    set({ row, ...rowFields(spoken), step: 0, atEnd: false, isLast, notice: keptNotice() });
    void say(opening(spoken, isLast));
  };

  /** The current row's spoken form when the reader may move; a row that cannot be spoken shows the failed notice. */
  const movable = (): { row: number; spoken: SpokenRow } | null => {
    const row = state.row;
    if (!isOn() || row === null || !ready()) return null;
    const spoken = spokenAt(row);
    if (!spoken) {
      cantSpeak(row);
      return null;
    }
    return { row, spoken };
  };

  const chooseVoice = (list: readonly VoiceOption[]) => {
    const wanted = prefs().voice;
    voice = wanted !== null && list.some((option) => option.id === wanted) ? wanted : null;
    return wanted !== null && voice === null;
  };

  async function findVoices(): Promise<void> {
    const mine = ++search;
    let list: readonly VoiceOption[];
    try {
      list = await speech.voices();
    } catch {
      list = [];
    }
    if (mine !== search || !isOn()) return;
    if (list.length === 0) {
      set({ phase: "noVoices", voices: [] });
      return;
    }
    const gone = chooseVoice(list);
    set({ phase: "idle", voices: list, notice: gone ? "voiceGone" : null });
    const count = source.count();
    if (count === 0) return;
    const current = source.current();
    if (current === null || current < 0 || current >= count) source.goTo(0);
    else enterRow(current);
  }

  const stop = () => {
    if (isOn()) hush();
    search++;
    watch(false);
    said = null;
    state = INITIAL_READ_ALOUD_STATE;
    emit();
  };

  const sayCurrentStep = (spoken: SpokenRow) =>
    void say(spoken.steps.length > 0 ? [spoken.steps[state.step]] : [spoken.head, ...spoken.tail]);

  const repeat = () => {
    const at = movable();
    if (!at) return;
    const { spoken } = at;
    said = signature(spoken);
    set({ ...rowFields(spoken), notice: keptNotice() });
    if (!colorMode()) void say(opening(spoken, state.isLast));
    else if (state.atEnd) void say(closing(spoken));
    else if (state.step === 0) void say(opening(spoken, state.isLast));
    else sayCurrentStep(spoken);
  };

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    get on() {
      return isOn();
    },
    start() {
      if (isOn()) return;
      state = { ...INITIAL_READ_ALOUD_STATE, phase: "loading" };
      emit();
      watch(true);
      void findVoices();
    },
    checkAgain() {
      if (!isOn()) return;
      // Whatever is being said stops, so its end cannot overwrite the search's phase.
      hush();
      set({ phase: "loading", notice: null });
      void findVoices();
    },
    stop,
    dispose() {
      stop();
      listeners.clear();
    },
    findVoices,
    prefsChanged() {
      if (!isOn() || state.voices.length === 0) return;
      const gone = chooseVoice(state.voices);
      if (state.notice === "voiceGone" && !gone) set({ notice: null });
      if (state.row !== null) {
        const spoken = spokenAt(state.row);
        if (spoken) said = signature(spoken);
      }
    },
    onCurrentChanged(row) {
      if (!isOn() || row === null || !ready()) return;
      if (row !== state.row) return enterRow(row);
      if (state.phase !== "idle") return;
      const spoken = spokenAt(row);
      if ((spoken ? signature(spoken) : null) !== said) enterRow(row);
    },
    onRowsChanged() {
      const row = state.row;
      if (!isOn() || row === null) return;
      const count = source.count();
      const spoken = row < count ? spokenAt(row) : null;
      if (row < count && (spoken ? signature(spoken) : null) === said) {
        set({ isLast: row === count - 1 });
        return;
      }
      hush();
      const kept = count > 0 ? Math.min(row, count - 1) : null;
      const fresh = kept === null ? null : kept === row ? spoken : spokenAt(kept);
      const steps = fresh?.steps.length ?? 0;
      set({
        ...(fresh ? rowFields(fresh) : { steps }),
        row: kept,
        phase: "idle",
        notice: "changed",
        step: Math.min(state.step, Math.max(0, steps - 1)),
        atEnd: false,
        isLast: kept !== null && kept === count - 1,
      });
    },
    next() {
      const at = movable();
      if (!at) return;
      const { row, spoken } = at;
      const last = state.isLast ? [source.lastLine] : [];
      if (colorMode() && !state.atEnd) {
        const step = state.step + 1;
        if (step < spoken.steps.length) {
          set({ step, notice: null });
          void say([spoken.steps[step]]);
        } else {
          set({ atEnd: true, notice: null });
          void say([...closing(spoken), ...last]);
        }
        return;
      }
      if (source.next) {
        source.next();
        if (last.length > 0) void say(last);
      } else if (last.length > 0) void say(last);
      else source.goTo(row + 1);
    },
    back() {
      const at = movable();
      if (!at) return;
      const { row, spoken } = at;
      if (colorMode() && state.atEnd) {
        set({ atEnd: false });
        sayCurrentStep(spoken);
      } else if (colorMode() && state.step > 0) {
        set({ step: state.step - 1 });
        sayCurrentStep(spoken);
      } else if (row > 0) source.goTo(row - 1);
      else repeat();
    },
    repeat,
    togglePause() {
      if (!isOn() || state.row === null || !ready()) return;
      if (state.phase === "speaking") {
        hush();
        set({ phase: "paused" });
      } else if (state.phase === "paused") {
        void say(phrases, phraseIndex);
      }
    },
    tryVoice(sample) {
      if (!isOn() || !ready()) return;
      const spoken = state.row === null ? null : spokenAt(state.row);
      void say(spoken ? [spoken.head, ...spoken.steps.slice(0, 2)] : [sample]);
    },
    ready,
    voiceBusy: () => output !== null && now() <= output.until + ECHO_WINDOW_MS,
    echoes(heard) {
      if (output === null || now() > output.until + ECHO_WINDOW_MS) return false;
      return heardInSpoken(heard, output.text);
    },
  };
}
