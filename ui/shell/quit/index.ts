export type { QuitCore, QuitDocuments, QuitLog, QuitTab } from "./ports";
export { readyToQuit } from "./ready-to-quit";
export {
  readReopenList,
  readReopenText,
  reopenPaths,
  writeReopenList,
  RESTART_LIST_FILE,
  RESTART_LIST_MAX_AGE_MS,
} from "./restart-list";
export {
  openChartPaths,
  recoverAfterFailedInstall,
  resumeAfterRefusedInstall,
  type RecoverOutcome,
} from "./after-install";
export { installQuitHandling, quitApp, quitQuestion, type QuitHandlingCore } from "./close-handling";
export { QUIT_TEXT_EN } from "./text.en";
