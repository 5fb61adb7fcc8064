import type { PrintDocument } from "../document";
import { INK_COLORS } from "../../core/ink";
import { drawNoStitchCell } from "../hatch";
import { drawPageHeading } from "../page-frame";
import { drawSpecGrid, specGridHeight } from "../specifications-grid";
import { drawKeySwatch } from "../cell-marker";
import type { LegendRow, PrintLegend } from "../../legend/types";
import type { PrintTarget, Rgb } from "../../core/target";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { drawTextRun, fitText, measureText, wrapText } from "../../text/print-text";
import { DEFAULT_PRINT_WORDING } from "../../wording/default-wording";
import type { PrintWording } from "../../wording/wording";
import { MATERIALS_LAYOUT, type MaterialsPage } from "./layout";
import { drawPiecesTable } from "./pieces-table";

export type KeyColumnId =
  | "key"
  | "material"
  | "name"
  | "code"
  | "count"
  | "fractional"
  | "backstitch"
  | "skeins"
  | "estimate"
  | "lot";

export interface KeyColumn {
  readonly id: KeyColumnId;
  readonly label: string;
  readonly w: number;
  readonly align: "left" | "right";
}

const COLUMN_GAP = 8;

/** A row's code as printed: an item number or "#" and the code, and the no-longer-made mark. */
export function keyCodeText(row: Pick<LegendRow, "code" | "itemCode" | "noLongerMade">, wording: PrintWording): string {
  const code = row.itemCode ? (wording.itemCode ?? DEFAULT_PRINT_WORDING.itemCode)(row.code) : `#${row.code}`;
  return row.noLongerMade ? `${code} · ${wording.noLongerMade ?? DEFAULT_PRINT_WORDING.noLongerMade}` : code;
}

const widest = (
  fonts: PrintFontSet,
  font: "sans" | "sansBold" | "mono" | "monoBold",
  size: number,
  texts: readonly string[],
): number => texts.reduce((w, t) => Math.max(w, measureText(fonts, font, size, t)), 0);

/** The key table's columns in display order, with the flexible ones sized to what is left. */
export function keyColumns(doc: PrintDocument, legend: PrintLegend, skeinsNotedColumn: boolean): KeyColumn[] {
  const { wording, fonts, info } = doc;
  const rows = legend.rows;
  const symbols = doc.keyMode === "symbols";
  const min = symbols ? 48 : 32;
  const wanted = legend.totalAmount
    ? widest(
        fonts,
        "monoBold",
        8,
        rows.map((r) => r.letter),
      ) + (symbols ? 32 : 18)
    : min;
  const cols: KeyColumn[] = [
    { id: "key", label: wording.colKey, w: Math.max(min, Math.min(96, Math.ceil(wanted))), align: "left" },
  ];
  if (legend.hasMaterial)
    cols.push({
      id: "material",
      label:
        info.material === "cells" ? info.countHeader : info.material === "thread" ? wording.colThread : wording.colYarn,
      w: 0,
      align: "left",
    });
  cols.push({ id: "name", label: wording.colColor, w: 0, align: "left" });
  const coded = rows.filter((r) => r.code !== "");
  if (coded.length > 0) {
    const w = widest(
      fonts,
      "mono",
      7.5,
      coded.map((r) => keyCodeText(r, wording)),
    );
    cols.push({ id: "code", label: wording.colCode, w: Math.max(50, Math.ceil(w + 2)), align: "left" });
  }
  cols.push({ id: "count", label: info.countHeader, w: 54, align: "right" });
  if (legend.hasFractional) cols.push({ id: "fractional", label: wording.colFractional, w: 48, align: "right" });
  if (legend.hasBackstitch) cols.push({ id: "backstitch", label: wording.colBackstitch, w: 52, align: "right" });
  if (legend.hasSkeins)
    cols.push({
      id: "skeins",
      label: skeinsNotedColumn ? wording.colSkeinsNoted : wording.colSkeins,
      w: 46,
      align: "right",
    });
  if (legend.hasEstimate && rows.some((r) => r.yardage !== "" && r.skeinCount === 0)) {
    cols.push({ id: "estimate", label: wording.colEstimate, w: legend.hasSkeins ? 60 : 92, align: "right" });
  }
  if (info.material === "yarn") {
    const w = widest(
      fonts,
      "mono",
      7.5,
      rows.map((r) => r.lot ?? ""),
    );
    cols.push({ id: "lot", label: wording.colLot, w: Math.min(96, Math.max(50, Math.ceil(w + 2))), align: "left" });
  }
  const fixed = cols.reduce((s, c) => s + c.w, 0);
  const flexible = Math.max(40, doc.content.w - fixed - COLUMN_GAP * (cols.length - 1));
  const material = cols.find((c) => c.id === "material");
  let materialW = material ? flexible * 0.64 : 0;
  if (material) {
    const nameNeed = Math.min(
      widest(
        fonts,
        "sansBold",
        8.5,
        rows.map((r) => r.name),
      ) + 2,
      0.36 * flexible,
    );
    const wide = Math.min(
      widest(
        fonts,
        "sans",
        8,
        rows.map((r) => r.material),
      ) + 2,
      flexible - nameNeed,
    );
    materialW = Math.max(materialW, wide);
  }
  return cols.map((c) =>
    c.id === "material" ? { ...c, w: materialW } : c.id === "name" ? { ...c, w: flexible - materialW } : c,
  );
}

