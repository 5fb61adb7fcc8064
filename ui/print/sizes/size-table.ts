// The tables of a document of several sizes: the one-page sizing sheet, set
// as large as fits, the size tables that run over pages and column groups,
// and notes added under a table or on notes pages after it.
import type { RgbaPicture } from "../../base/services/types";
import type { Pattern } from "../../document";
import { buildPrintDocument, documentLanguage, type PrintDocumentRequest } from "../builder/build-document";
import type { FontKey } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import type { NotesPage, PrintDocument, PrintPage } from "../pages/document";
import { SIZE_TABLE_TEXT, type SizeTablePage } from "../pages/size-table/draw";
import { chunkLines, linesPerPage } from "../pages/text-pages";
import { combineMaterials } from "../garment/materials";
import { noSections } from "../settings/print-settings";
import { wrapText } from "../text/print-text";
import { pieceNameOf, sizeListText } from "./blocks";

/** Room under the page heading before the table's own lines. */
const TABLE_TOP = 48;
/** The picture band of a sizing sheet with the space under it. */
const DIAGRAM_ROOM = 72;
const DIAGRAM_HEIGHT = 64;
const MAX_SIZES_ACROSS = 8;
const PLAIN_NUMBER = /^[0-9.,−–+-]+$/;

type Lines = readonly string[];
type Row = readonly Lines[];

/** The first column takes 30 % of the width, the size columns share the rest. */
function columnWidths(width: number, sizes: number): number[] {
  return [width * 0.3, ...Array.from({ length: sizes }, () => (width * 0.7) / sizes)];
}

function wrapRow(
  fonts: PrintFontSet,
  cells: readonly string[],
  widths: readonly number[],
  size: number,
  inset: number,
  headerFont: boolean,
): Lines[] {
  return cells.map((text, col) => {
    const font: FontKey = headerFont || col === 0 ? "sansBold" : "sans";
    return wrapText(fonts, font, size, text, (widths[col] ?? 0) - inset);
  });
}

const lineCount = (row: Row): number => Math.max(1, ...row.map((cell) => cell.length));

/**
 * The sizing sheet on one page: every measurement and yarn row under the
 * sizes, at the largest font size from 9 pt down to 4 pt (in quarter points)
 * at which every plain number stays on one line and the whole fits.
 */
export function sizingSheetPage(
  document: PrintDocument,
  title: string,
  sizeLabels: readonly string[],
  rows: readonly (readonly string[])[],
  lede: readonly string[],
  diagram?: RgbaPicture,
): SizeTablePage {
  const { content, fonts } = document;
  const widths = columnWidths(content.w, sizeLabels.length);
  const ledeTexts = lede.filter((text) => text !== "");
  for (let step = 0; step <= 20; step++) {
    const size = 9 - step * 0.25;
    const leading = 1.3 * size;
    const padding = size >= 8 ? 4 : 2;
    const height = (row: Row) => lineCount(row) * leading + 2 * padding;
    const columns = wrapRow(fonts, ["", ...sizeLabels], widths, size, 2 * padding, true);
    const wrapped = rows.map((row) => wrapRow(fonts, row, widths, size, 2 * padding, false));
    const numberBroken = wrapped.some((row, r) =>
      row.some((cell, col) => col > 0 && cell.length > 1 && PLAIN_NUMBER.test(rows[r][col])),
    );
    if (numberBroken) continue;
    const ledeLines = ledeTexts.flatMap((text) => wrapText(fonts, "sans", size, text, content.w));
    const headerHeight = height(columns);
    const heights = wrapped.map(height);
    const used =
      (diagram ? DIAGRAM_ROOM : 0) +
      TABLE_TOP +
      ledeLines.length * leading +
      headerHeight +
      heights.reduce((a, b) => a + b, 0);
    if (used > content.h) continue;
    return {
      kind: "sizeTable",
      title,
      columns,
      rows: wrapped,
      widths,
      headerHeight,
      heights,
      lede: ledeLines,
      fontSize: size,
      leading,
      padding,
      ...(diagram ? { diagram, diagramHeight: DIAGRAM_HEIGHT } : {}),
    };
  }
  throw new RangeError("Sizing measurements and yarn exceed one printable sheet");
}

