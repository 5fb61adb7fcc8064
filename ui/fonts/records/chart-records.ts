import type { Pattern } from "../../document";
import { readStitchAlphabet, validateStitchAlphabet, type StitchAlphabet } from "./alphabet";
import { decodeBase64url, encodeBase64url } from "./base64url";
import { sanitizeLicence, type FontLicenceRecord } from "../files/licence";

/** Feature record keys: the stitch alphabets and the outline font files a chart carries. */
export const FONTS_KEY = "marrowlace.fonts";
export const FONT_FILES_KEY = "marrowlace.fontFiles";

/**
 * The longest `data` text of a carried font file that is read: the base64url
 * length of 32 MiB, so a crafted chart cannot make the reader decode more.
 */
export const MAX_EMBEDDED_DATA_CHARS = 44_739_246;
/** The largest font file a chart carries (32 MiB): larger files are refused when carried out. */
export const MAX_EMBEDDED_BYTES = 33_554_432;
const MAX_FAMILY = 120;

const USER_FONT_ID = /^user:[0-9a-f]{32}$/;

/** "user:" followed by 32 lower-case hexadecimal digits. */
export const isUserFontId = (id: unknown): id is string => typeof id === "string" && USER_FONT_ID.test(id);

export interface EmbeddedFontInfo {
  readonly id: string;
  readonly family: string;
  readonly licence?: FontLicenceRecord;
}

export interface EmbeddedFont extends EmbeddedFontInfo {
  readonly bytes: Uint8Array;
}

const isObject = (v: unknown): v is Record<string, unknown> => !!v && typeof v === "object" && !Array.isArray(v);

/** The record's `fonts` list when it is a version 1 record, else nothing. */
function recordFonts(pattern: Pattern, key: string): unknown[] | undefined {
  const record = Object.prototype.hasOwnProperty.call(pattern.extensions, key) ? pattern.extensions[key] : undefined;
  if (!isObject(record) || record.version !== 1 || !Array.isArray(record.fonts)) return undefined;
  return record.fonts;
}

/** The valid stitch alphabets a chart carries, in order; rejected, repeated and invalid entries are skipped. */
export function readStitchAlphabets(pattern: Pattern): StitchAlphabet[] {
  const seen = new Set<string>();
  const out: StitchAlphabet[] = [];
  for (const entry of recordFonts(pattern, FONTS_KEY) ?? []) {
    const font = readStitchAlphabet(entry);
    if (!font || seen.has(font.id)) continue;
    seen.add(font.id);
    if (validateStitchAlphabet(font).length === 0) out.push(font);
  }
  return out;
}

/** The record value for a list of alphabets; nothing (no record) for an empty list. */
export function writeStitchAlphabets(
  fonts: readonly StitchAlphabet[],
): { version: 1; fonts: StitchAlphabet[] } | undefined {
  return fonts.length === 0 ? undefined : { version: 1, fonts: fonts.map((f) => structuredClone(f)) };
}

/** The carried alphabets with this one replacing the one of its id (or added at the end); null when it is already carried unchanged. */
export function putStitchAlphabet(pattern: Pattern, font: StitchAlphabet): StitchAlphabet[] | null {
  const fonts = readStitchAlphabets(pattern);
  const at = fonts.findIndex((f) => f.id === font.id);
  if (at < 0) return [...fonts, font];
  if (JSON.stringify(fonts[at]) === JSON.stringify(font)) return null;
  return fonts.map((f, i) => (i === at ? font : f));
}

const readFamily = (v: unknown): string => {
  const family = typeof v === "string" ? v.trim().slice(0, MAX_FAMILY) : "";
  return family === "" ? "Font" : family;
};

function readInfo(entry: Record<string, unknown>): EmbeddedFontInfo {
  const licence = sanitizeLicence(entry.licence);
  return { id: entry.id as string, family: readFamily(entry.family), ...(licence ? { licence } : {}) };
}

/** The entries that pass the id, duplicate and data text tests, with their data text. */
function embeddedEntries(pattern: Pattern): { entry: Record<string, unknown>; data: string }[] {
  const seen = new Set<string>();
  const out: { entry: Record<string, unknown>; data: string }[] = [];
  for (const entry of recordFonts(pattern, FONT_FILES_KEY) ?? []) {
    if (!isObject(entry) || !isUserFontId(entry.id) || seen.has(entry.id)) continue;
    seen.add(entry.id);
    const { data } = entry;
    if (typeof data !== "string" || data === "" || data.length > MAX_EMBEDDED_DATA_CHARS) continue;
    out.push({ entry, data });
  }
  return out;
}

/** The font files a chart carries, decoded; entries that do not decode are skipped. */
export function readEmbeddedFonts(pattern: Pattern): EmbeddedFont[] {
  const out: EmbeddedFont[] = [];
  for (const { entry, data } of embeddedEntries(pattern)) {
    let bytes: Uint8Array;
    try {
      bytes = decodeBase64url(data);
    } catch {
      continue;
    }
    out.push({ ...readInfo(entry), bytes });
  }
  return out;
}

/** The carried font files without decoding them (for menus). */
export function listEmbeddedFonts(pattern: Pattern): EmbeddedFontInfo[] {
  return embeddedEntries(pattern).map(({ entry }) => readInfo(entry));
}

/** The carried font file of this id, decoded, or null. */
export function findEmbeddedFont(pattern: Pattern, id: string): EmbeddedFont | null {
  return readEmbeddedFonts(pattern).find((f) => f.id === id) ?? null;
}

/**
 * The record value with the font file added; null when the id is not a user
 * font id, the file is larger than a chart may carry, or the id is already carried.
 */
export function addEmbeddedFont(pattern: Pattern, font: EmbeddedFont): { version: 1; fonts: unknown[] } | null {
  if (!isUserFontId(font.id) || font.bytes.length > MAX_EMBEDDED_BYTES) return null;
  const kept = (recordFonts(pattern, FONT_FILES_KEY) ?? []).filter(
    (e) => isObject(e) && typeof e.id === "string",
  ) as Record<string, unknown>[];
  if (kept.some((e) => e.id === font.id)) return null;
  const licence = sanitizeLicence(font.licence);
  const entry = {
    id: font.id,
    family: readFamily(font.family),
    data: encodeBase64url(font.bytes),
    ...(licence ? { licence } : {}),
  };
  return { version: 1, fonts: [...kept.map((e) => structuredClone(e)), entry] };
}
