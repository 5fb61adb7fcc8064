// Matching a photo chart to the yarn the user has: which stash entries take
// part, the match of a preview's colours with what it cannot serve, the
// shades the user may run short of, and the palette of the chart made from it.
import type { Craft } from "../../../base/vocabulary";
import { defaultInstructions, type PaletteEntry, type YarnCloseness, type YarnInfo } from "../../../document";
import type { YarnLibrary, YarnLine } from "../../../document/yarn-library";
import { hasYarnWeight, type ConversionResult, type ConvertedColor } from "../../../photo";
import { paletteFromConversion, type Translate } from "../../../photo/import";
import {
  STASH_CATALOG_ID,
  applyStashMatch,
  fallbackShades,
  libraryEntryId,
  matchStash,
  skeinsFor,
  typicalYardsPerCell,
  usableStash,
  type MatchShade,
  type StashCount,
  type StashEntry,
  type StashMatch,
  type StashSettings,
  type StashShade,
  type YardageTable,
} from "../../../yarn";
import type { YarnState } from "../settings/yarn-state";

/** The stash entries that can take part, split by the project's weight. */
export interface StashUse {
  /** The stash's yarn, of any weight. */
  readonly owned: readonly StashShade[];
  /** What matching uses: `owned` less the entries of another weight, unless any weight is on. */
  readonly usable: readonly StashShade[];
  /** The distinct other weights left out, lightest first. */
  readonly skippedWeights: readonly number[];
}

/**
 * The usable stash: its yarn, less, for crafts that take a yarn weight
 * with any weight off, the entries whose weight is set and is not the
 * project's.
 */
export function stashUse(
  entries: readonly StashEntry[],
  settings: Pick<StashSettings, "bitLeftPercent">,
  library: YarnLibrary,
  craft: Craft,
  weight: number,
  anyWeight: boolean,
): StashUse {
  const owned = usableStash(entries, settings, library);
  if (anyWeight || !hasYarnWeight(craft)) return { owned, usable: owned, skippedWeights: [] };
  const other = (shade: StashShade) => shade.weight !== undefined && shade.weight !== weight;
  const skippedWeights = [...new Set(owned.filter(other).map((s) => s.weight!))].sort((a, b) => a - b);
  return { owned, usable: owned.filter((shade) => !other(shade)), skippedWeights };
}

/** Stash mode: stash matching offered and on, "Yarn I have" ticked (the screen leaves it out while drawing lines). */
export const stashMode = (offered: boolean, yarn: YarnState): boolean => offered && yarn.on && yarn.stash;

/** A stash shade the user may run short of: the skeins the chart needs (a fraction) and what they have. */
export interface ShortShade {
  readonly shade: StashShade;
  readonly need: number;
  readonly have: StashCount;
}

export interface StashMatchView<C extends ConversionResult = ConversionResult> {
  /** The stash-matched chart, or null without a match. */
  readonly chart: C | null;
  readonly match: StashMatch | null;
  /** The stash's usable shades, then the chosen lines' shades. */
  readonly shades: readonly MatchShade[];
  readonly usable: number;
  readonly owned: number;
  readonly skippedWeights: readonly number[];
  /** Yards per cell of the craft in the project's weight, when known. */
  readonly typical: number | undefined;
  readonly short: readonly ShortShade[];
}

export interface StashMatchInput<C extends ConversionResult> {
  /** The preview's result. */
  readonly chart: C | null;
  readonly entries: readonly StashEntry[];
  readonly use: StashUse;
  readonly lines: readonly YarnLine[];
  readonly closeness: YarnCloseness;
  readonly typical: YardageTable;
  readonly craft: Craft;
  readonly weight: number;
  readonly anyWeight: boolean;
  /** Stash mode; without it the view only counts the entries. */
  readonly on: boolean;
}

/** Extra for tails on the skeins a shade needs. */
const TAILS = 1.1;
/** A shade is short only by more than this: needing exactly what is owned is enough. */
const SHORT_MARGIN = 1e-9;

/**
 * The preview matched to the stash: its colours go to the nearest usable
 * stash shade that is close enough, else to the chosen lines' shades to
 * buy, else (with no line) to the nearest stash shade all the same; the
 * shortfall stays in the match for the screen to show.
 */
export function stashMatchView<C extends ConversionResult>(input: StashMatchInput<C>): StashMatchView<C> {
  const { chart, use, lines, craft, weight } = input;
  const withWeight = hasYarnWeight(craft);
  const typical = withWeight
    ? typicalYardsPerCell(input.typical, craft, weight, defaultInstructions(craft))
    : undefined;
  const fallback = fallbackShades(lines);
  const shades = [...use.usable, ...fallback];
  const base = {
    usable: use.usable.length,
    owned: use.owned.length,
    skippedWeights: use.skippedWeights,
    typical,
    shades,
  };
  if (!input.on || !chart || input.entries.length === 0) return { ...base, chart: null, match: null, short: [] };

  const colors = chart.colors.flatMap((color, index) =>
    color.background ? [] : [{ key: index + 1, rgb: color.rgb, cells: color.count }],
  );
  const match = matchStash(colors, use.usable, {
    closeness: input.closeness,
    ...(withWeight && !input.anyWeight ? { weight } : {}),
    ...(fallback.length > 0 ? { fallback } : {}),
    ...(typical !== undefined ? { yardsPerCell: typical } : {}),
  });
  const assignments = match.assignments.map((a) =>
    a.shadeId === null && a.nearestShadeId !== null ? { ...a, shadeId: a.nearestShadeId, source: "stash" as const } : a,
  );
  const matched = withPortraitBefore(applyStashMatch(chart, { assignments }, shades), chart);
  return {
    ...base,
    chart: matched,
    match,
    short: typical === undefined ? [] : shortShades(matched, use.usable, input.entries, typical),
  };
}

