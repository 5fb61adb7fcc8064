import { decodeBase64Url, encodeBase64Url } from "./base64url";
import type { ServiceKeys } from "./document";

/**
 * The built-in key table checked before use: each key 32 bytes of strict
 * base64url, each id the first 12 characters of the base64url SHA-256 of its
 * key. The first entry that fails gives `problem` and an empty table, so every
 * signed document then fails as "unknown_kid".
 */
export async function checkServiceKeys(
  keys: ServiceKeys,
): Promise<{ readonly keys: ServiceKeys; readonly problem: string | null }> {
  for (const [kid, key] of Object.entries(keys)) {
    const bytes = decodeBase64Url(key);
    if (!bytes || bytes.length !== 32) return { keys: {}, problem: `key ${kid} is not a 32-byte base64url key` };
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    if (encodeBase64Url(digest).slice(0, 12) !== kid) return { keys: {}, problem: `key ${kid} does not match its kid` };
  }
  return { keys, problem: null };
}
