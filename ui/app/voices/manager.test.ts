import { afterEach, describe, expect, it, vi } from "vitest";
import { clampSpeechRate, createVoiceManager, primaryLanguage, type WebUtterance, type WebVoice } from "./manager";

const webVoice = (uri: string, lang: string, extra: Partial<WebVoice> = {}): WebVoice => ({
  voiceURI: uri,
  name: uri,
  lang,
  localService: true,
  default: false,
  ...extra,
});

/** A web speech object whose utterances wait until the test ends them; cancel ends them as "interrupted". */
class FakeSynth {
  list: WebVoice[] = [];
  readonly spoken: WebUtterance[] = [];
  readonly texts = new Map<WebUtterance, string>();
  private readonly changed = new Set<() => void>();
  getVoices = () => this.list;
  speak = (utterance: WebUtterance) => void this.spoken.push(utterance);
  cancel = () => {
    for (const utterance of this.spoken.splice(0)) utterance.onerror?.({ error: "interrupted" });
  };
  addEventListener = (_: "voiceschanged", listener: () => void) => void this.changed.add(listener);
  removeEventListener = (_: "voiceschanged", listener: () => void) => void this.changed.delete(listener);
  announce(list: WebVoice[]) {
    this.list = list;
    for (const listener of [...this.changed]) listener();
  }
  utterance = (text: string): WebUtterance => {
    const utterance: WebUtterance = { voice: null, lang: "", rate: 1, onend: null, onerror: null };
    this.texts.set(utterance, text);
    return utterance;
  };
}

/** Native speech whose utterances wait until the test ends them. */
function fakeNative(voices = [{ id: "en-us", name: "English (America)", lang: "en-US" }]) {
  const calls: { text: string; voice: string | null; rate: number; end: (answer: "done") => void }[] = [];
  return {
    calls,
    stops: 0,
    voices: async () => voices,
    speak(text: string, voice: string | null, rate: number) {
      return new Promise<"done" | "stopped">((resolve) => calls.push({ text, voice, rate, end: resolve }));
    },
    async stop() {
      this.stops++;
    },
  };
}

const rig = (synth: FakeSynth | null, native: ReturnType<typeof fakeNative> | null, language = "en") =>
  createVoiceManager({
    synth,
    utterance: synth ? synth.utterance : null,
    speech: native,
    language,
  });

afterEach(() => vi.useRealTimers());

describe("the voice list", () => {
  it("offers only the local web voices while there are any, never the native ones", async () => {
    const synth = new FakeSynth();
    synth.list = [webVoice("cloud", "en-US", { localService: false }), webVoice("alex", "en-US")];
    const voices = await rig(synth, fakeNative()).voices();
    expect(voices.map((voice) => [voice.id, voice.source, voice.isDefault])).toEqual([["web:alex", "web", true]]);
  });

  it("waits 1,500 ms for web voices, then lists the native ones", async () => {
    vi.useFakeTimers();
    const synth = new FakeSynth();
    const listing = rig(synth, fakeNative()).voices();
    await vi.advanceTimersByTimeAsync(1499);
    synth.announce([webVoice("cloud", "en-US", { localService: false })]);
    await vi.advanceTimersByTimeAsync(1);
    expect((await listing).map((voice) => voice.id)).toEqual(["native:en-us"]);
  });

  it("takes web voices announced during the wait", async () => {
    vi.useFakeTimers();
    const synth = new FakeSynth();
    const listing = rig(synth, fakeNative()).voices();
    await vi.advanceTimersByTimeAsync(200);
    synth.announce([webVoice("alex", "en-US")]);
    expect((await listing).map((voice) => voice.id)).toEqual(["web:alex"]);
  });

  it.each([
    [
      "no marked default: the first voice in the interface language",
      [
        ["en", "en-GB"],
        ["at", "de-AT"],
        ["de", "de-DE"],
      ],
      "de",
      "web:at",
    ],
    [
      "a marked default wins",
      [
        ["en", "en-GB", true],
        ["at", "de-AT"],
      ],
      "de",
      "web:en",
    ],
    [
      "no voice in the language: the first",
      [
        ["en", "en-GB"],
        ["fr", "fr-FR"],
      ],
      "nl",
      "web:en",
    ],
  ] as const)("%s", async (_, voices, language, expected) => {
    const synth = new FakeSynth();
    synth.list = voices.map(([uri, lang, marked]) => webVoice(uri, lang, { default: marked ?? false }));
    const list = await rig(synth, null, language).voices();
    expect(list.filter((voice) => voice.isDefault).map((voice) => voice.id)).toEqual([expected]);
  });

  it("lists nothing when neither side has voices, or native listing fails", async () => {
    const failing = { ...fakeNative(), voices: () => Promise.reject(new Error("gone")) };
    expect(await rig(null, failing).voices()).toEqual([]);
    expect(await rig(null, null).voices()).toEqual([]);
  });
});

