// The stores the documents manager stands on: document locks, recovery
// sessions with their autosave timing, revert copies, recent charts and
// chart file names.
export type { Clock, PersistenceStorage } from "./storage";
export { systemClock } from "./storage";
export { PersistenceError, type PersistenceErrorCode } from "./errors";
export { isStoredFileName } from "./file-names";

export * from "./names/chart-names";
export * from "./names/unique-name";

export { RecentsStore, MAX_RECENTS, RECENTS_FILE, type RecentTouch, type RecentFields } from "./recents/recents-store";
export { thumbnailDataUrl, type RecentEntry } from "./recents/recent-entry";

export { RevertStore, type RevertEntry } from "./reverts/revert-store";

export { DocumentLocks, type DocumentLocksOptions, type LeaseAnswer, type VerifyAnswer } from "./locks/document-locks";
export { lockFileName, fnv1a32 } from "./locks/lock-file";

export { RecoveryStore, type RecoveryStoreOptions, type SnapshotWriteOptions } from "./recovery/recovery-store";
export { AutosaveScheduler, type AutosaveOptions } from "./recovery/autosave";
export type { RecoveryDoc, RecoveryDocFields, RecoveryCandidate } from "./recovery/session-file";
export { candidateKey } from "./recovery/candidates";
export * from "./recovery/recovery-dialog";
