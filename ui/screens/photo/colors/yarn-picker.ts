// The yarn-line picker's list: the lines grouped by weight without a query,
// the lines and shades that match one with it.
import type { YarnLibrary, YarnLine, YarnShade } from "../../../document/yarn-library";
import { searchYarn, yarnLinesByWeight } from "../../../yarn";

/** The most shade rows a query shows. */
export const MAX_SHADE_ROWS = 40;

export type PickerRow =
  | { readonly kind: "line"; readonly id: string; readonly line: YarnLine }
  | { readonly kind: "shade"; readonly id: string; readonly line: YarnLine; readonly shade: YarnShade };

export interface PickerGroup {
  readonly key: "project" | "other" | "lines" | "shades";
  readonly rows: readonly PickerRow[];
}

const lineRow = (line: YarnLine): PickerRow => ({ kind: "line", id: `l:${line.id}`, line });

/**
 * Without a query: the lines of the project's weight by name, then the
 * others by weight, heaviest first, then name. With one (trimmed, any case):
 * the lines whose full name holds it, and at most 40 shades whose name holds
 * it or whose code is it (written any accepted way), current ones first.
 * Empty groups are left out.
 */
export function pickerGroups(library: YarnLibrary, projectWeight: number, query: string): PickerGroup[] {
  if (query.trim() === "") {
    const { mine, other } = yarnLinesByWeight(projectWeight, library);
    return nonEmpty([
      { key: "project", rows: mine.map(lineRow) },
      { key: "other", rows: other.map(lineRow) },
    ]);
  }
  const found = searchYarn(query, library.lines, MAX_SHADE_ROWS);
  return nonEmpty([
    { key: "lines", rows: found.lines.map(lineRow) },
    {
      key: "shades",
      rows: found.shades.map(({ line, shade }) => ({ kind: "shade", id: `s:${line.id}:${shade.code}`, line, shade })),
    },
  ]);
}

const nonEmpty = (groups: PickerGroup[]) => groups.filter((g) => g.rows.length > 0);

/** The next active row for Down (+1) or Up (−1), wrapping round; from no row Down goes to the first, Up to the last. */
export function moveActive(rows: readonly PickerRow[], active: string | null, step: 1 | -1): string | null {
  if (rows.length === 0) return null;
  const at = rows.findIndex((r) => r.id === active);
  const next = at < 0 ? (step === 1 ? 0 : rows.length - 1) : (at + step + rows.length) % rows.length;
  return rows[next].id;
}
