import type { SpokenRow } from "../../instructions";
import type { VoiceOption } from "../../app/voices";

export type { VoiceOption };

export type ReadAloudPhase = "off" | "loading" | "noVoices" | "idle" | "speaking" | "paused";
export type ReadAloudNotice = "voiceGone" | "changed" | "blurred" | "failed" | "noSound";

/** What the reader asks of the voice manager. */
export interface ReadAloudSpeech {
  /** Never rejects. */
  voices(): Promise<readonly VoiceOption[]>;
  /** "stopped" when a later utterance or a stop replaced this one; rejects when speaking fails. */
  speak(text: string, options: { readonly voice: string | null; readonly rate: number }): Promise<"done" | "stopped">;
  stop(): void;
}

/** The read-aloud settings the reader reads fresh on every use. */
export interface ReadAloudPrefs {
  readonly voice: string | null;
  readonly rate: number;
  readonly unit: "row" | "color";
  readonly colors: "names" | "letters";
}

/** The rows of the view the reader walks. */
export interface ReadAloudSource {
  count(): number;
  /** The selected row, or null. */
  current(): number | null;
  /** Selects a row in the view; the view then reports it through `onCurrentChanged`. */
  goTo(index: number): void;
  /** Used instead of `goTo` by views that advance on their own. */
  readonly next?: () => void;
  /** The row's spoken form; throws when the row cannot be spoken. */
  spoken(index: number, colors: ReadAloudPrefs["colors"]): SpokenRow;
  readonly lastLine: string;
  endOfLine(line: string): string;
}

/** The reader's observable state, replaced as a whole on every change. */
export interface ReadAloudState {
  readonly phase: ReadAloudPhase;
  readonly row: number | null;
  readonly kind: SpokenRow["kind"];
  readonly number: number;
  readonly line: string;
  /** The colour step being read in colour mode. */
  readonly step: number;
  readonly steps: number;
  /** Colour mode has read the row's tail. */
  readonly atEnd: boolean;
  readonly isLast: boolean;
  readonly notice: ReadAloudNotice | null;
  readonly voices: readonly VoiceOption[];
}

export const INITIAL_READ_ALOUD_STATE: ReadAloudState = Object.freeze({
  phase: "off",
  row: null,
  kind: "row",
  number: 0,
  line: "",
  step: 0,
  steps: 0,
  atEnd: false,
  isLast: false,
  notice: null,
  voices: [],
});
