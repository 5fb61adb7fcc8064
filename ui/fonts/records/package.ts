import { cutFileName, safeFileNamePart } from "../../base/file-names";
import { readStitchAlphabet, validateStitchAlphabet, type StitchAlphabet } from "./alphabet";

/** The extension of a saved stitch alphabet. */
export const FONT_PACKAGE_EXTENSION = "marrowlace-font";

export type OpenPackageResult =
  | { readonly ok: true; readonly font: StitchAlphabet }
  | {
      readonly ok: false;
      readonly reason: "notAFont" | "newerVersion" | "damaged";
      readonly problems: readonly string[];
    };

/** The package text of an alphabet: UTF-8 JSON with two-space indentation and a final line break. */
export function saveFontPackage(font: StitchAlphabet, time: Date): string {
  return `${JSON.stringify({ format: FONT_PACKAGE_EXTENSION, version: 1, savedAt: time.toISOString(), font }, null, 2)}\n`;
}

/** Longest proposed file name in UTF-8 bytes with its extension: what the program's file commands take. */
const MAX_FILE_NAME_BYTES = 240;

/**
 * The file name proposed for an alphabet's package, with its extension: its
 * name made safe (no separators, control characters, dots or spaces at the
 * edges, nor a device name) and cut to fit 240 bytes; the id when the name
 * leaves nothing. Only ever a proposal to the save dialog.
 */
export function fontPackageFileName(font: StitchAlphabet): string {
  const room = MAX_FILE_NAME_BYTES - FONT_PACKAGE_EXTENSION.length - 1;
  const stem = [font.name, font.id, "font"].map((t) => cutFileName(safeFileNamePart(t), room)).find((t) => t !== "");
  return `${stem ?? "font"}.${FONT_PACKAGE_EXTENSION}`;
}

/** Opens a package from its text or its parsed value. */
export function openFontPackage(input: unknown): OpenPackageResult {
  let value = input;
  if (typeof input === "string") {
    try {
      value = JSON.parse(input);
    } catch {
      return { ok: false, reason: "notAFont", problems: [] };
    }
  }
  if (!value || typeof value !== "object" || Array.isArray(value))
    return { ok: false, reason: "notAFont", problems: [] };
  const record = value as Record<string, unknown>;
  if (record.format !== FONT_PACKAGE_EXTENSION) return { ok: false, reason: "notAFont", problems: [] };
  if (typeof record.version !== "number" || record.version > 1)
    return { ok: false, reason: "newerVersion", problems: [] };
  const font = readStitchAlphabet(record.font);
  if (!font) return { ok: false, reason: "damaged", problems: ["the font is missing or unreadable"] };
  const problems = validateStitchAlphabet(font);
  return problems.length > 0 ? { ok: false, reason: "damaged", problems } : { ok: true, font };
}