/** The stash shade a matched colour is worked in: its own entry, or the entry of its library line and code. */
function stashShadeOf(color: ConvertedColor, byId: ReadonlyMap<string, StashShade>): StashShade | undefined {
  const ref = color.catalog;
  if (!ref) return undefined;
  return byId.get(ref.catalogId === STASH_CATALOG_ID ? ref.code : libraryEntryId(ref.catalogId, ref.code));
}

/** The stash shades of the matched chart that need more skeins than the user has. */
function shortShades(
  chart: ConversionResult,
  usable: readonly StashShade[],
  entries: readonly StashEntry[],
  yardsPerCell: number,
): ShortShade[] {
  const byId = new Map(usable.map((shade) => [shade.id, shade]));
  const counts = new Map(entries.map((entry) => [entry.id, entry.count]));
  return chart.colors.flatMap((color): ShortShade[] => {
    const shade = stashShadeOf(color, byId);
    if (!shade?.yardsPerSkein || !(shade.yardsPerSkein > 0)) return [];
    const need = skeinsFor(color.count * yardsPerCell * TAILS, shade.yardsPerSkein);
    if (Math.ceil(need - shade.skeinsOwned - SHORT_MARGIN) <= 0) return [];
    return [{ shade, need, have: counts.get(shade.id) ?? shade.skeinsOwned }];
  });
}

/** The portrait's comparison re-keyed to the matched colours, as the matched chart re-keyed the preview's. */
function withPortraitBefore<C extends ConversionResult>(matched: C, preview: C): C {
  const before = preview.portraitBefore;
  if (!before) return matched;
  const keyOf = new Uint16Array(preview.colors.length + 1);
  for (let i = 0; i < preview.cells.length; i++) keyOf[preview.cells[i]] = matched.cells[i];
  const cells = before.cells.map((key) => keyOf[key] ?? 0);
  const counts = new Array<number>(matched.colors.length).fill(0);
  for (const key of cells) if (key) counts[key - 1]++;
  return {
    ...matched,
    portraitBefore: { ...before, cells, colors: matched.colors.map((c, k) => ({ ...c, count: counts[k] })) },
  };
}

/** The wanted colours the stash has nothing close to, each with its closest stash shade, at most `limit`. */
export function nothingClosePairs(
  match: StashMatch,
  shades: readonly MatchShade[],
  limit = 6,
): { pairs: { rgb: ConvertedColor["rgb"]; closest: MatchShade | undefined }[]; more: number } {
  const byId = new Map(shades.map((shade) => [shade.id, shade]));
  const pairs = match.shortfall.slice(0, limit).map((gap) => ({
    rgb: gap.rgb,
    closest: gap.nearestShadeId === null ? undefined : byId.get(gap.nearestShadeId),
  }));
  return { pairs, more: Math.max(0, match.shortfall.length - limit) };
}

/** The colour count slider's largest value: with only the stash to match to, no more colours than its usable shades. */
export function stashSliderMax(stashOnly: boolean, usable: number, max: number): number {
  return stashOnly && usable >= 2 ? Math.min(max, usable) : max;
}

/** The yarn record of an own stash entry: its name, brand, weight and skein size, and no colour code. */
function ownYarn(entry: StashEntry & { kind: "own" }): YarnInfo {
  return {
    colorName: entry.name,
    ...(entry.brand !== undefined ? { brand: entry.brand } : {}),
    ...(entry.weight !== undefined ? { weight: String(entry.weight) } : {}),
    ...(entry.yardsPerSkein !== undefined ? { yardsPerSkein: entry.yardsPerSkein } : {}),
  };
}

/**
 * The palette of a stash-matched chart: the conversion's palette, each
 * colour of the user's own yarn carrying that entry's yarn record.
 */
export function stashPalette(
  colors: readonly ConvertedColor[],
  t: Translate,
  entries: readonly StashEntry[],
): PaletteEntry[] {
  const own = new Map(entries.flatMap((entry) => (entry.kind === "own" ? [[entry.id, entry] as const] : [])));
  return paletteFromConversion(colors, t, "yarn").map((entry, index) => {
    const ref = colors[index].catalog;
    const mine = ref?.catalogId === STASH_CATALOG_ID ? own.get(ref.code) : undefined;
    return mine ? { ...entry, yarn: ownYarn(mine) } : entry;
  });
}
