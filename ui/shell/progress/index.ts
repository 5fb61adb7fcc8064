export * from "./record";
export { ProgressStore, PROGRESS_FILE, MAX_PROGRESS_ENTRIES, parseProgressFile, serializeProgress, type ProgressEntry, type ProgressStorage } from "./store";
export { ProgressTracker, type ProgressEdit, type ProgressTrackerOptions } from "./tracker";
export { subjectId, chartSubject, pieceSubject, pdfSubject, type ProgressSubject } from "./subject";
export { ProgressTrackBar, type ProgressTrackBarProps } from "./ProgressTrackBar";
export { PROGRESS_TEXT_EN } from "./text.en";
export { copyProgressToRecents, type RecentsProgressPort } from "./recents-link";
