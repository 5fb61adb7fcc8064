// The shade picker's lists over a yarn library: search results and a line's
// shades in the order the picker shows them.
import { shadeMatchesQuery, type YarnLibrary, type YarnLine, type YarnShade } from "../../document/yarn-library";

export interface ShadeRow {
  readonly line: YarnLine;
  readonly shade: YarnShade;
}

/** Search shows at most this many shades. */
export const SEARCH_LIMIT = 60;

/** Current shades before discontinued ones, then by name. */
function byCurrentThenName(a: ShadeRow, b: ShadeRow): number {
  return Number(a.shade.discontinued) - Number(b.shade.discontinued) || a.shade.name.localeCompare(b.shade.name);
}

/** Shades of one line (or of every line) whose name holds the text or whose code is the text, "#13" finding code 13. */
export function searchShades(library: YarnLibrary, lineId: string | null, query: string): ShadeRow[] {
  const lines = lineId === null ? library.lines : library.lines.filter((l) => l.id === lineId);
  const rows: ShadeRow[] = [];
  for (const line of lines) for (const shade of line.shades) if (shadeMatchesQuery(shade, query)) rows.push({ line, shade });
  return rows.sort(byCurrentThenName).slice(0, SEARCH_LIMIT);
}

/** Every shade of a line, current ones first, then by name. */
export function lineShades(line: YarnLine): ShadeRow[] {
  return line.shades.map((shade) => ({ line, shade })).sort(byCurrentThenName);
}
