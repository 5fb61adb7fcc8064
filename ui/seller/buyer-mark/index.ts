export { makeCopyId, copyIdFromBits, type CopyIdKey } from "./copy-id";
export { decodeBuyerMarkPayload, type DecodedBuyerMark } from "./payload";
export {
  buyerMarkXmp,
  copyIdBits,
  encodeBuyerMarkPayload,
  gridBitFor,
  gridNudge,
  isCopyId,
  printableBuyerText,
  type BuyerMark,
  type BuyerMarkChannel,
  type BuyerMarkPlacement,
} from "../../print";
