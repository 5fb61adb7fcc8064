import type { PrintDocument } from "./document";
import type { PrintTarget } from "../core/target";
import { drawTextRun, fitText } from "../text/print-text";
import { INK_COLORS } from "../core/ink";

/** One specification: a label over its value; a span item takes a whole row. */
export interface SpecDef {
  readonly label: string;
  readonly value: string;
  readonly span?: boolean;
}

export interface PlacedSpec extends SpecDef {
  readonly x: number;
  readonly y: number;
  readonly width: number;
}

export const SPEC_GRID_LAYOUT = { columns: 3, rowHeight: 32, gapAbove: 14, labelSize: 6.5, valueSize: 10 } as const;

/** The grid row of each item: others fill rows of three, a span item takes a row of its own. */
function specRows(defs: readonly SpecDef[]): { readonly row: number; readonly column: number }[] {
  const out: { row: number; column: number }[] = [];
  let row = 0;
  let column = 0;
  for (const def of defs) {
    if (def.span) {
      if (column > 0) row++;
      out.push({ row, column: 0 });
      row++;
      column = 0;
    } else {
      out.push({ row, column });
      if (++column === SPEC_GRID_LAYOUT.columns) {
        row++;
        column = 0;
      }
    }
  }
  return out;
}

/** The grid's height: nothing without items, else the gap above and 32 per row. */
export function specGridHeight(defs: readonly SpecDef[]): number {
  if (defs.length === 0) return 0;
  const rows = specRows(defs);
  return SPEC_GRID_LAYOUT.gapAbove + (rows[rows.length - 1].row + 1) * SPEC_GRID_LAYOUT.rowHeight;
}

/** Each item's place: columns a third of the width (less 8 for the gutter), span items the whole width. */
export function placeSpecGrid(defs: readonly SpecDef[], x: number, y: number, width: number): PlacedSpec[] {
  const L = SPEC_GRID_LAYOUT;
  return specRows(defs).map(({ row, column }, i) => {
    const def = defs[i];
    const top = y + L.gapAbove + row * L.rowHeight;
    return def.span
      ? { ...def, x, y: top, width }
      : { ...def, x: x + (column * width) / L.columns, y: top, width: width / L.columns - 8 };
  });
}

/** Draws the specifications: each label in mono over its value in sansBold, both cut to the item's width. */
export function drawSpecGrid(
  target: PrintTarget,
  document: Pick<PrintDocument, "fonts">,
  defs: readonly SpecDef[],
  x: number,
  y: number,
  width: number,
): void {
  const { fonts } = document;
  const L = SPEC_GRID_LAYOUT;
  for (const item of placeSpecGrid(defs, x, y, width)) {
    const label = fitText(fonts, "mono", L.labelSize, item.label, item.width);
    if (label !== "") drawTextRun(target, fonts, label, item.x, item.y + 7, "mono", L.labelSize, INK_COLORS.secondary);
    const value = fitText(fonts, "sansBold", L.valueSize, item.value, item.width);
    if (value !== "") drawTextRun(target, fonts, value, item.x, item.y + 21, "sansBold", L.valueSize, INK_COLORS.ink);
  }
}
