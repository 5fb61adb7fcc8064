export {
  checkLeakedCopy,
  loadCheckPicture,
  MAX_CHECK_FILE,
  unreadableCheck,
  type CheckedCopy,
  type PictureDecoder,
} from "./check";
export { LEAK_CHECK_DEADLINE_MS, runLeakCheck, type LeakCheckWorker } from "./client";
export { decodePdfString, scanPdf, makeInflater } from "./pdf-streams";
export {
  combineBuyerMarkFindings,
  readBuyerMark,
  type BuyerMarkFinding,
  type BuyerMarkReading,
  type BuyerMarkStatus,
  type FoundMark,
} from "./read-mark";
