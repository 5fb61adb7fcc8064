// The shade picker's lists over a yarn library: search results, a line's
// shades in the order the picker shows them, the nearest shades in the
// closeness bands of the settings, the order of the lines, and the shades
// the chart's colours already use.
import type { Rgb } from "../../base/vocabulary";
import {
  closenessLabel,
  nearestItems,
  normalizeCloseness,
  type ClosenessLabel,
  type YarnCloseness,
} from "../../document";
import type { YarnLibrary, YarnLine, YarnShade } from "../../document/yarn-library";
import { searchPickerShades, yarnLinesByWeight } from "../../yarn";
import type { EditorCore } from "../core/core";

export interface ShadeRow {
  readonly line: YarnLine;
  readonly shade: YarnShade;
}

/** Shades of one line (or of every line) whose name holds the text or whose code is the text, "#13" finding code 13. */
export function searchShades(library: YarnLibrary, lineId: string | null, query: string): ShadeRow[] {
  return searchPickerShades(query, lineId === null ? library.lines : library.lines.filter((l) => l.id === lineId));
}

/** Current shades before discontinued ones, then by name. */
function byCurrentThenName(a: ShadeRow, b: ShadeRow): number {
  return Number(a.shade.discontinued) - Number(b.shade.discontinued) || a.shade.name.localeCompare(b.shade.name);
}

/** Every shade of a line, current ones first, then by name. */
export function lineShades(line: YarnLine): ShadeRow[] {
  return line.shades.map((shade) => ({ line, shade })).sort(byCurrentThenName);
}

export interface NearShade extends ShadeRow {
  readonly distance: number;
  readonly closeness: ClosenessLabel;
}

/** The closeness bands of the application's `yarnMatch` settings group; a missing or bad value takes its default. */
export function closenessSetting(group: unknown): YarnCloseness {
  const values = group !== null && typeof group === "object" ? (group as Record<string, unknown>) : {};
  return normalizeCloseness({ veryClose: values.veryCloseDeltaE, close: values.closeDeltaE });
}

/** The matchable shades of the lines nearest to a colour by ΔE2000, nearest first, each with its closeness band. */
export function closestShades(
  lines: readonly YarnLine[],
  target: Rgb,
  closeness: YarnCloseness,
  count = 3,
): NearShade[] {
  const candidates = lines.flatMap((line) => line.matchable.map((shade) => ({ line, shade })));
  return nearestItems(target, candidates, ({ shade }) => shade.lab!, count).map(({ item, deltaE }) => ({
    ...item,
    distance: deltaE,
    closeness: closenessLabel(deltaE, closeness),
  }));
}

/** Lines of `weight` by full name, then the other lines by weight (heaviest first) and full name. */
export function linesByWeight(lines: readonly YarnLine[], weight: number): YarnLine[] {
  const { mine, other } = yarnLinesByWeight(weight, { lines });
  return [...mine, ...other];
}

/** The library's lines that palette colours link to, ranked by the cells of their colours (each colour counting one more), most first. */
export function linesInUse(core: EditorCore, library: YarnLibrary): YarnLine[] {
  const score = new Map<YarnLine, number>();
  for (const entry of core.pattern.palette) {
    const line = entry.yarn?.lineId !== undefined ? library.findLine(entry.yarn.lineId) : undefined;
    if (line) score.set(line, (score.get(line) ?? 0) + core.countOf(entry.key) + 1);
  }
  return [...score].sort((a, b) => b[1] - a[1]).map(([line]) => line);
}

/** Worsted, when nothing says otherwise. */
const DEFAULT_WEIGHT = 4;

/** The yarn weight a colour's lines are ordered by: its own yarn's, else that of the top line in use, else worsted. */
export function orderingWeight(core: EditorCore, key: number, library: YarnLibrary): number {
  // A linked shade writes its line's class as a digit; a weight typed by hand that is no class is passed over.
  const own = core.entry(key)?.yarn?.weight?.trim() ?? "";
  if (/^[0-7]$/.test(own)) return Number(own);
  return linesInUse(core, library)[0]?.weight ?? DEFAULT_WEIGHT;
}

export interface PickerLines {
  /** The line chooser's lines: those in use (most used first), then the others in `ordered`'s order. */
  readonly chooser: readonly YarnLine[];
  /** Every line in the order of the colour's yarn weight: the order "all lines" are searched in. */
  readonly ordered: readonly YarnLine[];
  /** The line the picker starts on: the colour's own when the library has it, else the most used, else none (all lines). */
  readonly start: YarnLine | null;
}

/** The shade picker's lines for colour `key`, from a library that already leaves out the lines the application hides. */
export function pickerLines(core: EditorCore, key: number, library: YarnLibrary): PickerLines {
  const inUse = linesInUse(core, library);
  const ordered = linesByWeight(library.lines, orderingWeight(core, key, library));
  const taken = new Set(inUse);
  const own = core.entry(key)?.yarn?.lineId;
  const start = (own !== undefined ? library.findLine(own) : undefined) ?? inUse[0] ?? null;
  return { chooser: [...inUse, ...ordered.filter((line) => !taken.has(line))], ordered, start };
}

/** Which library shades the chart's colours are linked to: colour `key`'s own, and those of its other colours. */
export interface ShadesInUse {
  readonly own: YarnShade | undefined;
  readonly others: ReadonlySet<YarnShade>;
}

export function shadesInUse(core: EditorCore, key: number, library: YarnLibrary): ShadesInUse {
  let own: YarnShade | undefined;
  const others = new Set<YarnShade>();
  for (const entry of core.pattern.palette) {
    const yarn = entry.yarn;
    const shade = yarn?.lineId !== undefined ? library.findShade(yarn.lineId, yarn.colorCode) : undefined;
    if (!shade) continue;
    if (entry.key === key) own = shade;
    else others.add(shade);
  }
  return { own, others };
}

/** The correction form's address of the yarn-library settings group: an https address, or none. */
export function correctionAddress(group: unknown): string | null {
  const url =
    group !== null && typeof group === "object" ? (group as { correctionUrl?: unknown }).correctionUrl : undefined;
  return typeof url === "string" && url.startsWith("https://") ? url : null;
}
