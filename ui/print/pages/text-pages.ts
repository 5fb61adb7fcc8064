import type { PrintFontSet } from "../fonts/print-fonts";
import { wrapText } from "../text/print-text";

/** Text pages: 9.5 pt "sans" on a 13.5 pt leading under a 34 pt heading. */
export const TEXT_PAGE_LAYOUT = { headingHeight: 34, size: 9.5, leading: 13.5 } as const;

/** How many text lines one page holds; at least one, so paging always ends. */
export function linesPerPage(contentHeight: number): number {
  return Math.max(1, Math.floor((contentHeight - TEXT_PAGE_LAYOUT.headingHeight) / TEXT_PAGE_LAYOUT.leading));
}

/** Wraps each text to the width (a blank line stays a blank line) and joins their lines. */
export function wrapTexts(texts: readonly string[], fonts: PrintFontSet, width: number): string[] {
  return texts.flatMap((text) => wrapText(fonts, "sans", TEXT_PAGE_LAYOUT.size, text, width));
}

/** Cuts lines into pages of `perPage` lines; no lines give no pages. */
export function chunkLines<T>(lines: readonly T[], perPage: number): T[][] {
  const pages: T[][] = [];
  for (let i = 0; i < lines.length; i += perPage) pages.push(lines.slice(i, i + perPage));
  return pages;
}