/** The sizes cut into as few column groups of at most eight as hold them, spread evenly. */
export function sizeColumnGroups(count: number): number[][] {
  const across = Math.ceil(count / MAX_SIZES_ACROSS);
  const per = Math.ceil(count / Math.max(1, across));
  const groups: number[][] = [];
  for (let start = 0; start < count; start += per)
    groups.push(Array.from({ length: Math.min(per, count - start) }, (_, i) => start + i));
  return groups;
}

/**
 * A table of sizes over as many pages as it needs: column groups of at most
 * eight sizes, each repeating the first column, and rows taken in order until
 * a page is full; a row taller than a page is cut into slices that fit.
 */
export function sizeTablePages(
  document: PrintDocument,
  title: string,
  header: readonly string[],
  rows: readonly (readonly string[])[],
  lede: readonly string[],
): SizeTablePage[] {
  if (header.length < 2) return [];
  const { content, fonts } = document;
  const { size, leading, padding } = SIZE_TABLE_TEXT;
  const inset = 2 * padding;
  const ledeLines = lede.flatMap((text) => wrapText(fonts, "sans", size, text, content.w));
  const pages: SizeTablePage[] = [];
  for (const group of sizeColumnGroups(header.length - 1)) {
    const pick = (cells: readonly string[]) => [cells[0] ?? "", ...group.map((i) => cells[i + 1] ?? "")];
    const widths = columnWidths(content.w, group.length);
    const columns = wrapRow(fonts, pick(header), widths, size, inset, true);
    const headerHeight = Math.max(...columns.map((cell) => cell.length)) * leading + inset;
    const room = content.h - TABLE_TOP - ledeLines.length * leading - headerHeight;
    const perPage = Math.floor((room - inset) / leading);
    if (perPage < 1) throw new RangeError("size table introduction leaves no printable row");
    const slices = rows.flatMap((row) => {
      const cells = wrapRow(fonts, pick(row), widths, size, inset, false);
      const lines = Math.max(...cells.map((cell) => cell.length));
      if (lines * leading + inset <= room) return [cells];
      return Array.from({ length: Math.ceil(lines / perPage) }, (_, s) =>
        cells.map((cell) => cell.slice(s * perPage, (s + 1) * perPage)),
      );
    });
    const groupStart = pages.length;
    let body: Row[] = [];
    let heights: number[] = [];
    let used = 0;
    const close = () => {
      pages.push({ kind: "sizeTable", title, columns, rows: body, widths, heights, headerHeight, lede: ledeLines });
      body = [];
      heights = [];
      used = 0;
    };
    for (const cells of slices) {
      const height = Math.max(...cells.map((cell) => cell.length)) * leading + inset;
      if (body.length > 0 && used + height > room) close();
      body.push(cells);
      heights.push(height);
      used += height;
    }
    if (body.length > 0 || pages.length === groupStart) close();
  }
  return pages;
}

/** The charts of one size, under its label. */
export interface SizeSet {
  readonly label: string;
  readonly patterns: readonly Pattern[];
}

/**
 * `sizeTablePages`, and for a making-essentials input the pieces' waste
 * allowances after the table: each piece and percentage once, with the
 * sizes that have it.
 */
