// Finding yarn in the library: by text for My yarn, the colours step and the
// shade picker, by weight for the line lists, and by colour for the nearest
// shades.
import type { Rgb } from "../../base/vocabulary";
import { nearestItems, type NearestItem } from "../../document";
import { shadeMatchesQuery, type YarnLibrary, type YarnLine, type YarnShade } from "../../document/yarn-library";

export interface LineShade {
  readonly line: YarnLine;
  readonly shade: YarnShade;
}

export interface YarnSearch {
  readonly lines: readonly YarnLine[];
  readonly shades: readonly LineShade[];
}

/** The most shades the stash search lists, and the picker search. */
export const STASH_SEARCH_LIMIT = 40;
export const PICKER_SEARCH_LIMIT = 60;

const byFullName = (a: YarnLine, b: YarnLine) => a.fullName.localeCompare(b.fullName, "en");

const wantedOf = (query: string) => query.trim().toLowerCase();
const linesNamed = (wanted: string, lines: readonly YarnLine[]) =>
  lines.filter((line) => line.fullName.toLowerCase().includes(wanted));

/**
 * The stash search: lines whose full name holds the query, and at most
 * `limit` shades that the library's shade test accepts, current ones first,
 * otherwise in library order. An empty query finds nothing.
 */
export function searchYarn(query: string, lines: readonly YarnLine[], limit = STASH_SEARCH_LIMIT): YarnSearch {
  const wanted = wantedOf(query);
  if (wanted === "") return { lines: [], shades: [] };
  const current: LineShade[] = [];
  const retired: LineShade[] = [];
  search: for (const line of lines) {
    for (const shade of line.shades) {
      if (!shadeMatchesQuery(shade, wanted)) continue;
      const into = shade.discontinued ? retired : current;
      if (into.length < limit) into.push({ line, shade });
      if (current.length === limit) break search;
    }
  }
  return { lines: linesNamed(wanted, lines), shades: [...current, ...retired].slice(0, limit) };
}

/** The picker search: at most 60 shades, current ones first, then by name. */
export function searchPickerShades(query: string, lines: readonly YarnLine[]): LineShade[] {
  const wanted = wantedOf(query);
  if (wanted === "") return [];
  const shades: LineShade[] = [];
  for (const line of lines)
    for (const shade of line.shades) if (shadeMatchesQuery(shade, wanted)) shades.push({ line, shade });
  const byName = (a: LineShade, b: LineShade) =>
    Number(a.shade.discontinued) - Number(b.shade.discontinued) || a.shade.name.localeCompare(b.shade.name, "en");
  return shades.sort(byName).slice(0, PICKER_SEARCH_LIMIT);
}

export interface LinesByWeight {
  /** The lines of the weight, by full name. */
  readonly mine: readonly YarnLine[];
  /** The others, heaviest first, then by full name. */
  readonly other: readonly YarnLine[];
}

export function yarnLinesByWeight(weight: number, library: Pick<YarnLibrary, "lines">): LinesByWeight {
  return {
    mine: library.lines.filter((line) => line.weight === weight).sort(byFullName),
    other: library.lines
      .filter((line) => line.weight !== weight)
      .sort((a, b) => b.weight - a.weight || byFullName(a, b)),
  };
}

export interface NearestShadesQuery {
  readonly weight: number;
  /** Only this line's shades. */
  readonly lineId?: string;
  readonly count: number;
}

/**
 * The `count` matchable shades nearest to a colour by CIEDE2000: those of the
 * lines of the weight first, then the others by weight, heaviest first, so
 * that of equally near shades one of the weight wins.
 */
export function nearestLibraryShades(
  rgb: Rgb,
  library: YarnLibrary,
  query: NearestShadesQuery,
): NearestItem<LineShade>[] {
  const { mine, other } = yarnLinesByWeight(query.weight, library);
  const lines = [...mine, ...other].filter((line) => query.lineId === undefined || line.id === query.lineId);
  const candidates = lines.flatMap((line) => line.matchable.map((shade) => ({ line, shade })));
  return nearestItems(rgb, candidates, (candidate) => candidate.shade.lab!, query.count);
}
