/**
 * Import-safety helpers. Every byte range, count and text taken from an
 * opened file passes through one of these. They throw plain errors with
 * fixed texts; callers wrap them into their own error records.
 */

/** Something a reader had to guess or skip: a kind and an English sentence. */
export interface ImportWarning {
  readonly kind: string;
  readonly detail: string;
}

/** A part of an opened file that was not understood. */
export interface SkippedSection {
  /** At most 255 characters. */
  readonly type: string;
  /** Byte offset in the file (for a chart text, the UTF-8 offset in the text). */
  readonly offset: number;
  readonly size: number;
}

const MAX_SAFE = Number.MAX_SAFE_INTEGER;

const isCount = (v: unknown, max: number): v is number =>
  typeof v === "number" && Number.isInteger(v) && v >= 0 && v <= max && v <= MAX_SAFE;

export function ensureRange(bytes: Uint8Array, offset: number, length: number, label = "section"): void {
  if (
    !isCount(offset, MAX_SAFE) ||
    !isCount(length, MAX_SAFE) ||
    offset > bytes.length ||
    length > bytes.length - offset
  ) {
    throw new Error(`The file is incomplete: ${label} at offset ${offset} needs ${length} bytes.`);
  }
}

export function ensureImportSize(bytes: unknown, max: number): asserts bytes is Uint8Array {
  if (!(bytes instanceof Uint8Array) || bytes.length > max) {
    throw new Error("The file exceeds the safe import size limit.");
  }
}

export function checkCount(value: unknown, max: number, label = "record count"): number {
  if (!isCount(value, max)) throw new Error(`The file has an unsafe ${label}: ${String(value)}.`);
  return value;
}

export function skippedSection(type: string, offset: number, size: number): SkippedSection {
  return {
    type: type.slice(0, 255),
    offset: checkCount(offset, MAX_SAFE, "section offset"),
    size: checkCount(size, MAX_SAFE, "section size"),
  };
}

export function describeSkipped(section: SkippedSection): string {
  return `skipped: ${section.type} at offset ${section.offset}, ${section.size} bytes`;
}

/** Longest text looked at before cleaning. */
const NOTES_SCAN_LIMIT = 4_194_304;
export const NOTES_LIMIT = 262_144;

const ENTITIES: Readonly<Record<string, string>> = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'", nbsp: " " };

function decodeNumericEntity(digits: string, hex: boolean): string {
  const code = Number.parseInt(digits, hex ? 16 : 10);
  if (!(code >= 1 && code <= 0x10ffff) || (code >= 0xd800 && code <= 0xdfff)) return "";
  return String.fromCodePoint(code);
}

function htmlToText(text: string): string {
  return text
    .replace(/<!--[\s\S]*?(?:-->|$)/g, "")
    .replace(/<script\b[\s\S]*?(?:<\/script\s*>|$)/gi, "")
    .replace(/<style\b[\s\S]*?(?:<\/style\s*>|$)/gi, "")
    .replace(/<\s*(?:br\b[^>]*|\/\s*(?:p|div|li)\s*)>/gi, "\n")
    .replace(/<[^>]*>/g, "")
    .replace(
      /&(?:#(\d+)|#x([0-9a-f]+)|(amp|lt|gt|quot|apos|nbsp));/gi,
      (_m, dec?: string, hex?: string, name?: string) =>
        name !== undefined
          ? ENTITIES[name.toLowerCase()]
          : dec !== undefined
            ? decodeNumericEntity(dec, false)
            : decodeNumericEntity(hex!, true),
    );
}

/** Notes as plain text without control characters (tab, line feed and carriage return stay), at most `max` characters. */
export function sanitizeNotes(text: string, kind: "plain" | "html" = "plain", max = NOTES_LIMIT): string {
  let out = text.slice(0, NOTES_SCAN_LIMIT);
  if (kind === "html") out = htmlToText(out);
  out = out.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/g, "");
  return out.slice(0, max);
}
