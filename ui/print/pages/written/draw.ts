import type { PrintDocument } from "../document";
import { drawNoStitchCell } from "../hatch";
import { INK_COLORS } from "../../core/ink";
import { drawPageHeading } from "../page-frame";
import type { PrintTarget } from "../../core/target";
import { drawTextRun, fitText, measureText, wrapText, type WrappedLine } from "../../text/print-text";
import { INSTRUCTION_LAYOUT as L, NO_STITCH_MARKER, PIECE_LAYOUT as P } from "./blocks";
import { blockHeight, keyStripSize } from "./pages";
import type { InstructionBlock } from "./types";
import type { InstructionsPage } from "./pages";
import { piecePicture } from "./piece-picture";

/** A marker with or without its blank: wrapping drops the blank when the line breaks right after the marker. */
const MARKER_AT = /\uE000\uE000 ?/;

/** One instruction line; each no-stitch marker becomes a chip the marker's width wide. */
export function drawInstructionLine(
  target: PrintTarget,
  doc: PrintDocument,
  line: WrappedLine,
  x: number,
  baseline: number,
): void {
  const { fonts } = doc;
  const ink = INK_COLORS.ink;
  if (!MARKER_AT.test(line.text)) {
    drawTextRun(target, fonts, line.text, x, baseline, line.bold ? "sansBold" : "sans", L.size, ink);
    return;
  }
  const w = measureText(fonts, "sans", L.size, NO_STITCH_MARKER);
  const c = Math.min(6.75, w - 2);
  line.text.split(MARKER_AT).forEach((piece, i) => {
    if (i > 0) {
      drawNoStitchCell(target, doc, x + 0.5, baseline - c + 0.4, c, c);
      x += w;
    }
    x += drawTextRun(target, fonts, piece, x, baseline, "sans", L.size, ink);
  });
}

/** The colour chips of every instruction page: swatch, letter and name, and the no-stitch chip. */
function drawChips(target: PrintTarget, doc: PrintDocument, y: number): number {
  const { content, fonts, legend } = doc;
  if (!legend) return y;
  const strip = keyStripSize(legend, content.w);
  if (strip.height === 0) return y;
  const colW = content.w / strip.perRow;
  const place = (k: number) => ({
    x: content.x + (k % strip.perRow) * colW,
    y: y + L.keyRow * Math.floor(k / strip.perRow),
  });
  legend.rows.forEach((row, k) => {
    const at = place(k);
    target.fillRect(at.x, at.y, 8, 8, row.rgb);
    target.strokeRect(at.x, at.y, 8, 8, INK_COLORS.rule, 0.4);
    const label = [row.letter, row.name].filter((t) => t !== "").join(" ");
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, label, colW - 16),
      at.x + 12,
      at.y + 6.5,
      "sans",
      7,
      INK_COLORS.ink,
    );
  });
  if (legend.noStitchCells > 0) {
    const at = place(legend.rows.length);
    drawNoStitchCell(target, doc, at.x, at.y, 8, 8);
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, doc.wording.noStitchChip, colW - 16),
      at.x + 12,
      at.y + 6.5,
      "sans",
      7,
      INK_COLORS.ink,
    );
  }
  return y + strip.height;
}

/** A piece heading block from its top: the piece's diagram in its box, then the heading and the lead beside it. */
function drawPieceBlock(target: PrintTarget, doc: PrintDocument, block: InstructionBlock, top: number): void {
  const { content, fonts } = doc;
  const t = top + P.before;
  const picture = block.piece === undefined ? null : piecePicture(doc, block.piece);
  if (picture) {
    const { cols, rows, cellAspect } = doc.pattern.grid;
    const aspect = (cols * cellAspect) / rows;
    const w = Math.min(P.diagramWidth, P.diagramHeight * aspect);
    const h = w / aspect;
    target.cellsImage(content.x, t, w, h, picture.width, picture.height, picture.rgb);
    const sx = w / picture.pc;
    const sy = h / picture.pr;
    for (const [x1, y1, x2, y2] of picture.outline)
      target.line(content.x + x1 * sx, t + y1 * sy, content.x + x2 * sx, t + y2 * sy, INK_COLORS.ink, 0.9);
    target.strokeRect(content.x, t, w, h, INK_COLORS.rule, 0.4);
  }
  const x = content.x + P.diagramWidth + P.gap;
  const width = content.w - P.diagramWidth - P.gap;
  drawTextRun(
    target,
    fonts,
    fitText(fonts, "sansBold", P.headingSize, block.pieceHeading ?? "", width),
    x,
    t + P.headingSize,
    "sansBold",
    P.headingSize,
    INK_COLORS.ink,
  );
  block.lines.forEach((line, k) =>
    drawInstructionLine(target, doc, line, x + line.indent, t + P.headingGap + L.size + L.leading * k),
  );
}

/**
 * Draws an instruction page: heading and tag, lede, colour chips, the
 * continuation heading, the refusal note or the blocks with their section
 * headings, and the footer of verified rows and references.
 */
export function drawInstructionsPage(target: PrintTarget, doc: PrintDocument, page: InstructionsPage): void {
  const { content, fonts, wording } = doc;
  const ink = INK_COLORS.ink;
  drawPageHeading(target, doc, page.continued ? wording.instructionsContinued : wording.instructionsTitle, page.tag);
  let y = content.y + L.headingHeight;
  page.lede.forEach((line, i) =>
    drawTextRun(
      target,
      fonts,
      line,
      content.x,
      y + L.ledeLeading * i + L.ledeSize,
      "sans",
      L.ledeSize,
      INK_COLORS.secondary,
    ),
  );
  if (page.lede.length > 0) y += L.ledeLeading * page.lede.length + L.ledeGap;
  y = drawChips(target, doc, y);
  const heading = (text: string) => {
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sansBold", L.sectionSize, text, content.w),
      content.x,
      y + L.sectionSize,
      "sansBold",
      L.sectionSize,
      ink,
    );
    y += L.sectionHeight;
  };
  if (page.heading !== "") heading(page.heading);
  page.note.forEach((line, i) =>
    drawTextRun(target, fonts, line, content.x, y + L.size + L.leading * i, "sans", L.size, ink),
  );
  let section = page.opensSectionIndex;
  for (const block of page.blocks) {
    if (block.section !== "" && block.sectionIndex !== section) {
      section = block.sectionIndex;
      const record = (doc.instructionSections ?? []).find(
        (s) => s.label === block.section && block.row !== null && block.row >= s.first && block.row <= s.last,
      );
      heading(record ? wording.sectionHeading(record.label, record.first, record.last) : block.section);
    }
    if (block.pieceHeading !== undefined) drawPieceBlock(target, doc, block, y);
    else
      block.lines.forEach((line, k) =>
        drawInstructionLine(target, doc, line, content.x + line.indent, y + L.size + L.leading * k),
      );
    y += blockHeight(block);
  }
  const footParts = [
    page.pageRows > 0 ? wording.verifiedOnPage(page.verifiedRows, page.pageRows) : "",
    ...page.refs,
  ].filter((t) => t !== "");
  if (footParts.length === 0) return;
  const lines = wrapText(fonts, "sans", L.footSize, `✓ ${footParts.join(" ")}`, content.w - 12).slice(0, L.footLines);
  const bottom = content.y + content.h;
  lines.forEach((line, k) =>
    drawTextRun(
      target,
      fonts,
      line,
      content.x,
      bottom - 30 + L.footLeading * k + L.footSize,
      "sans",
      L.footSize,
      INK_COLORS.secondary,
    ),
  );
}
