import { useEffect, useMemo } from "react";
import {
  primaryLanguage,
  voiceManagerFor,
  type VoiceManagerOptions,
  type WebSynth,
  type WebUtterance,
} from "../../app/voices";
import {
  asListenFailure,
  listenOutcomeFrom,
  quietMinutesFrom,
  type ListenAdapter,
  type ReadAloudHost,
} from "../../editor";
import { useCore, useSettings } from "../core";
import { normalizeReadAloud } from "../settings";
import type { ListenGroup, ListenSessionHandle, Services } from "../../base/services/types";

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

/**
 * The listening service as voice commands use it: outcomes of an unknown
 * shape are dropped, a refusal that is not a failure word is `unavailable`,
 * and opening the privacy settings is fired and forgotten.
 */
export function listenAdapter(group: ListenGroup): ListenAdapter {
  return {
    async start(lang, commands, onEvent) {
      let handle: ListenSessionHandle;
      try {
        handle = await group.start(lang, commands, (event) => {
          const outcome = listenOutcomeFrom(event);
          if (outcome) onEvent(outcome);
        });
      } catch (error) {
        throw asListenFailure(error);
      }
      const { flush } = handle;
      const stop = () => handle.stop();
      return flush ? { flush: () => flush(), stop } : { stop };
    },
    openSettings: (pane) => void group.openSettings(pane).catch(() => undefined),
  };
}

/** Voice commands while remote settings are not read: on, stopping after 10 minutes of quiet. */
const VOICE_COMMANDS = Object.freeze({ enabled: true, quietMinutes: quietMinutesFrom(undefined) });

/**
 * What a chart tab's editor is given for reading rows aloud: the services'
 * one voice manager, the settings and the listening service; an open
 * microphone is recorded against the tab for the status bar.
 */
export function useReadAloudHost(tabId: string): ReadAloudHost {
  const core = useCore();
  const prefs = useSettings().readAloud;
  const speech = useMemo(() => voiceManagerFor(core.services, () => webSpeech(core.services)), [core.services]);
  const listen = useMemo(() => (core.services.listen ? listenAdapter(core.services.listen) : null), [core.services]);
  useEffect(() => () => core.listening.set(tabId, null), [core.listening, tabId]);
  return useMemo(
    () => ({
      speech,
      prefs,
      onPrefs: (next) => core.settings.update((s) => ({ ...s, readAloud: normalizeReadAloud(next) })),
      os: core.platform,
      listen,
      voice: VOICE_COMMANDS,
      onListening: (stop) => core.listening.set(tabId, stop),
    }),
    [speech, prefs, core.settings, core.platform, core.listening, listen, tabId],
  );
}
