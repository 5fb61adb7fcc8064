import type { SpeechGroup } from "../../base/services/types";

/** One voice offered to read-aloud. */
export interface VoiceOption {
  /** "web:" and the web voice's URI, or "native:" and the native voice's id; what the `voice` setting stores. */
  readonly id: string;
  readonly name: string;
  /** A language tag; may be empty. */
  readonly lang: string;
  readonly source: "web" | "native";
  /** The voice used when none is chosen. */
  readonly isDefault: boolean;
}

/** One voice and one way to speak, whatever speaks underneath. */
export interface VoiceManager {
  /** Never rejects. */
  voices(): Promise<readonly VoiceOption[]>;
  /** "stopped" when a later utterance or a stop replaced this one; rejects when speaking fails. */
  speak(text: string, options: { readonly voice: string | null; readonly rate: number }): Promise<"done" | "stopped">;
  stop(): void;
}

/** The parts of the web view's `SpeechSynthesisVoice` used here. */
export interface WebVoice {
  readonly voiceURI: string;
  readonly name: string;
  readonly lang: string;
  readonly localService: boolean;
  readonly default: boolean;
}

/** The parts of a web utterance used here. */
export interface WebUtterance {
  voice: WebVoice | null;
  lang: string;
  rate: number;
  onend: ((event: unknown) => void) | null;
  onerror: ((event: { readonly error?: string }) => void) | null;
}

/** The parts of the web view's `speechSynthesis` used here. */
export interface WebSynth {
  getVoices(): readonly WebVoice[];
  speak(utterance: WebUtterance): void;
  cancel(): void;
  addEventListener?(type: "voiceschanged", listener: () => void): void;
  removeEventListener?(type: "voiceschanged", listener: () => void): void;
}

export interface VoiceManagerOptions {
  /** The web view's speech synthesis, or null. */
  readonly synth: WebSynth | null;
  /** Makes a web utterance for a text, or null where the web view has none. */
  readonly utterance: ((text: string) => WebUtterance) | null;
  /** The native speech commands, or null (as in the browser preview). */
  readonly speech: Pick<SpeechGroup, "voices" | "speak" | "stop"> | null;
  /** The interface language's primary subtag, lower case. */
  readonly language: string;
  /** How long to wait for web voices to appear; 1,500 ms when not given. */
  readonly waitMs?: number;
}

export const VOICES_WAIT_MS = 1500;

/** A finite rate clamped into 0.5 to 2; anything else is 1. */
export function clampSpeechRate(rate: number): number {
  return Number.isFinite(rate) ? Math.min(2, Math.max(0.5, rate)) : 1;
}

/** The interface language's primary subtag: the part before the first "-", lower case, "en" when none is known. */
export function primaryLanguage(...tags: readonly (string | null | undefined)[]): string {
  const tag = tags.find((candidate) => !!candidate && candidate.trim() !== "");
  return (tag ?? "en").trim().split("-")[0].toLowerCase() || "en";
}

/** The first voice in the language is the default; the first voice when none speaks it. */
const defaultIndex = (langs: readonly string[], language: string) => {
  const found = langs.findIndex((lang) => lang.toLowerCase().startsWith(language));
  return found >= 0 ? found : 0;
};

/**
 * Speaks with the web view's own local voices when there are any, else with
 * the native speech commands; never both, so a stored voice id always names
 * a voice of one source. Only voices that run on this computer are offered:
 * nothing said leaves it. At most one utterance is under way: every new
 * utterance and every stop settles the one before as "stopped".
 */
