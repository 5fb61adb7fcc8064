// Plain text pages: the notes page, and the layout and paging it shares with the terms pages.
import { INK_COLORS } from "../core/ink";
import type { PrintTarget } from "../core/target";
import type { PrintDocument } from "./document";
import { drawPageHeading } from "./page-frame";
import type { PrintFontSet } from "../fonts/print-fonts";
import { drawTextRun, wrapText } from "../text/print-text";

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

/** Draws a notes page: its title, else the notes heading, and its lines. */
export function drawNotesPage(
  target: PrintTarget,
  doc: PrintDocument,
  lines: readonly string[],
  continued: boolean,
  title?: string,
): void {
  drawPageHeading(target, doc, title ?? (continued ? doc.wording.notesContinued : doc.wording.notesTitle));
  const top = doc.content.y + TEXT_PAGE_LAYOUT.headingHeight;
  lines.forEach((line, i) =>
    drawTextRun(
      target,
      doc.fonts,
      line,
      doc.content.x,
      top + TEXT_PAGE_LAYOUT.leading * i,
      "sans",
      TEXT_PAGE_LAYOUT.size,
      INK_COLORS.ink,
    ),
  );
}