export function sizeTablePagesWithAllowances(
  document: PrintDocument,
  title: string,
  header: readonly string[],
  rows: readonly (readonly string[])[],
  lede: readonly string[],
  input: PrintDocumentRequest,
  sizeSets: readonly SizeSet[],
): PrintPage[] {
  const pages: PrintPage[] = sizeTablePages(document, title, header, rows, lede);
  if (input.includeMakingEssentials !== true) return pages;
  const gathered = new Map<string, { piece: string; percent: number; labels: string[] }>();
  for (const set of sizeSets) {
    if (set.patterns.length === 0 || !set.patterns.every((chart) => (chart.gauge?.yardsPerCell ?? 0) > 0)) continue;
    const combined = combineMaterials(set.patterns, {
      title,
      names: set.patterns.map(pieceNameOf),
      essentials: true,
    });
    for (const { piece, wastePercent } of combined.materialTotals.wasteAllowances ?? []) {
      const id = JSON.stringify([piece, wastePercent]);
      const entry = gathered.get(id) ?? { piece, percent: wastePercent, labels: [] };
      if (!entry.labels.includes(set.label)) entry.labels.push(set.label);
      gathered.set(id, entry);
    }
  }
  if (gathered.size === 0) return pages;
  const { wording } = documentLanguage(input);
  const text = [...gathered.values()]
    .map((a) => `${a.piece} · ${sizeListText(a.labels)}\n${wording.estimateNote(a.percent)}`)
    .join("\n\n");
  const notes = buildPrintDocument({
    ...input,
    includeMakingEssentials: false,
    settings: { ...input.settings, sections: { ...noSections, notes: true } },
    info: { ...input.info, notes: text },
  });
  appendNotes({ content: document.content, pages }, notes);
  return pages;
}

const isNotes = (page: PrintPage): page is NotesPage => page.kind === "notes";

/** A document whose pages a caller extends. */
export interface ExtendedDocument {
  readonly content: PrintDocument["content"];
  readonly pages: PrintPage[];
}

/**
 * Adds the note lines of a notes document to a document: under its size
 * table when they fit there, else as notes pages packed paragraph by
 * paragraph, else its pages as they are.
 */
export function appendNotes(document: ExtendedDocument, notes: Pick<PrintDocument, "pages">): void {
  const allNotes = notes.pages.length > 0 && notes.pages.every(isNotes);
  const lines = notes.pages.filter(isNotes).flatMap((page) => page.lines);
  const tableAt = document.pages.findLastIndex((page) => page.kind === "sizeTable");
  if (allNotes && tableAt >= 0) {
    const table = document.pages[tableAt] as SizeTablePage;
    const height =
      table.heights.reduce((a, b) => a + b, 0) +
      table.headerHeight +
      TABLE_TOP +
      (table.lede.length + lines.length + 1) * SIZE_TABLE_TEXT.leading;
    if (height <= document.content.h) {
      document.pages[tableAt] = { ...table, lede: [...table.lede, "", ...lines] };
      return;
    }
  }
  if (!allNotes) {
    document.pages.push(...notes.pages);
    return;
  }
  const first = notes.pages[0] as NotesPage;
  packParagraphs(lines, linesPerPage(document.content.h)).forEach((pageLines, i) =>
    document.pages.push({ ...first, lines: pageLines, continued: i > 0 }),
  );
}

/** Paragraphs (split at blank lines) packed onto pages, one blank line between; a long one cut into slices. */
function packParagraphs(lines: readonly string[], perPage: number): string[][] {
  const paragraphs: string[][] = [[]];
  for (const line of lines) {
    if (line.trim() === "") paragraphs.push([]);
    else paragraphs[paragraphs.length - 1].push(line);
  }
  const pages: string[][] = [];
  let open: string[] = [];
  for (const paragraph of paragraphs.filter((p) => p.length > 0)) {
    if (open.length > 0 && open.length + 1 + paragraph.length > perPage) {
      pages.push(open);
      open = [];
    }
    if (open.length > 0) open.push("");
    if (open.length + paragraph.length <= perPage) {
      open.push(...paragraph);
      continue;
    }
    const slices = chunkLines(paragraph, perPage);
    pages.push(...slices.slice(0, -1));
    open = slices[slices.length - 1];
  }
  if (open.length > 0) pages.push(open);
  return pages;
}