export function createVoiceManager(options: VoiceManagerOptions): VoiceManager {
  const { synth, speech, language } = options;
  const waitMs = options.waitMs ?? VOICES_WAIT_MS;
  let webVoices: readonly WebVoice[] = [];
  let source: "web" | "native" | null = null;
  let settleCurrent: ((answer: "stopped") => void) | null = null;
  /** Web utterances under way, held so that they are not collected while speaking. */
  const speaking = new Set<WebUtterance>();

  const localWebVoices = (): readonly WebVoice[] => {
    try {
      return (synth?.getVoices() ?? []).filter((voice) => voice.localService);
    } catch {
      return [];
    }
  };

  const waitForWebVoices = () =>
    new Promise<void>((resolve) => {
      if (!synth?.addEventListener || !synth.removeEventListener || waitMs <= 0) return resolve();
      const done = () => {
        clearTimeout(timer);
        synth.removeEventListener?.("voiceschanged", changed);
        resolve();
      };
      const changed = () => {
        if (localWebVoices().length > 0) done();
      };
      const timer = setTimeout(done, waitMs);
      synth.addEventListener("voiceschanged", changed);
    });

  async function voices(): Promise<readonly VoiceOption[]> {
    let local = localWebVoices();
    if (local.length === 0 && synth) {
      await waitForWebVoices();
      local = localWebVoices();
    }
    if (local.length > 0 && options.utterance) {
      webVoices = local;
      source = "web";
      const marked = local.findIndex((voice) => voice.default);
      const chosen =
        marked >= 0
          ? marked
          : defaultIndex(
              local.map((voice) => voice.lang),
              language,
            );
      return local.map((voice, index) => ({
        id: `web:${voice.voiceURI}`,
        name: voice.name,
        lang: voice.lang,
        source: "web" as const,
        isDefault: index === chosen,
      }));
    }
    let native: readonly { id: string; name: string; lang: string }[] = [];
    try {
      native = (await speech?.voices()) ?? [];
    } catch {
      native = [];
    }
    source = native.length > 0 ? "native" : null;
    const chosen = defaultIndex(
      native.map((voice) => voice.lang),
      language,
    );
    return native.map((voice, index) => ({
      id: `native:${voice.id}`,
      name: voice.name,
      lang: voice.lang,
      source: "native" as const,
      isDefault: index === chosen,
    }));
  }

  const settlePrevious = () => {
    const settle = settleCurrent;
    settleCurrent = null;
    settle?.("stopped");
  };

  const speakWeb = (text: string, voiceId: string | null, rate: number) =>
    new Promise<"done" | "stopped">((resolve, reject) => {
      if (!synth || !options.utterance) throw new Error("no web speech");
      const utterance = options.utterance(text);
      const uri = voiceId?.startsWith("web:") ? voiceId.slice(4) : null;
      const voice =
        webVoices.find((candidate) => candidate.voiceURI === uri) ??
        webVoices.find((candidate) => candidate.default) ??
        null;
      if (voice) {
        utterance.voice = voice;
        utterance.lang = voice.lang;
      }
      utterance.rate = clampSpeechRate(rate);
      let open = true;
      const settle = (answer: "done" | "stopped" | Error) => {
        if (!open) return;
        open = false;
        speaking.delete(utterance);
        if (settleCurrent === settle) settleCurrent = null;
        if (answer instanceof Error) reject(answer);
        else resolve(answer);
      };
      utterance.onend = () => settle("done");
      utterance.onerror = (event) => {
        const code = event.error;
        if (code === "interrupted" || code === "canceled") settle("stopped");
        else settle(new Error(code || "speech failed"));
      };
      settleCurrent = settle;
      speaking.add(utterance);
      synth.speak(utterance);
    });

  const speakNative = (text: string, voiceId: string | null, rate: number) => {
    if (!speech) return Promise.reject(new Error("no native speech"));
    const id = voiceId?.startsWith("native:") ? voiceId.slice(7) : null;
    let mine: (answer: "stopped") => void = () => undefined;
    const replaced = new Promise<"stopped">((resolve) => {
      mine = resolve;
    });
    settleCurrent = mine;
    const spoken = speech.speak(text, id, clampSpeechRate(rate)).finally(() => {
      if (settleCurrent === mine) settleCurrent = null;
    });
    return Promise.race([spoken, replaced]);
  };

  return {
    voices,
    async speak(text, { voice, rate }) {
      settlePrevious();
      if (source === "web") cancelWeb();
      if (source === null) await voices();
      if (source === "web") return speakWeb(text, voice, rate);
      if (source === "native") return speakNative(text, voice, rate);
      throw new Error("no voices");
    },
    stop() {
      settlePrevious();
      if (source === "web") cancelWeb();
      else if (source === "native") void speech?.stop().catch(() => undefined);
    },
  };

  function cancelWeb() {
    try {
      synth?.cancel();
    } catch {
      // A web view that cannot cancel has nothing queued to silence.
    }
  }
}

const managers = new WeakMap<object, VoiceManager>();

/** The one voice manager of a services object, made on first use and kept as long as that object lives. */
export function voiceManagerFor(services: object, make: () => VoiceManagerOptions): VoiceManager {
  let manager = managers.get(services);
  if (!manager) {
    manager = createVoiceManager(make());
    managers.set(services, manager);
  }
  return manager;
}
