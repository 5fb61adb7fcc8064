// The buyer mark's content as print writes it: the payload text, the copy
// id's grid bits and the buyer's name and order in characters the print
// font can draw. The mark repeats what the visible line says and holds no
// key; the seller tools make the plans and read marks back.

/** The places a copy carries its mark in. */
export type BuyerMarkChannel = "metadata" | "text" | "grid";
export const BUYER_MARK_CHANNELS: readonly BuyerMarkChannel[] = ["metadata", "text", "grid"];

/** Where a copy's visible line goes; "hidden" shows none. */
export type BuyerMarkPlacement = "bottom" | "firstPage" | "top" | "hidden";

/** The plan of one buyer copy. */
export interface BuyerMark {
  /** Trimmed, never empty. */
  readonly name: string;
  /** Trimmed; "" without an order. */
  readonly order: string;
  /** Eight lower-case hexadecimal digits. */
  readonly copyId: string;
  /** The local date the batch started, "YYYY-MM-DD". */
  readonly madeOn: string;
  readonly title: string;
  readonly placement: BuyerMarkPlacement;
}

export const isCopyId = (text: string): boolean => /^[0-9a-f]{8}$/.test(text);

/** CRC-8 with polynomial 0x07, initial value 0, no reflection and no final exclusive or. */
export function crc8(bytes: readonly number[]): number {
  let crc = 0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit++) crc = crc & 0x80 ? ((crc << 1) ^ 0x07) & 0xff : (crc << 1) & 0xff;
  }
  return crc;
}

/**
 * The 41 bits the chart grid carries: the copy id's 32 bits, most
 * significant first, its CRC-8, and an even parity bit over all of them.
 */
export function copyIdBits(copyId: string): number[] {
  if (!isCopyId(copyId)) throw new RangeError(`Not a copy id: ${copyId}`);
  const bytes = [0, 2, 4, 6].map((i) => parseInt(copyId.slice(i, i + 2), 16));
  const bitsOf = (byte: number) => Array.from({ length: 8 }, (_, i) => (byte >> (7 - i)) & 1);
  const bits = [...bytes.flatMap(bitsOf), ...bitsOf(crc8(bytes))];
  return [...bits, bits.reduce((a, b) => a ^ b, 0)];
}

const base64url = (bytes: Uint8Array): string => {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
};

/** The mark's text form: compact JSON of the plan and its channels, UTF-8, base64url without padding. */
export function encodeBuyerMarkPayload(
  mark: BuyerMark,
  channels: readonly BuyerMarkChannel[] = BUYER_MARK_CHANNELS,
): string {
  const json = JSON.stringify({
    v: 1,
    n: mark.name,
    o: mark.order,
    id: mark.copyId,
    d: mark.madeOn,
    t: mark.title,
    c: channels,
  });
  return base64url(new TextEncoder().encode(json));
}

const REPLACEMENTS: Readonly<Record<string, string>> = {
  Ł: "L",
  ł: "l",
  Ø: "O",
  ø: "o",
  Đ: "D",
  đ: "d",
  Ħ: "H",
  ħ: "h",
  ß: "ss",
  Æ: "AE",
  æ: "ae",
  Œ: "OE",
  œ: "oe",
  Þ: "Th",
  þ: "th",
  ı: "i",
};
const MAX_PRINTED = 60;

/**
 * A buyer's text in characters the font draws: a character it lacks
 * becomes its fixed replacement or its letters without accents when the
 * font draws those, else "?"; more than 60 characters keep 59 and "…".
 */
export function printableBuyerText(
  text: string,
  hasGlyph: (codePoint: number) => boolean,
): { text: string; simplified: boolean; shortened: boolean } {
  let simplified = false;
  const drawable = (s: string) => [...s].every((c) => hasGlyph(c.codePointAt(0)!));
  const chars = [...text.trim()].map((c) => {
    if (c === " " || hasGlyph(c.codePointAt(0)!)) return c;
    simplified = true;
    const plain = REPLACEMENTS[c] ?? c.normalize("NFD").replace(/\p{M}/gu, "");
    return plain !== "" && drawable(plain) ? plain : "?";
  });
  const joined = [...chars.join("")];
  const shortened = joined.length > MAX_PRINTED;
  return { text: shortened ? `${joined.slice(0, MAX_PRINTED - 1).join("")}…` : joined.join(""), simplified, shortened };
}
