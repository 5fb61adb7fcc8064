export { checkServiceKeys, decodeBase64Url, encodeBase64Url } from "../../base/signed";
export {
  BUILT_IN_CONFIG,
  MAX_REPORT_BYTES,
  reportBudget,
  type RemoteConfig,
  type RemoteFlags,
  type RemoteMessage,
} from "./payload";
export { CACHE_FILE, configFetch, REFRESH_MS, RemoteConfigStore, type RemoteSnapshot } from "./store";
export {
  MAX_DOCUMENT_CHARS,
  selectRemoteConfig,
  verifyRemoteConfig,
  type ConfigSource,
  type ServiceKeys,
  type VerifyReason,
  type VerifySignature,
} from "./verify";
export { compareAppVersions } from "./versions";
