// Sharing: the snapshot a shared chart is sent as, the share service's
// client, and the QR codes that put a link in front of the user.
export * from "./qr/index";
export { encodeCellRuns } from "./snapshot/cell-runs";
export { cleanShareText, ShareSnapshotLimits } from "./snapshot/clean";
export { shareRowHash, shareRowHashes, type HashedRow } from "./snapshot/row-hash";
export {
  buildShareSnapshot,
  shareSnapshotFor,
  type ShareSnapshot,
  type ShareSnapshotColor,
  type ShareSnapshotInput,
  type ShareSnapshotOptions,
  type ShareSnapshotRow,
} from "./snapshot/build";
export {
  ShareApiClient,
  ShareRoutes,
  type NewLinkBody,
  type NoteChange,
  type ProgressBody,
  type PutBody,
} from "./service/client";
export { shareFailed, shareOk, shareProblemFor, type ShareProblem, type ShareResult } from "./service/problems";
export {
  LINK_TOKEN,
  SHARE_ID,
  shareIdFor,
  shareLinkSchema,
  sharedPatternSchema,
  shareProgressSchema,
  shareReplies,
  testerNoteSchema,
  type NewLinkReply,
  type SharedPattern,
  type ShareLink,
  type ShareProgress,
  type TesterNote,
} from "./service/records";