/** The heading of a materials page: materials or colour key, continued, with the colourway's name. */
export function materialsPageTitle(
  doc: Pick<PrintDocument, "wording">,
  page: Pick<MaterialsPage, "asMaterials" | "continued" | "colorwayName">,
): string {
  const w = doc.wording;
  const title = page.asMaterials
    ? page.continued
      ? w.materialsContinued
      : w.materialsTitle
    : page.continued
      ? w.colorKeyContinued
      : w.colorKeyTitle;
  return page.colorwayName ? w.colorwayHeading(title, page.colorwayName) : title;
}

/** Draws one materials page: heading, lede, the key table, the no-stitch row, the pieces table, specifications and footnotes. */
export function drawMaterialsPage(target: PrintTarget, doc: PrintDocument, page: MaterialsPage): void {
  const legend = page.legendOverride ?? doc.legend;
  if (!legend) return;
  const { content, fonts, wording } = doc;
  const L = MATERIALS_LAYOUT;
  const ink = INK_COLORS.ink;
  const muted = INK_COLORS.secondary;
  drawPageHeading(target, doc, materialsPageTitle(doc, page), page.tag);
  let y = content.y + L.headingHeight;
  page.lede.forEach((line, i) =>
    drawTextRun(target, fonts, line, content.x, y + L.ledeLeading * i + L.ledeSize, "sans", L.ledeSize, ink),
  );
  if (page.lede.length > 0) y += page.lede.length * L.ledeLeading + L.ledeGap;
  const columns = keyColumns(doc, legend, page.skeinsNoted);
  const lefts: number[] = [];
  let x = content.x;
  for (const c of columns) {
    lefts.push(x);
    const label = fitText(fonts, "mono", 6.5, c.label, c.w);
    drawTextRun(target, fonts, label, c.align === "right" ? x + c.w : x, y + 8, "mono", 6.5, muted, c.align);
    x += c.w + COLUMN_GAP;
  }
  y += L.headerHeight;
  target.line(content.x, y - 4, content.x + content.w, y - 4, ink, 0.8);
  const symbols = doc.keyMode === "symbols";
  for (const row of page.rows) {
    const mid = y + L.rowHeight / 2;
    const base = mid + 3;
    columns.forEach((c, i) => drawKeyCell(target, doc, row, c, lefts[i], mid, base, symbols));
    target.line(content.x, y + L.rowHeight, content.x + content.w, y + L.rowHeight, INK_COLORS.rule, 0.4);
    y += L.rowHeight;
  }
  if (page.noStitch > 0) {
    drawNoStitchCell(target, doc, content.x, y + 3, 12, 12);
    const count = columns.findIndex((c) => c.id === "count");
    const countRight = lefts[count] + columns[count].w;
    const countText = wording.noStitchCount(page.noStitch);
    drawTextRun(target, fonts, countText, countRight, y + 12, "mono", 7.5, ink, "right");
    const start = lefts[0] + columns[0].w + COLUMN_GAP;
    const room = countRight - measureText(fonts, "mono", 7.5, countText) - 8 - start;
    if (room > 0)
      drawTextRun(
        target,
        fonts,
        fitText(fonts, "sansBold", 8.5, wording.noStitchKey, room),
        start,
        y + 12,
        "sansBold",
        8.5,
        ink,
      );
    target.line(content.x, y + L.rowHeight, content.x + content.w, y + L.rowHeight, INK_COLORS.rule, 0.4);
    y += L.rowHeight;
  }
  y = drawPiecesTable(target, doc, page.pieces, y);
  if (page.defs.length > 0) {
    drawSpecGrid(target, doc, page.defs, content.x, y, content.w);
    y += specGridHeight(page.defs);
  }
  y += 10;
  page.footnotes.forEach((line, i) =>
    drawTextRun(
      target,
      fonts,
      line,
      content.x,
      y + L.footnoteLeading * i + L.footnoteSize,
      "sans",
      L.footnoteSize,
      muted,
    ),
  );
}

