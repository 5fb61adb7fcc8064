import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { speakRow, type InstructionResult, type InstructionRow } from "../../../instructions";
import type { Translate } from "../../helpers";
import type { ReadAloudHost } from "../../host/props";
import {
  createReadAloudReader,
  createVoiceCommandListener,
  INITIAL_READ_ALOUD_STATE,
  INITIAL_VOICE_COMMAND_STATE,
  installSpaceTap,
  spokenShapingFrom,
  spokenWordingFrom,
  type ReadAloudReader,
  type ReadAloudState,
  type VoiceCommandListener,
  type VoiceCommandState,
} from "../../read-aloud";

export interface ReadAloudBindingOptions {
  readonly host: ReadAloudHost | undefined;
  readonly t: Translate;
  readonly result: InstructionResult | null;
  readonly rows: readonly InstructionRow[];
  /** The view's current row, or null. */
  readonly current: number | null;
  readonly select: (row: number) => void;
  /** For views that advance on their own. */
  readonly next?: () => void;
  /** Where in the window a Space tap may land for this view; anywhere when not given. */
  readonly spaceTarget?: (target: EventTarget | null) => boolean;
  /** Rows exist and the chart's tab is the active one; losing it stops reading. */
  readonly allowed: boolean;
  /** The window watched for focus and Space taps. */
  readonly window: Window | null;
}

export interface ReadAloudBinding {
  /** Null without a read-aloud host. */
  readonly reader: ReadAloudReader | null;
  readonly state: ReadAloudState;
  /** Null where the host offers no listening, or voice commands are off. */
  readonly listener: VoiceCommandListener | null;
  readonly listening: VoiceCommandState;
}

const noSubscription = () => () => undefined;
const initialState = () => INITIAL_READ_ALOUD_STATE;
const initialListening = () => INITIAL_VOICE_COMMAND_STATE;

/** Fields whose keys belong to what is typed into them. */
const isTextEntry = (target: EventTarget | null) =>
  target instanceof Element &&
  (target.matches("input, textarea, select") || (target instanceof HTMLElement && target.isContentEditable));

/**
 * Keeps one row reader per voice manager in step with an instruction view:
 * its current row, its rows, the settings and whether reading is allowed.
 * While the reader is on, Space taps in the window read on.
 */
export function useReadAloudBinding(options: ReadAloudBindingOptions): ReadAloudBinding {
  const { host, t, result, rows, current, allowed } = options;
  const latest = useRef(options);
  latest.current = options;
  const speech = host?.speech ?? null;
  const win = options.window;
  const wording = useMemo(() => ({ wording: spokenWordingFrom(t), shaping: spokenShapingFrom(t) }), [t]);
  const wordingRef = useRef(wording);
  wordingRef.current = wording;

  const [reader, setReader] = useState<ReadAloudReader | null>(null);
  useEffect(() => {
    const startHost = latest.current.host;
    if (!speech || !startHost) return;
    const made = createReadAloudReader({
      source: {
        count: () => latest.current.rows.length,
        current: () => latest.current.current,
        goTo: (index) => latest.current.select(index),
        ...(latest.current.next ? { next: () => latest.current.next?.() } : {}),
        spoken(index, colors) {
          const { result: now, rows: list } = latest.current;
          const row = list[index];
          if (!now || !row) throw new RangeError(`no row ${index}`);
          return speakRow(now, row, { ...wordingRef.current, colors });
        },
        get lastLine() {
          return latest.current.t("readAloud.say.lastLine");
        },
        endOfLine: (line) => latest.current.t("readAloud.say.endOfLine", { line }),
      },
      speech,
      prefs: () => (latest.current.host ?? startHost).prefs,
      ...(win ? { window: win } : {}),
    });
    setReader(made);
    return () => {
      made.dispose();
      setReader(null);
    };
  }, [speech, win]);

  const state = useSyncExternalStore(
    reader ? reader.subscribe : noSubscription,
    reader ? reader.getState : initialState,
  );
  const on = state.phase !== "off";

  const listen = host?.listen ?? null;
  const voiceOn = host?.voice.enabled ?? false;
  const quietMinutes = host?.voice.quietMinutes;
  const [listener, setListener] = useState<VoiceCommandListener | null>(null);
  useEffect(() => {
    if (!reader || !listen || !voiceOn || quietMinutes === undefined) return;
    const hostNow = () => latest.current.host;
    const made = createVoiceCommandListener({
      reader,
      listen,
      prefs: () => hostNow()?.prefs ?? { listenMode: "open", listenSensitivity: "strict", listenNoticeSeen: true },
      noticeSeen: () => {
        const now = hostNow();
        now?.onPrefs({ ...now.prefs, listenNoticeSeen: true });
      },
      words: (id) => latest.current.t(`readAloud.listen.words.${id}`),
      lang: latest.current.t("readAloud.listen.lang"),
      quietMinutes,
      onListening: (stop) => hostNow()?.onListening(stop),
    });
    setListener(made);
    return () => {
      made.dispose();
      setListener(null);
    };
  }, [reader, listen, voiceOn, quietMinutes]);
  const listening = useSyncExternalStore(
    listener ? listener.subscribe : noSubscription,
    listener ? listener.getState : initialListening,
  );

  // Hold to talk ends when M is let go outside a text field, or the window loses the focus.
  useEffect(() => {
    if (!on || !listener || !win) return;
    const onKeyUp = (event: KeyboardEvent) => {
      if (event.key.toLowerCase() === "m" && listener.holdMode && !isTextEntry(event.target)) listener.holdEnd();
    };
    const onBlur = () => {
      if (listener.holdMode) listener.holdEnd();
    };
    win.addEventListener("keyup", onKeyUp);
    win.addEventListener("blur", onBlur);
    return () => {
      win.removeEventListener("keyup", onKeyUp);
      win.removeEventListener("blur", onBlur);
    };
  }, [on, listener, win]);

  useEffect(() => reader?.onCurrentChanged(current), [reader, current]);
  useEffect(() => reader?.onRowsChanged(), [reader, result, rows]);
  const prefs = host?.prefs;
  useEffect(() => reader?.prefsChanged(), [reader, prefs]);
  useEffect(() => {
    if (!allowed && reader?.on) reader.stop();
  }, [reader, allowed, on]);
  useEffect(() => {
    if (!on || !reader || !win) return;
    return installSpaceTap(win, {
      isOn: () => reader.on,
      next: () => reader.next(),
      accepts: (target) => latest.current.spaceTarget?.(target) ?? true,
    });
  }, [reader, on, win]);

  return { reader, state, listener, listening };
}
