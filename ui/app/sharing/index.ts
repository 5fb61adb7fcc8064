export { archiveEndedTest } from "./archive";
export { doneRowsOf, progressChangesSince, progressFromShare, shareRowTotal } from "./follow";
export {
  EDIT_SETTLE_MS,
  PROGRESS_SETTLE_MS,
  ShareFollowSync,
  type FollowedDocument,
  type FollowSyncEvents,
  type FollowSyncTarget,
} from "./follow-sync";
export { linkDaysUntil, utcDateAfter } from "./link-days";
export {
  ShareManager,
  type ShareManagerDeps,
  type ShareManagerProblem,
  type ShareManagerResult,
  type ShareSettings,
} from "./manager";
export { shareProblemTextKey } from "./problem-text";
export { testUpdateSnapshot } from "./snapshots";
export { ShareTabSync, type ShareSyncTarget } from "./tab-sync";
export {
  ENDED_TESTS_FILE,
  readShares,
  SHARES_FILE,
  type ShareFollowRecord,
  type ShareRecord,
  type ShareTestRecord,
  type StoredShareLink,
} from "./records";
export {
  createEditorShareHost,
  DISABLED_EDITOR_SHARE,
  openNotesByRow,
  type EditorShareFollow,
  type EditorShareHost,
  type EditorShareHostDeps,
  type EditorShareSnapshot,
  type EditorShareTest,
  type ShareHostTab,
  type TesterNoteView,
} from "./editor-host";
