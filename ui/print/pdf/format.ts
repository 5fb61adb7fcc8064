/**
 * Text forms shared by the PDF objects and the content streams. Every number
 * in a file goes through `pdfNumber`, so equal inputs give equal bytes.
 */

/** At most 3 decimals, no trailing zeros, no exponent; not finite and -0 give "0". */
export function pdfNumber(value: number): string {
  if (Number.isInteger(value)) return Math.abs(value) < 1e21 ? String(value) : bigText(value);
  if (!Number.isFinite(value)) return "0";
  const rounded = Math.round(value * 1000) / 1000;
  if (rounded === 0) return "0";
  return Math.abs(rounded) < 1e21 ? String(rounded) : bigText(rounded);
}

function bigText(value: number): string {
  return value.toLocaleString("en-US", { useGrouping: false, maximumFractionDigits: 3 });
}

/** A dictionary: "<< ", the entries separated by blanks, " >>". */
export function pdfDict(entries: readonly string[]): string {
  return `<< ${entries.join(" ")} >>`;
}

export function pdfRef(objectNumber: number): string {
  return `${objectNumber} 0 R`;
}

/** A text string as UTF-16BE hexadecimal, "<FEFF...>". */
export function pdfHexText(text: string): string {
  let out = "<FEFF";
  for (let i = 0; i < text.length; i++) out += hex4Upper(text.charCodeAt(i));
  return `${out}>`;
}

export function hex4Upper(unit: number): string {
  return unit.toString(16).toUpperCase().padStart(4, "0");
}

/** A date in UTC: "(D:YYYYMMDDHHmmSSZ)". */
export function pdfDate(date: Date): string {
  const two = (n: number) => String(n).padStart(2, "0");
  return (
    `(D:${String(date.getUTCFullYear()).padStart(4, "0")}${two(date.getUTCMonth() + 1)}${two(date.getUTCDate())}` +
    `${two(date.getUTCHours())}${two(date.getUTCMinutes())}${two(date.getUTCSeconds())}Z)`
  );
}

export const FNV_START = 0x811c9dc5;

/** FNV-1a (32 bit) over bytes, continuing from `h`. */
export function fnv1aBytes(bytes: Uint8Array, h: number = FNV_START): number {
  for (let i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
  return h;
}

/** FNV-1a (32 bit) over the text's UTF-16 code units, continuing from `h`. */
export function fnv1aText(text: string, h: number = FNV_START): number {
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
  return h;
}
