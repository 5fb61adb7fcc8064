export { createVoskListenService, RECOGNISER_CODE } from "./service";
export { VoskSessionManager, type RecogniserWorker, type VoskSessionDeps } from "./manager";
export { buildListenGrammar, matchListenPhrases, normalForm, type WordRecord } from "./phrases";
export { openMicrophone, type CaptureEnvironment, type MicrophoneHandle } from "./microphone";
export type { FromRecogniser, ToRecogniser } from "./protocol";
