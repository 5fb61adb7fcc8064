import type { PrintDocument } from "../pages/document";
import { drawNoStitchCell } from "../pages/hatch";
import { drawPageFrame, drawPageHeading } from "../pages/page-frame";
import type { PrintTarget } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { contrastInk, drawTextRun, wrapParagraphs, BOLD_MARK } from "../text/print-text";
import { printDocumentWith } from "./print-document";

/** Five yarn colours, light and dark, for test charts. */
export const TEST_COLORS = [
  { r: 196, g: 72, b: 48 },
  { r: 232, g: 180, b: 64 },
  { r: 64, g: 120, b: 96 },
  { r: 40, g: 64, b: 128 },
  { r: 240, g: 236, b: 226 },
];
const CELL = 14;
const COLS = 12;
const ROWS = 8;

/** A one-page document with furniture on every side: brand band, notice, buyer line. */
export function testPageDocument(fonts: PrintFontSet): PrintDocument {
  const logo = new Uint8Array(8 * 4 * 4);
  for (let i = 0; i < 32; i++) logo.set([i % 8 < 4 ? 40 : 200, 64, 128, 255], i * 4);
  const plain = printDocumentWith(fonts, {}, 1);
  // the buyer line at the top takes its band above the contents
  const content = { ...plain.content, y: plain.content.y + 11, h: plain.content.h - 11 };
  return printDocumentWith(
    fonts,
    {
      content,
      brand: { businessName: "Loop & Co", logo: { width: 8, height: 4, data: logo }, scope: "every" },
      brandHeight: 26,
      noticeLines: ["For personal use. Please do not share this file."],
      noticeHeight: 11,
      buyerMark: { token: "K7Q2", line: "Licensed to Ann Reader · Order 1042", placement: "top" },
      buyerMarkHeight: 11,
    },
    1,
  );
}

/**
 * One page that uses every operation of the drawing target: the page frame,
 * a heading, wrapped text with a bold paragraph and a fallback glyph, a
 * colour chart as one cells picture with grid lines and symbols, no-stitch
 * cells, a dashed line, a translucent polygon and a picture.
 */
export function paintTestPage(target: PrintTarget, document: PrintDocument): void {
  const { fonts, content } = document;
  target.fillRect(0, 0, document.width, document.height, { r: 255, g: 255, b: 255 });
  drawPageFrame(target, document, 0);
  drawPageHeading(target, document, "Chart 1 of 1 · Color + symbols", "SHEET 1");

  const ink = { r: 28, g: 25, b: 22 };
  const text = `${BOLD_MARK}Before you start\nWork each row from the chart, reading every square as one stitch ✓ and changing colours where the squares change.`;
  let y = content.y + 40;
  for (const line of wrapParagraphs(fonts, "sans", 10, text, 260, 12)) {
    drawTextRun(target, fonts, line.text, content.x + line.indent, y, line.bold ? "sansBold" : "sans", 10, ink);
    y += 13;
  }

  const x0 = content.x;
  const y0 = y + 10;
  const cells = new Uint8Array(COLS * ROWS * 3);
  const key = (c: number, r: number) => (c * 3 + r * 5 + ((c * r) % 3)) % TEST_COLORS.length;
  for (let r = 0; r < ROWS; r++) {
    for (let c = 0; c < COLS; c++) {
      const { r: red, g, b } = TEST_COLORS[key(c, r)];
      cells.set([red, g, b], (r * COLS + c) * 3);
    }
  }
  target.cellsImage(x0, y0, COLS * CELL, ROWS * CELL, COLS, ROWS, cells);
  for (let r = 0; r < ROWS; r++) {
    for (let c = 0; c < COLS; c++) {
      if (r === 6 && c > 8) drawNoStitchCell(target, document, x0 + c * CELL, y0 + r * CELL, CELL, CELL);
      else
        target.symbol(
          key(c, r) * 7,
          x0 + c * CELL + 1.5,
          y0 + r * CELL + 1.5,
          CELL - 3,
          contrastInk(TEST_COLORS[key(c, r)]),
        );
    }
  }
  for (let c = 0; c <= COLS; c++)
    target.line(
      x0 + c * CELL,
      y0,
      x0 + c * CELL,
      y0 + ROWS * CELL,
      { r: 160, g: 160, b: 160 },
      c % 5 === 0 ? 0.8 : 0.25,
    );
  for (let r = 0; r <= ROWS; r++)
    target.line(
      x0,
      y0 + r * CELL,
      x0 + COLS * CELL,
      y0 + r * CELL,
      { r: 160, g: 160, b: 160 },
      r % 5 === 0 ? 0.8 : 0.25,
    );
  target.strokeRect(x0, y0, COLS * CELL, ROWS * CELL, { r: 34, g: 34, b: 34 }, 1.1);

  const right = x0 + COLS * CELL + 40;
  target.line(right, y0, right + 150, y0, { r: 196, g: 72, b: 48 }, 1.5, [6, 3]);
  target.polygon([right, y0 + 20, right + 120, y0 + 20, right + 60, y0 + 100], { r: 40, g: 64, b: 128 }, 0.5);
  const picture = new Uint8Array(4 * 4 * 4);
  for (let i = 0; i < 16; i++) picture.set([(i % 4) * 80, Math.floor(i / 4) * 80, 160, 255], i * 4);
  target.image(right + 40, y0 + 40, 80, 60, 4, 4, picture);
  drawTextRun(target, fonts, "Ω 1 ¾ · 1.234,5", right, y0 + 120, "mono", 12, ink);
}
