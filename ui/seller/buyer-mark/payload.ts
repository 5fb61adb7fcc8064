import { BUYER_MARK_CHANNELS, isCopyId, type BuyerMarkChannel } from "../../print";

/** A mark read back from its token: the plan's words and the places the copy was given. */
export interface DecodedBuyerMark {
  readonly name: string;
  readonly order: string;
  readonly copyId: string;
  readonly madeOn: string;
  readonly title: string;
  readonly carriers: readonly BuyerMarkChannel[];
}

const MAX_PAYLOAD_BYTES = 65_536;
const BASE64URL = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

function base64urlBytes(text: string): Uint8Array | undefined {
  if (text.length % 4 === 1) return undefined;
  const out = new Uint8Array(Math.floor((text.length * 3) / 4));
  let acc = 0;
  let held = 0;
  let n = 0;
  for (let i = 0; i < text.length; i++) {
    const v = BASE64URL.indexOf(text[i]);
    if (v < 0) return undefined;
    acc = ((acc << 6) | v) & 0xffffff;
    held += 6;
    if (held >= 8) {
      held -= 8;
      out[n++] = (acc >> held) & 0xff;
    }
  }
  return out.subarray(0, n);
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/**
 * The mark a token holds, or undefined for any malformed token: not
 * base64url, not 1 to 65,536 bytes, not UTF-8 JSON of an object, a version
 * other than 1, no name or a malformed copy id. Never throws: a reader
 * treats a place with a bad token as carrying no mark.
 */
export function decodeBuyerMarkPayload(token: string): DecodedBuyerMark | undefined {
  const bytes = base64urlBytes(token.trim().replace(/=+$/, ""));
  if (!bytes || bytes.length < 1 || bytes.length > MAX_PAYLOAD_BYTES) return undefined;
  let value: unknown;
  try {
    value = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
  } catch {
    return undefined;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return undefined;
  const record = value as Record<string, unknown>;
  if (record.v !== 1 || typeof record.n !== "string" || typeof record.id !== "string" || !isCopyId(record.id))
    return undefined;
  const carriers = Array.isArray(record.c)
    ? record.c.filter((c): c is BuyerMarkChannel => BUYER_MARK_CHANNELS.includes(c as BuyerMarkChannel))
    : BUYER_MARK_CHANNELS;
  return {
    name: record.n,
    order: text(record.o),
    copyId: record.id,
    madeOn: text(record.d),
    title: text(record.t),
    carriers,
  };
}
