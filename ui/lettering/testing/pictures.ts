import { builtinFont, type OutlineFont } from "../../fonts";
import { openOutlineFont } from "../../fonts/parser";
import { builtinFileBytes } from "../../fonts/testing/builtin-files";
import type { Mask } from "../cells/mask";
import type { CellStamp } from "../raster/types";

/** A stamp or mask as rows of text: "." empty, "#" the main key or value 1, other keys by a letter from "a" for 2. */
export function picture(stamp: CellStamp | Mask, main = 1): string[] {
  const rows: string[] = [];
  for (let r = 0; r < stamp.rows; r++) {
    let row = "";
    for (let c = 0; c < stamp.cols; c++) {
      const v = stamp.cells[r * stamp.cols + c]!;
      row += v === 0 ? "." : v === main ? "#" : String.fromCharCode(95 + v);
    }
    rows.push(row);
  }
  return rows;
}

const opened = new Map<string, OutlineFont>();

/** A built-in font opened from its package files as the font manager opens it (its measured cap height and grid). */
export function builtinOutline(id: string): OutlineFont {
  let font = opened.get(id);
  if (!font) {
    const entry = builtinFont(id)!;
    font = openOutlineFont(builtinFileBytes(id, "regular")!, {
      id,
      family: entry.family,
      boldBytes: builtinFileBytes(id, "bold") ?? null,
      capHeight: entry.capHeightUnits,
      grid: entry.grid,
    });
    opened.set(id, font);
  }
  return font;
}
