// Small charts made in code for the document core's tests.
import type { Craft } from "../../base/vocabulary";
import { CoreError, type CoreErrorCode } from "../pattern/errors";
import { createPattern } from "../pattern/create";
import type { PaletteEntry, PaletteKey, Pattern } from "../pattern/types";
import type { TextContent } from "../features/layers/types";

export const key = (n: number): PaletteKey => n as PaletteKey;

export function entry(k: number, extra: Partial<PaletteEntry> = {}): PaletteEntry {
  return {
    key: key(k),
    name: `Colour ${k}`,
    abbrev: "",
    rgb: { r: k % 256, g: 40, b: 90 },
    symbolId: "",
    order: k,
    ...extra,
  };
}

/** A chart of the given size whose palette holds keys 1..colours and whose cells spell `rows` of digits. */
export function chart(
  options: { cols?: number; rows?: number; colors?: number; craft?: Craft; cells?: string } = {},
): Pattern {
  const cols = options.cols ?? 4;
  const rows = options.rows ?? 3;
  const colors = options.colors ?? 3;
  const pattern = createPattern({
    craft: options.craft ?? "c2c",
    cols,
    rows,
    id: "test",
    now: new Date(0),
    palette: Array.from({ length: colors }, (_, i) => entry(i + 1)),
  });
  if (options.cells) {
    const digits = options.cells.replace(/\s+/g, "");
    for (let i = 0; i < digits.length; i++) pattern.cells[i] = Number(digits[i]);
  }
  return pattern;
}

/** The cells as rows of digits, for readable assertions. */
export function cellsText(pattern: Pattern): string {
  const { cols } = pattern.grid;
  const rows: string[] = [];
  for (let i = 0; i < pattern.cells.length; i += cols)
    rows.push(Array.from(pattern.cells.subarray(i, i + cols)).join(""));
  return rows.join(" ");
}

/** The code of the CoreError an action throws (or the text of another error). */
export function errorCode(action: () => unknown): CoreErrorCode | string | undefined {
  try {
    action();
  } catch (error) {
    return error instanceof CoreError ? error.code : String(error);
  }
  return undefined;
}

/** Cells as rows of digits. */
export function digits(cells: ArrayLike<number>, cols: number): string {
  const rows: string[] = [];
  for (let i = 0; i < cells.length; i += cols)
    rows.push(
      Array.from(cells)
        .slice(i, i + cols)
        .join(""),
    );
  return rows.join(" ");
}

/** Rows of digits as 16-bit keys. */
export function keysOf(text: string): Uint16Array {
  return Uint16Array.from(text.replace(/\s+/g, ""), Number);
}

/** The lettering of a text layer whose stamp spells `stamp` (rows of digits), anchored at a cell. */
export function textRecord(
  stamp: string,
  options: { col?: number; row?: number; words?: string; settings?: Record<string, unknown> } = {},
): TextContent {
  const lines = stamp.split(/\s+/);
  return {
    font: { id: "pixel", source: "marrowlace" },
    settings: { text: options.words ?? "Hi", sizeRows: lines.length, key: 1, ...options.settings },
    col: options.col ?? 0,
    row: options.row ?? 0,
    render: { dx: 0, dy: 0, stamp: { cols: lines[0].length, rows: lines.length, cells: keysOf(stamp) } },
    nameFollowsWords: true,
  };
}
