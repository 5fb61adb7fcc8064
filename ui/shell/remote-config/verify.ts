// Checking a signed settings document (a compact JWS, EdDSA over Ed25519)
// and choosing between the cached and a freshly fetched one. The signature
// is checked before the payload is read: an unsigned payload is never parsed.
import { decodeBase64Url, isBase64UrlText } from "./base64url";
import { BUILT_IN_CONFIG, remoteConfigSchema, type RemoteConfig } from "./payload";

/** The most characters of a settings document; a longer text is refused before any decoding. */
export const MAX_DOCUMENT_CHARS = 131_072;

/** Key id → Ed25519 public key as 43 unpadded base64url characters. */
export type ServiceKeys = Readonly<Record<string, string>>;

/**
 * Checks an Ed25519 signature in the strict form of RFC 8032: the key (32
 * bytes) and the signature (64 bytes) as unpadded base64url, the signed ASCII
 * text as it stands.
 */
export type VerifySignature = (publicKey: string, message: string, signature: string) => Promise<boolean>;

export type VerifyReason = "malformed" | "unknown_kid" | "bad_signature";

export type VerifyResult =
  | { readonly ok: true; readonly reason: null; readonly payload: RemoteConfig; readonly kid: string }
  | { readonly ok: false; readonly reason: VerifyReason; readonly payload: null; readonly kid: null };

const fail = (reason: VerifyReason): VerifyResult => ({ ok: false, reason, payload: null, kid: null });
const KID = /^[A-Za-z0-9_-]{1,16}$/;

/** Base64url, then UTF-8 (fatal on a bad sequence), then JSON; undefined when any step fails. */
function decodeJson(segment: string): unknown {
  const bytes = decodeBase64Url(segment);
  if (!bytes) return undefined;
  try {
    return JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes)) as unknown;
  } catch {
    return undefined;
  }
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === "object" && !Array.isArray(value);

/** One document text against the key table; the first failing step gives the reason. */
export async function verifyRemoteConfig(
  document: unknown,
  keys: ServiceKeys,
  verify: VerifySignature,
): Promise<VerifyResult> {
  if (typeof document !== "string" || document === "" || document.length > MAX_DOCUMENT_CHARS) return fail("malformed");
  const segments = document.split(".");
  if (segments.length !== 3 || segments.some((s) => s === "" || !isBase64UrlText(s))) return fail("malformed");
  const [head = "", body = "", sig = ""] = segments;
  const header = decodeJson(head);
  if (!isRecord(header) || header.alg !== "EdDSA" || header.typ !== "config+v1") return fail("malformed");
  const kid = header.kid;
  if (typeof kid !== "string" || !KID.test(kid)) return fail("malformed");
  const key = Object.hasOwn(keys, kid) ? keys[kid] : undefined;
  if (key === undefined) return fail("unknown_kid");
  const signature = decodeBase64Url(sig);
  if (!signature || signature.length !== 64) return fail("malformed");
  // The key must be exactly 32 bytes; an error of the verifier is a failed verification.
  let good = false;
  if (decodeBase64Url(key)?.length === 32) {
    try {
      good = await verify(key, `${head}.${body}`, sig);
    } catch {
      good = false;
    }
  }
  if (!good) return fail("bad_signature");
  const payload = remoteConfigSchema.safeParse(decodeJson(body));
  return payload.success ? { ok: true, reason: null, payload: payload.data, kid } : fail("malformed");
}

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