function drawKeyCell(
  target: PrintTarget,
  doc: PrintDocument,
  row: LegendRow,
  c: KeyColumn,
  x: number,
  mid: number,
  base: number,
  symbols: boolean,
): void {
  const { fonts, wording } = doc;
  const ink = INK_COLORS.ink;
  const muted = INK_COLORS.secondary;
  const right = (text: string, colour: Rgb = ink) =>
    drawTextRun(target, fonts, fitText(fonts, "mono", 7.5, text, c.w), x + c.w, base, "mono", 7.5, colour, "right");
  switch (c.id) {
    case "key": {
      drawKeySwatch(target, fonts, row, x, mid - 6, 12, doc.keyMode);
      if (symbols) {
        target.fillRect(x + 16, mid - 6, 12, 12, row.rgb);
        target.strokeRect(x + 16, mid - 6, 12, 12, INK_COLORS.rule, 0.4);
      }
      const at = symbols ? 32 : 18;
      drawTextRun(target, fonts, fitText(fonts, "monoBold", 8, row.letter, c.w - at), x + at, base, "monoBold", 8, ink);
      return;
    }
    case "name":
      drawTextRun(target, fonts, fitText(fonts, "sansBold", 8.5, row.name, c.w), x, base, "sansBold", 8.5, ink);
      return;
    case "material": {
      if (measureText(fonts, "sans", 8, row.material) <= c.w) {
        drawTextRun(target, fonts, row.material, x, base, "sans", 8, ink);
        return;
      }
      const lines = wrapText(fonts, "sans", 7, row.material, c.w);
      drawTextRun(target, fonts, lines[0], x, mid - 1, "sans", 7, ink);
      drawTextRun(target, fonts, fitText(fonts, "sans", 7, lines.slice(1).join(" "), c.w), x, mid + 7, "sans", 7, ink);
      return;
    }
    case "code":
      if (row.code !== "")
        drawTextRun(
          target,
          fonts,
          fitText(fonts, "mono", 7.5, keyCodeText(row, wording), c.w),
          x,
          base,
          "mono",
          7.5,
          muted,
        );
      return;
    case "count":
      right(wording.formatNumber(row.count));
      return;
    case "fractional":
      right(wording.fractionalCell(row.fractionalQuarters));
      return;
    case "backstitch":
      right(wording.backstitchCell(row.backstitchLength));
      return;
    case "skeins":
      if (row.skeinCount > 0) right(wording.formatNumber(row.skeinCount));
      return;
    case "estimate":
      right(row.yardage, muted);
      return;
    case "lot":
      if (row.lot) drawTextRun(target, fonts, fitText(fonts, "mono", 7.5, row.lot, c.w), x, base, "mono", 7.5, ink);
      else target.line(x, base + 1, x + c.w, base + 1, INK_COLORS.minorGrid, 0.5);
  }
}
