export * from "./record";
export {
  ProgressStore,
  PROGRESS_FILE,
  MAX_PROGRESS_ENTRIES,
  parseProgressFile,
  serializeProgress,
  type ProgressEntry,
  type ProgressStorage,
} from "./store";
export { ProgressTracker, type ProgressEdit, type ProgressTrackerOptions } from "./tracker";
export { subjectId, chartSubject, pieceSubject, pdfSubject, type ProgressSubject } from "./subject";
export { copyProgressToRecents, type RecentsProgressPort } from "./recents-link";
