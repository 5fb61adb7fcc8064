import { convertWoff2 } from "../files/brotli";
import { readFontFacts, type FontFacts } from "../files/facts";
import { openOutlineFont } from "../files/outline";
import { MAX_FONT_FILE_BYTES } from "../files/limits";
import { sniffFontFormat } from "../files/sniff";

export type ProbeRefusal = "tooBig" | "collection" | "notAFont" | "unreadable" | "noLetters";

/** What checking an untrusted font file found: the bytes to keep (WOFF2 converted) and their facts, or why it is refused. */
export type FontProbe =
  | {
      readonly ok: true;
      readonly format: "truetype" | "opentype" | "woff" | "woff2";
      readonly bytes: Uint8Array;
      readonly facts: FontFacts;
    }
  | { readonly ok: false; readonly reason: ProbeRefusal };

/**
 * Checks a font file before anything keeps it: its size against the
 * limit (and never above 64 MiB) before it is read, its format, the WOFF2
 * conversion, its facts and one test opening, and that it has letters.
 */
export async function probeFontFile(bytes: Uint8Array, maxBytes: number): Promise<FontProbe> {
  const limit = Math.min(maxBytes, MAX_FONT_FILE_BYTES);
  if (bytes.length > limit) return { ok: false, reason: "tooBig" };
  const format = sniffFontFormat(bytes);
  if (format === "collection") return { ok: false, reason: "collection" };
  if (format === "unknown") return { ok: false, reason: "notAFont" };
  let kept = bytes;
  if (format === "woff2") {
    try {
      kept = await convertWoff2(bytes);
    } catch {
      return { ok: false, reason: "unreadable" };
    }
    if (kept.length > limit) return { ok: false, reason: "tooBig" };
  }
  let facts: FontFacts;
  try {
    facts = readFontFacts(kept);
    openOutlineFont(kept, { id: "user:probe" });
  } catch {
    return { ok: false, reason: "notAFont" };
  }
  if (facts.letters === 0) return { ok: false, reason: "noLetters" };
  return { ok: true, format, bytes: kept, facts };
}
