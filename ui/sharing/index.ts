// Sharing: the snapshot a shared chart is sent as, the share service's
// client, and the QR codes that put a link in front of the user.
export * from "./qr/index";
export { shareRowHash, shareRowHashes, type HashedRow } from "./snapshot/row-hash";
// The builder itself is loaded when a chart is first sent (`loadShareSnapshot`).
export type {
  ShareSnapshot,
  ShareSnapshotColor,
  ShareSnapshotInput,
  ShareSnapshotOptions,
  ShareSnapshotRow,
} from "./snapshot/build";
export { loadShareSnapshot } from "./snapshot/load";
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
  isShareLinkUrl,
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
