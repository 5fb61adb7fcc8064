import { builtinFont } from "../builtin/registry";
import type { FontEmbedding } from "../files/embedding";
import type { FontLicenceRecord } from "../files/licence";
import { isOutlineFontId } from "./ids";

/** Readable rows of fonts not yet measured, by web-font category (the remote setting's defaults). */
export type ReadableRowsByCategory = Readonly<
  Partial<Record<"DISPLAY" | "SANS_SERIF" | "SERIF" | "HANDWRITING" | "MONOSPACE" | "other", number>>
>;

export const DEFAULT_READABLE_ROWS: ReadableRowsByCategory = {
  DISPLAY: 10,
  SANS_SERIF: 10,
  SERIF: 12,
  HANDWRITING: 18,
  MONOSPACE: 10,
  other: 12,
};

/** Rows used for a measured font that is readable at no size. */
export const UNREADABLE_FONT_ROWS = 24;

/**
 * The smallest readable size of a font in rows: the given fallback for a
 * stitch alphabet, the registry's minimum for a built-in font, else the
 * measured minimum (24 when no size was readable), else the table's "other"
 * value while unmeasured (12 when the table has none).
 */
export function readableRows(
  id: string,
  fallback: number,
  table: ReadableRowsByCategory,
  measured: { readonly minRows: number | null } | undefined,
): number {
  if (!isOutlineFontId(id)) return fallback;
  const entry = builtinFont(id);
  if (entry) return entry.minReadableRows;
  if (measured) return measured.minRows ?? UNREADABLE_FONT_ROWS;
  return table.other ?? 12;
}

export type SizeCheck =
  | { readonly kind: "ok" }
  | { readonly kind: "too small"; readonly minimum: number }
  | { readonly kind: "in between"; readonly below: number | null; readonly above: number };

/** Whether a text size suits its font: not below the readable minimum, and on a multiple of a pixel font's cap cells. */
export function checkTextSize(size: number, minimum: number | null, capCells: number | null): SizeCheck {
  if (minimum !== null && size < minimum) return { kind: "too small", minimum };
  if (capCells !== null && capCells > 1 && size % capCells !== 0) {
    const below = Math.floor(size / capCells) * capCells;
    return { kind: "in between", below: below === 0 ? null : below, above: below + capCells };
  }
  return { kind: "ok" };
}

/** The next size up or down: by one row without a grid, else to the next multiple of the cap cells (at least one step). */
export function stepTextSize(size: number, capCells: number | null, direction: 1 | -1): number {
  if (capCells === null || capCells <= 1) return Math.max(1, size + direction);
  if (direction > 0) return (Math.floor(size / capCells) + 1) * capCells;
  return Math.max(capCells, (Math.ceil(size / capCells) - 1) * capCells);
}

/**
 * Whether lettering in a font may be kept as a stitch alphabet: always for
 * alphabets, built-in and downloaded web fonts; for a user font only with a
 * recognised licence and installable embedding; never for an installed font.
 */
export function maySaveAsAlphabet(
  id: string,
  userFont?: { readonly licence?: FontLicenceRecord; readonly embedding?: FontEmbedding },
): boolean {
  if (!isOutlineFontId(id) || id.startsWith("google:")) return true;
  if (id.startsWith("user:")) return Boolean(userFont?.licence?.id) && userFont?.embedding === "installable";
  return false;
}
