export {
  clampSpeechRate,
  createVoiceManager,
  primaryLanguage,
  voiceManagerFor,
  VOICES_WAIT_MS,
  type VoiceManager,
  type VoiceManagerOptions,
  type VoiceOption,
  type WebSynth,
  type WebUtterance,
  type WebVoice,
} from "./manager";
