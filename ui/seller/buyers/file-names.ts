// The file names of buyer copies: made only of safe parts, within the
// lengths every file system takes, and never the name of a file already
// there.
import type { Buyer } from "./lists";

const UNSAFE = /[\\/:*?"<>|\u0000-\u001f\u007f-\u009f]/g;
const RESERVED = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])$/i;

/** A name part no file system refuses: separators, wildcards and control characters become spaces; device names get "_". */
export function safeFileNamePart(text: string): string {
  const safe = text
    .replace(UNSAFE, " ")
    .replace(/\s+/g, " ")
    .trim()
    .replace(/^[. ]+|[. ]+$/g, "");
  return RESERVED.test(safe) ? `${safe}_` : safe;
}

const MAX_POINTS = 140;
const MAX_BYTES = 210;
const encoder = new TextEncoder();

function fitName(text: string): string {
  const points = [...text].slice(0, MAX_POINTS);
  let bytes = 0;
  let end = 0;
  for (; end < points.length; end++) {
    bytes += encoder.encode(points[end]).length;
    if (bytes > MAX_BYTES) break;
  }
  return points
    .slice(0, end)
    .join("")
    .replace(/[. ]+$/, "");
}

/** The name of a copy before numbering: "title – name – order" of the safe parts, at most 140 points and 210 bytes. */
export function buyerCopyBaseName(title: string, buyer: Buyer, fallbackTitle: string): string {
  const parts = [
    safeFileNamePart(title) || safeFileNamePart(fallbackTitle),
    safeFileNamePart(buyer.name),
    safeFileNamePart(buyer.order),
  ];
  return fitName(parts.filter((part) => part !== "").join(" \u2013 "));
}

/** The numbered form of a base name: "base (n).pdf", or "base.pdf" for n below 2. */
export const numberedPdfName = (base: string, n: number): string => (n < 2 ? `${base}.pdf` : `${base} (${n}).pdf`);

/**
 * A copy's file name: the base name with ".pdf", numbered " (2)", " (3)" …
 * while its lower-cased form is taken. The chosen name joins `taken`.
 */
export function buyerCopyFileName(title: string, buyer: Buyer, taken: Set<string>, fallbackTitle: string): string {
  const base = buyerCopyBaseName(title, buyer, fallbackTitle);
  let n = 1;
  while (taken.has(numberedPdfName(base, n).toLowerCase())) n = n < 2 ? 2 : n + 1;
  const name = numberedPdfName(base, n);
  taken.add(name.toLowerCase());
  return name;
}
