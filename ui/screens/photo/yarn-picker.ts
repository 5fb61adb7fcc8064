// The yarn-line picker's list: the lines grouped by weight without a query,
// the lines and shades that match one with it.
import { shadeMatchesQuery, type YarnLibrary, type YarnLine, type YarnShade } from "../../document/yarn-library";

/** The most shade rows a query shows. */
export const MAX_SHADE_ROWS = 40;

export type PickerRow =
  | { readonly kind: "line"; readonly id: string; readonly line: YarnLine }
  | { readonly kind: "shade"; readonly id: string; readonly line: YarnLine; readonly shade: YarnShade };

export interface PickerGroup {
  readonly key: "project" | "other" | "lines" | "shades";
  readonly rows: readonly PickerRow[];
}

const byName = (a: YarnLine, b: YarnLine) => a.fullName.localeCompare(b.fullName, "en");
const lineRow = (line: YarnLine): PickerRow => ({ kind: "line", id: `l:${line.id}`, line });

/**
 * Without a query: the lines of the project's weight by name, then the
 * others by weight, heaviest first, then name. With one (trimmed, any case):
 * the lines whose full name holds it, and at most 40 shades whose name holds
 * it or whose code is it (written any accepted way), current ones first.
 * Empty groups are left out.
 */
export function pickerGroups(library: YarnLibrary, projectWeight: number, query: string): PickerGroup[] {
  const wanted = query.trim().toLowerCase();
  if (wanted === "") {
    const own = library.lines.filter((l) => l.weight === projectWeight).sort(byName);
    const other = library.lines
      .filter((l) => l.weight !== projectWeight)
      .sort((a, b) => b.weight - a.weight || byName(a, b));
    return nonEmpty([
      { key: "project", rows: own.map(lineRow) },
      { key: "other", rows: other.map(lineRow) },
    ]);
  }
  const lines = library.lines.filter((l) => l.fullName.toLowerCase().includes(wanted));
  const current: PickerRow[] = [];
  const retired: PickerRow[] = [];
  search: for (const line of library.lines) {
    for (const shade of line.shades) {
      if (!shadeMatchesQuery(shade, wanted)) continue;
      const into = shade.discontinued ? retired : current;
      if (into.length < MAX_SHADE_ROWS) into.push({ kind: "shade", id: `s:${line.id}:${shade.code}`, line, shade });
      if (current.length === MAX_SHADE_ROWS) break search;
    }
  }
  return nonEmpty([
    { key: "lines", rows: lines.map(lineRow) },
    { key: "shades", rows: [...current, ...retired].slice(0, MAX_SHADE_ROWS) },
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
