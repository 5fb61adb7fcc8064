import type { YarnLine, YarnShade } from "./types";

/**
 * The one spelling under which shade codes are compared. People and files
 * write "#13", 13 or "0311" for codes the table holds as "13" and "311": a
 * finite number becomes its decimal text, other non-texts an empty text; the
 * text is trimmed, leading "#" signs (and blanks after them) go, and a code
 * of exactly four digits loses a leading 0. Longer codes keep their zeros.
 */
export function normalizeShadeCode(code: unknown): string {
  let text: string;
  if (typeof code === "number") text = Number.isFinite(code) ? String(code) : "";
  else if (typeof code === "string") text = code;
  else return "";
  text = text.trim().replace(/^(?:#\s*)+/, "");
  return /^0\d{3}$/.test(text) ? text.slice(1) : text;
}

/** The shade of the line whose code is exactly the normalised code; nothing without a line or a code. */
export function findShade(line: YarnLine | undefined, code: unknown): YarnShade | undefined {
  if (!line) return undefined;
  const wanted = normalizeShadeCode(code);
  if (wanted === "") return undefined;
  return line.shades.find((shade) => shade.code === wanted);
}

/** Search-box matching: part of the name, or the whole code written any accepted way. */
export function shadeMatchesQuery(shade: YarnShade, query: string): boolean {
  const wanted = query.trim().toLowerCase();
  if (wanted === "") return false;
  return (
    shade.name.toLowerCase().includes(wanted) || shade.code.toLowerCase() === normalizeShadeCode(wanted).toLowerCase()
  );
}
