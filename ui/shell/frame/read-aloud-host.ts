import { useMemo } from "react";
import {
  primaryLanguage,
  voiceManagerFor,
  type VoiceManagerOptions,
  type WebSynth,
  type WebUtterance,
} from "../../app/voices";
import type { ReadAloudHost } from "../../editor";
import { useCore, useSettings } from "../core";
import { normalizeReadAloud } from "../settings";
import type { Services } from "../../base/services/types";

/** The web view's speech synthesis and the interface language, as the voice manager is made with them. */
function webSpeech(services: Services): VoiceManagerOptions {
  const scope = globalThis as { speechSynthesis?: unknown; SpeechSynthesisUtterance?: new (text: string) => unknown };
  const Utterance = scope.SpeechSynthesisUtterance;
  return {
    synth: (scope.speechSynthesis as WebSynth | undefined) ?? null,
    utterance: Utterance ? (text) => new Utterance(text) as WebUtterance : null,
    speech: services.speech,
    language: primaryLanguage(globalThis.document?.documentElement.lang, globalThis.navigator?.language),
  };
}

/** What every chart editor is given for reading rows aloud: the services' one voice manager and the settings. */
export function useReadAloudHost(): ReadAloudHost {
  const core = useCore();
  const prefs = useSettings().readAloud;
  const speech = useMemo(() => voiceManagerFor(core.services, () => webSpeech(core.services)), [core.services]);
  return useMemo(
    () => ({
      speech,
      prefs,
      onPrefs: (next) => core.settings.update((s) => ({ ...s, readAloud: normalizeReadAloud(next) })),
      os: core.platform,
      listen: null,
    }),
    [speech, prefs, core.settings, core.platform],
  );
}
