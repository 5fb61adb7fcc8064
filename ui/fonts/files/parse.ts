import { create, type FontkitFont } from "fontkit";
import { FontFileError, MAX_FONT_FILE_BYTES } from "./limits";

export type ParsedFont = FontkitFont;

/** The parsed font of a TrueType, OpenType, WOFF or WOFF2 file holding one font. */
export function parseFontFile(bytes: Uint8Array): ParsedFont {
  if (bytes.length > MAX_FONT_FILE_BYTES) throw new FontFileError("The font file is too large.");
  let font: ReturnType<typeof create>;
  try {
    font = create(bytes);
  } catch (e) {
    throw new FontFileError(`Not a font file this app can read (${e instanceof Error ? e.message : String(e)}).`);
  }
  if (!("unitsPerEm" in font)) throw new FontFileError("Not a font file this app can read (a collection of fonts).");
  if (!(font.unitsPerEm > 0)) throw new FontFileError("Font has no units per em.");
  return font;
}

// fsType bits as the parser names them.
const FS_TYPE_BITS: Readonly<Record<string, number>> = {
  noEmbedding: 0x2,
  viewOnly: 0x4,
  editable: 0x8,
  noSubsetting: 0x100,
  bitmapOnly: 0x200,
};

/** The OS/2 fsType, or undefined when the font has no OS/2 table. */
export function fsTypeOf(font: ParsedFont): number | undefined {
  let os2: ParsedFont["OS/2"];
  try {
    os2 = font["OS/2"];
  } catch {
    return undefined;
  }
  if (!os2) return undefined;
  let value = 0;
  for (const [flag, bit] of Object.entries(FS_TYPE_BITS)) if (os2.fsType?.[flag]) value |= bit;
  return value;
}

export type NameKey =
  | "copyright"
  | "fontFamily"
  | "fontSubfamily"
  | "preferredFamily"
  | "preferredSubfamily"
  | "typoFamilyName"
  | "typoSubfamilyName"
  | "license"
  | "licenseURL";

// The parser files typographic names under its own keys.
const PARSER_KEYS: Partial<Record<NameKey, string>> = {
  typoFamilyName: "preferredFamily",
  typoSubfamilyName: "preferredSubfamily",
};

/** The text of a name record: its English text, else its first language's; undefined when absent. */
export function fontNameRecord(font: ParsedFont, key: NameKey): string | undefined {
  const record = font.name?.records[PARSER_KEYS[key] ?? key];
  if (!record) return undefined;
  const text = record.en ?? Object.values(record).find((v) => typeof v === "string");
  return typeof text === "string" ? text : undefined;
}
