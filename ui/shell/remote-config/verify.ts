// Checking a signed settings document (a compact JWS, EdDSA over Ed25519;
// the check is base/signed's) and choosing between the cached and a freshly
// fetched one.
import {
  verifySignedDocument,
  type ServiceKeys,
  type SignedResult,
  type VerifyReason,
  type VerifySignature,
} from "../../base/signed";
import { BUILT_IN_CONFIG, remoteConfigSchema, type RemoteConfig } from "./payload";

export type { ServiceKeys, VerifyReason, VerifySignature };

/** The most characters of a settings document; a longer text is refused before any decoding. */
export const MAX_DOCUMENT_CHARS = 131_072;

export type VerifyResult = SignedResult<RemoteConfig>;

const SETTINGS = {
  typ: "config+v1",
  maxChars: MAX_DOCUMENT_CHARS,
  readPayload: (value: unknown) => {
    const payload = remoteConfigSchema.safeParse(value);
    return payload.success ? payload.data : undefined;
  },
};

/** One document text against the key table; the first failing step gives the reason. */
export const verifyRemoteConfig = (
  document: unknown,
  keys: ServiceKeys,
  verify: VerifySignature,
): Promise<VerifyResult> => verifySignedDocument(document, SETTINGS, keys, verify);

export type ConfigSource = "defaults" | "cached" | "fetched";

export interface Selection {
  readonly config: RemoteConfig;
  readonly source: ConfigSource;
  /** The text to keep as the new cache, or null. */
  readonly cacheDocument: string | null;
  /** Why a fetched text was refused ("stale" or a check's reason), or null. */
  readonly rejectedFetched: VerifyReason | "stale" | null;
}

/**
 * What to use from the cached and a fetched text. A fetched document older
 * than a valid cached one is "stale"; an equal serial replaces the cache; a
 * cache that fails its check never blocks a fetched document.
 */
export async function selectRemoteConfig(options: {
  readonly cached?: string | null;
  readonly fetched?: string | null;
  readonly keys: ServiceKeys;
  readonly verify: VerifySignature;
}): Promise<Selection> {
  const { keys, verify } = options;
  const cached = options.cached == null ? null : await verifyRemoteConfig(options.cached, keys, verify);
  let rejectedFetched: Selection["rejectedFetched"] = null;
  if (options.fetched != null) {
    const fetched = await verifyRemoteConfig(options.fetched, keys, verify);
    if (!fetched.ok) rejectedFetched = fetched.reason;
    else if (cached?.ok && fetched.payload.serial < cached.payload.serial) rejectedFetched = "stale";
    else return { config: fetched.payload, source: "fetched", cacheDocument: options.fetched, rejectedFetched: null };
  }
  if (cached?.ok) return { config: cached.payload, source: "cached", cacheDocument: null, rejectedFetched };
  return { config: BUILT_IN_CONFIG, source: "defaults", cacheDocument: null, rejectedFetched };
}
