// A fake voice manager, clock and view for the reader's tests.
import type { SpokenRow } from "../../instructions";
import { createReadAloudReader, type ReadAloudReader } from "./reader";
import type { ReadAloudPrefs, ReadAloudSpeech, VoiceOption } from "./types";

interface Utterance {
  readonly text: string;
  readonly voice: string | null;
  readonly rate: number;
  settle(answer: "done" | "stopped"): void;
  fail(error: Error): void;
}

/** A voice manager that speaks nothing: utterances wait until the test ends them; a new one or a stop settles the last as "stopped". */
export class FakeSpeech implements ReadAloudSpeech {
  list: VoiceOption[] = [voiceOption("web:a")];
  readonly said: Utterance[] = [];
  current: Utterance | null = null;
  stops = 0;

  voices = async (): Promise<readonly VoiceOption[]> => this.list;

  speak = (text: string, options: { voice: string | null; rate: number }): Promise<"done" | "stopped"> => {
    this.current?.settle("stopped");
    return new Promise((resolve, reject) => {
      let open = true;
      const utterance: Utterance = {
        text,
        ...options,
        settle: (answer) => {
          if (open) resolve(answer);
          open = false;
          if (this.current === utterance) this.current = null;
        },
        fail: (error) => {
          if (open) reject(error);
          open = false;
          if (this.current === utterance) this.current = null;
        },
      };
      this.current = utterance;
      this.said.push(utterance);
    });
  };

  stop = (): void => {
    this.stops++;
    this.current?.settle("stopped");
  };

  /** The texts asked for since the last call. */
  take(): string[] {
    return this.said.splice(0).map((utterance) => utterance.text);
  }
}

export const voiceOption = (id: string): VoiceOption => ({
  id,
  name: id,
  lang: "en-US",
  source: "web",
  isDefault: false,
});

/** Lets every answer already given reach the reader. */
export const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Ends the utterance in progress as "done", then every one after it, until nothing is being said. */
export async function finishSpeaking(speech: FakeSpeech): Promise<void> {
  await settle();
  while (speech.current) {
    speech.current.settle("done");
    await settle();
  }
}

/** A spoken row with steps in colours: names or "color" and a letter. */
export function spokenRow(n: number, steps: readonly [number, string][], colors: "names" | "letters"): SpokenRow {
  return {
    line: `Row ${n}`,
    kind: "row",
    number: n,
    head: `Row ${n}.`,
    steps: steps.map(([count, name], i) => `${count} ${colors === "letters" ? `color ${"ABC"[i]}` : name}.`),
    tail: [`${steps.reduce((sum, [count]) => sum + count, 0)} in all.`],
  };
}

/** A view of rows the reader walks, reporting its selection back as the panels do. */
export function readerRig(
  rowSteps: (readonly [number, string][])[],
  current: number | null = null,
  options: { readonly ownNext?: boolean } = {},
) {
  const speech = new FakeSpeech();
  const prefs: { -readonly [K in keyof ReadAloudPrefs]: ReadAloudPrefs[K] } = {
    voice: null,
    rate: 1,
    unit: "row",
    colors: "names",
  };
  const clock = { now: 1000 };
  const window = new EventTarget();
  const view = { rows: rowSteps, current, broken: new Set<number>(), goTo: [] as number[], nexts: 0 };
  /** A view that advances on its own, as the progress panel does, stopping at its last row. */
  const ownNext = () => {
    view.nexts++;
    const index = (view.current ?? -1) + 1;
    if (index >= view.rows.length) return;
    view.current = index;
    reader.onCurrentChanged(index);
  };
  const reader: ReadAloudReader = createReadAloudReader({
    source: {
      count: () => view.rows.length,
      current: () => view.current,
      goTo(index) {
        view.goTo.push(index);
        view.current = index;
        reader.onCurrentChanged(index);
      },
      spoken(index, colors) {
        if (index < 0 || index >= view.rows.length || view.broken.has(index)) throw new RangeError(`no row ${index}`);
        return spokenRow(index + 1, view.rows[index], colors);
      },
      ...(options.ownNext ? { next: ownNext } : {}),
      lastLine: "That was the last row.",
      endOfLine: (line) => `End of ${line}.`,
    },
    speech,
    prefs: () => ({ ...prefs }),
    window,
    now: () => clock.now,
  });
  return { reader, speech, prefs, clock, window, view };
}
