const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const VALUE = new Map([...ALPHABET].map((c, i) => [c, i]));

/** Whether the text is made only of the unpadded base64url alphabet. */
export const isBase64UrlText = (text: string): boolean => /^[A-Za-z0-9_-]*$/.test(text);

/**
 * Strict unpadded base64url (RFC 4648 section 5): null for a length that
 * leaves 1 when divided by 4, a character outside the alphabet (padding
 * included) or leftover low bits that are not zero, so each byte string has
 * exactly one text.
 */
export function decodeBase64Url(text: string): Uint8Array<ArrayBuffer> | null {
  if (text.length % 4 === 1) return null;
  const out = new Uint8Array(Math.floor((text.length * 3) / 4));
  let bits = 0;
  let held = 0;
  let at = 0;
  for (const c of text) {
    const value = VALUE.get(c);
    if (value === undefined) return null;
    held = (held << 6) | value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[at++] = (held >> bits) & 0xff;
      held &= (1 << bits) - 1;
    }
  }
  return held === 0 ? out : null;
}

export { base64UrlOf as encodeBase64Url } from "../base64";
