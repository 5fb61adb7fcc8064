import { fontEmbedding, type FontEmbedding } from "./embedding";
import { licenceIdOf, sanitizeLicence, type FontLicenceRecord } from "./licence";
import { familyOf } from "./outline";
import { checkGlyphBudget } from "./glyph-budget";
import { fontNameRecord, fsTypeOf, parseFontFile, type ParsedFont } from "./parse";

/** What the program keeps of a font file the user adds. */
export interface FontFacts {
  readonly family: string;
  readonly style: string;
  readonly embedding: FontEmbedding;
  /** How many of A to Z, a to z and 0 to 9 have a glyph with at least one path command. */
  readonly letters: number;
  readonly licence: FontLicenceRecord;
}

const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

function countLetters(font: ParsedFont): number {
  let count = 0;
  for (const ch of LETTERS) {
    const code = ch.codePointAt(0)!;
    if (font.hasGlyphForCodePoint(code) && font.glyphForCodePoint(code).path.commands.length > 0) count++;
  }
  return count;
}

/** The licence record of a font's name records: copyright, description, url and the id they name. */
export function licenceOf(font: ParsedFont): FontLicenceRecord {
  const description = fontNameRecord(font, "license");
  const url = fontNameRecord(font, "licenseURL");
  return (
    sanitizeLicence({
      copyright: fontNameRecord(font, "copyright"),
      description,
      url,
      id: licenceIdOf(description, url),
    }) ?? {}
  );
}

/** The facts of a font file; throws `FontFileError` when it cannot be opened. */
export function readFontFacts(bytes: Uint8Array): FontFacts {
  const font = parseFontFile(bytes);
  checkGlyphBudget(font);
  return {
    family: familyOf(font),
    style:
      fontNameRecord(font, "typoSubfamilyName") ??
      fontNameRecord(font, "preferredSubfamily") ??
      fontNameRecord(font, "fontSubfamily") ??
      "Regular",
    embedding: fontEmbedding(fsTypeOf(font)),
    letters: countLetters(font),
    licence: licenceOf(font),
  };
}
