// Checking a document the maker's service signs (a compact JWS, EdDSA over
// Ed25519): the remote settings and the font catalogue. The signature is
// checked before the payload is read: an unsigned payload is never parsed.
import { decodeBase64Url, isBase64UrlText } from "./base64url";

/** Key id → Ed25519 public key as 43 unpadded base64url characters. */
export type ServiceKeys = Readonly<Record<string, string>>;

/**
 * Checks an Ed25519 signature in the strict form of RFC 8032: the key (32
 * bytes) and the signature (64 bytes) as unpadded base64url, the signed ASCII
 * text as it stands.
 */
export type VerifySignature = (publicKey: string, message: string, signature: string) => Promise<boolean>;

export type VerifyReason = "malformed" | "unknown_kid" | "bad_signature";

export type SignedResult<T> =
  | { readonly ok: true; readonly reason: null; readonly payload: T; readonly kid: string }
  | { readonly ok: false; readonly reason: VerifyReason; readonly payload: null; readonly kid: null };

/** What one kind of signed document is: its header `typ`, its longest text and its payload check. */
export interface SignedKind<T> {
  readonly typ: string;
  readonly maxChars: number;
  /** The payload when the decoded JSON keeps the rules, else undefined. */
  readonly readPayload: (value: unknown) => T | undefined;
}

const fail = (reason: VerifyReason) => ({ ok: false, reason, payload: null, kid: null }) as const;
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
export async function verifySignedDocument<T>(
  document: unknown,
  kind: SignedKind<T>,
  keys: ServiceKeys,
  verify: VerifySignature,
): Promise<SignedResult<T>> {
  if (typeof document !== "string" || document === "" || document.length > kind.maxChars) return fail("malformed");
  const segments = document.split(".");
  if (segments.length !== 3 || segments.some((s) => s === "" || !isBase64UrlText(s))) return fail("malformed");
  const [head = "", body = "", sig = ""] = segments;
  const header = decodeJson(head);
  if (!isRecord(header) || header.alg !== "EdDSA" || header.typ !== kind.typ) return fail("malformed");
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
  const payload = kind.readPayload(decodeJson(body));
  return payload === undefined ? fail("malformed") : { ok: true, reason: null, payload, kid };
}