describe("speaking", () => {
  it("clamps the rate: 3 speaks at 2, not a number at 1", async () => {
    const native = fakeNative();
    const manager = rig(null, native);
    void manager.speak("a", { voice: "native:en-us", rate: 3 });
    await vi.waitFor(() => expect(native.calls).toHaveLength(1));
    void manager.speak("b", { voice: null, rate: Number.NaN });
    await vi.waitFor(() => expect(native.calls).toHaveLength(2));
    expect(native.calls.map(({ voice, rate }) => [voice, rate])).toEqual([
      ["en-us", 2],
      [null, 1],
    ]);
    expect([clampSpeechRate(0.1), clampSpeechRate(Infinity), clampSpeechRate(1.3)]).toEqual([0.5, 1, 1.3]);
  });

  it("settles the first of two native utterances as stopped before the second starts", async () => {
    const native = fakeNative();
    const manager = rig(null, native);
    const order: string[] = [];
    const first = manager.speak("one", { voice: null, rate: 1 }).then((answer) => order.push(`first ${answer}`));
    await vi.waitFor(() => expect(native.calls).toHaveLength(1));
    const second = manager.speak("two", { voice: null, rate: 1 });
    await first;
    await vi.waitFor(() => expect(native.calls).toHaveLength(2));
    order.push("second speaking");
    native.calls[1].end("done");
    expect(await second).toBe("done");
    expect(order).toEqual(["first stopped", "second speaking"]);
  });

  it("speaks web utterances with the chosen voice and maps their errors", async () => {
    const synth = new FakeSynth();
    synth.list = [webVoice("alex", "en-US"), webVoice("anna", "de-DE")];
    const manager = rig(synth, null);
    await manager.voices();
    const first = manager.speak("Row 1.", { voice: "web:anna", rate: 1.4 });
    await vi.waitFor(() => expect(synth.spoken).toHaveLength(1));
    const [utterance] = synth.spoken;
    expect([utterance.voice?.voiceURI, utterance.lang, utterance.rate]).toEqual(["anna", "de-DE", 1.4]);
    const second = manager.speak("Row 2.", { voice: "native:en-us", rate: 1 });
    expect(await first).toBe("stopped");
    await vi.waitFor(() => expect(synth.spoken).toHaveLength(1));
    synth.spoken[0].onerror?.({ error: "synthesis-failed" });
    await expect(second).rejects.toThrow("synthesis-failed");
    const third = manager.speak("Row 3.", { voice: null, rate: 1 });
    await vi.waitFor(() => expect(synth.spoken).toHaveLength(1));
    synth.spoken[0].onerror?.({});
    await expect(third).rejects.toThrow("speech failed");
  });

  it("fails with no voices in the preview, where there is no speech at all", async () => {
    const manager = rig(null, null);
    expect(await manager.voices()).toEqual([]);
    await expect(manager.speak("Try", { voice: null, rate: 1 })).rejects.toThrow("no voices");
  });

  it("stop settles the utterance and silences the native side", async () => {
    const native = fakeNative();
    const manager = rig(null, native);
    const speaking = manager.speak("one", { voice: null, rate: 1 });
    await vi.waitFor(() => expect(native.calls).toHaveLength(1));
    manager.stop();
    expect(await speaking).toBe("stopped");
    expect(native.stops).toBe(1);
  });
});

it.each([
  [["de-AT", "en"], "de"],
  [["", "fr-FR"], "fr"],
  [[null, undefined], "en"],
] as const)("the interface language of %j is %s", (tags, expected) => {
  expect(primaryLanguage(...tags)).toBe(expected);
});
