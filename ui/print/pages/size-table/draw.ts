// A size-table page: the sizes side by side, a column per size under a
// header row, with the lede above and, on a sizing sheet, the garment's
// picture. Its layout is made by the size documents; this only draws it.
import type { RgbaPicture } from "../../../base/services/types";
import { INK_COLORS } from "../../core/ink";
import type { PrintTarget } from "../../core/target";
import { WHITE, drawTextRun } from "../../text/print-text";
import type { PrintDocument } from "../document";
import { drawPageHeading } from "../page-frame";

/** A page of kind "sizeTable": every cell a list of wrapped lines, geometry in points. */
export interface SizeTablePage {
  readonly kind: "sizeTable";
  readonly title: string;
  readonly columns: readonly (readonly string[])[];
  readonly rows: readonly (readonly (readonly string[])[])[];
  readonly widths: readonly number[];
  readonly heights: readonly number[];
  readonly headerHeight: number;
  readonly lede: readonly string[];
  /** 9, 13 and 6 when absent. */
  readonly fontSize?: number;
  readonly leading?: number;
  readonly padding?: number;
  readonly diagram?: RgbaPicture;
  /** 64 when a diagram is given. */
  readonly diagramHeight?: number;
  readonly [field: string]: unknown;
}

/** The table's lines: 9 pt on 13 pt with 6 pt of padding unless the page sets its own. */
export const SIZE_TABLE_TEXT = { size: 9, leading: 13, padding: 6 } as const;

const CELL_LINE = { r: 200, g: 196, b: 190 };

const asBytes = (data: Uint8Array | Uint8ClampedArray): Uint8Array =>
  data instanceof Uint8Array ? data : new Uint8Array(data.buffer, data.byteOffset, data.byteLength);

/** Draws the heading, the diagram in its band, the lede and the table, every cell outlined. */
export function drawSizeTablePage(target: PrintTarget, doc: PrintDocument, page: SizeTablePage): void {
  const { content, fonts } = doc;
  const size = page.fontSize ?? SIZE_TABLE_TEXT.size;
  const leading = page.leading ?? SIZE_TABLE_TEXT.leading;
  const padding = page.padding ?? SIZE_TABLE_TEXT.padding;
  drawPageHeading(target, doc, page.title);
  let y = content.y + 34;
  const picture = page.diagram;
  if (picture && picture.width > 0 && picture.height > 0) {
    const band = page.diagramHeight ?? 64;
    const scale = Math.min(content.w / picture.width, band / picture.height);
    const w = picture.width * scale;
    const h = picture.height * scale;
    const x = content.x + (content.w - w) / 2;
    target.image(x, y + (band - h) / 2, w, h, picture.width, picture.height, asBytes(picture.data));
    y += band + 8;
  }
  for (const line of page.lede) {
    drawTextRun(target, fonts, line, content.x, y + size, "sans", size, INK_COLORS.secondary);
    y += leading;
  }
  y += 8;
  const drawRow = (cells: readonly (readonly string[])[], height: number, header: boolean) => {
    let x = content.x;
    cells.forEach((lines, col) => {
      const width = page.widths[col] ?? 0;
      if (header) target.fillRect(x, y, width, height, WHITE);
      target.strokeRect(x, y, width, height, CELL_LINE, 0.5);
      const font = header || col === 0 ? "sansBold" : "sans";
      lines.forEach((line, k) =>
        drawTextRun(target, fonts, line, x + padding, y + padding + size + k * leading, font, size, INK_COLORS.ink),
      );
      x += width;
    });
    y += height;
  };
  drawRow(page.columns, page.headerHeight, true);
  page.rows.forEach((cells, i) => drawRow(cells, page.heights[i] ?? 0, false));
}
