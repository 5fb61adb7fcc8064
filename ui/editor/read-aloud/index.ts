// Reading rows aloud: the reader that walks the rows, its Space taps and the
// spoken wording made from the catalogue. The binding to the panels and the
// voices are not here.
export { createReadAloudReader, type ReadAloudReader, type ReadAloudReaderOptions } from "./reader";
export { installSpaceTap, SPACE_TAP_ATTRIBUTE, SPACE_TAP_MS, type SpaceTapOptions } from "./space-tap";
export { spokenShapingFrom, spokenWordingFrom } from "./wording";
export { READ_ALOUD_STRINGS_EN } from "./strings";
export { ECHO_WINDOW_MS } from "./echo";
export * from "./types";
export {
  asListenFailure,
  createVoiceCommandListener,
  isListenFailure,
  listenOutcomeFrom,
  quietMinutesFrom,
  INITIAL_VOICE_COMMAND_STATE,
  VOICE_COMMAND_IDS,
  type ListenAdapter,
  type ListenCommand,
  type ListenFailure,
  type ListenOutcome,
  type ListenSession,
  type VoiceCommandId,
  type VoiceCommandListener,
  type VoiceCommandState,
} from "./listener";
