// Base64 of bytes (RFC 4648): the standard alphabet with padding (section 4)
// and the URL-safe alphabet without it (section 5).

const BASE64 = new TextEncoder().encode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
const BASE64URL = new TextEncoder().encode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
const PAD = 61; // "="

/**
 * Written into ASCII bytes and decoded once: building the text from
 * character codes takes seconds for a chart of a few megabytes.
 */
function encode(bytes: Uint8Array, alphabet: Uint8Array, pad: boolean): string {
  const rest = bytes.length % 3;
  const whole = bytes.length - rest;
  const tail = rest === 0 ? 0 : pad ? 4 : rest + 1;
  const out = new Uint8Array((whole / 3) * 4 + tail);
  let o = 0;
  for (let i = 0; i < whole; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out[o++] = alphabet[n >> 18];
    out[o++] = alphabet[(n >> 12) & 63];
    out[o++] = alphabet[(n >> 6) & 63];
    out[o++] = alphabet[n & 63];
  }
  if (rest > 0) {
    const n = (bytes[whole] << 16) | (rest === 2 ? bytes[whole + 1] << 8 : 0);
    out[o++] = alphabet[n >> 18];
    out[o++] = alphabet[(n >> 12) & 63];
    if (rest === 2) out[o++] = alphabet[(n >> 6) & 63];
    else if (pad) out[o++] = PAD;
    if (pad) out[o++] = PAD;
  }
  return new TextDecoder().decode(out);
}

/** Standard base64 with padding. */
export const base64Of = (bytes: Uint8Array): string => encode(bytes, BASE64, true);

/** Base64url without padding. */
export const base64UrlOf = (bytes: Uint8Array): string => encode(bytes, BASE64URL, false);
