// The file names of buyer copies: made only of safe parts, within the
// lengths every file system takes, and never the name of a file already
// there.
import { cutFileName, safeFileNamePart } from "../../base/file-names";
import type { Buyer } from "./lists";

const MAX_POINTS = 140;
const MAX_BYTES = 210;

function fitName(text: string): string {
  return cutFileName([...text].slice(0, MAX_POINTS).join(""), MAX_BYTES);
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
