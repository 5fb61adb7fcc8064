export { decodeBase64Url, encodeBase64Url, isBase64UrlText } from "./base64url";
export {
  verifySignedDocument,
  type ServiceKeys,
  type SignedKind,
  type SignedResult,
  type VerifyReason,
  type VerifySignature,
} from "./document";
export { checkServiceKeys } from "./keys";
