// Chart colours matched to the closest yarn the user owns, with what is
// missing and how many skeins each shade needs.
import type { Rgb } from "../../base/vocabulary";
import { DEFAULT_CLOSENESS, closenessLabel, rgbToLab, type ClosenessLabel, type YarnCloseness } from "../../document";
import { estimateYardage, skeinsNeeded } from "../amounts";
import { isAboveZero } from "../amounts/numbers";
import { NearestShadeSearch } from "./nearest";
import type { MatchShade } from "./shades";

export interface MatchColor {
  readonly key: number;
  readonly rgb: Rgb;
  readonly cells: number;
}

export interface MatchOptions {
  /** "veryClose" takes only very close shades; anything else close ones too. */
  readonly accept?: string;
  readonly closeness?: YarnCloseness;
  /** Only shades of this weight, or of no known weight. */
  readonly weight?: number;
  /** Shades of yarn lines to buy, for colours the stash has nothing close to. */
  readonly fallback?: readonly MatchShade[];
  readonly yardsPerCell?: number;
  /** Extra for tails, 10 when not given. */
  readonly wastePercent?: number;
}

export type MatchSource = "stash" | "fallback";

export interface StashAssignment {
  readonly key: number;
  readonly cells: number;
  readonly shadeId: string | null;
  readonly source: MatchSource | null;
  /** The nearest usable stash shade, taken or not. */
  readonly nearestShadeId: string | null;
  /** Its difference; infinite without one. */
  readonly deltaE: number;
  readonly closeness: ClosenessLabel;
}

export interface StashShortfall {
  readonly key: number;
  readonly rgb: Rgb;
  readonly cells: number;
  readonly nearestShadeId: string | null;
  readonly deltaE: number;
  /** With yards per cell. */
  readonly yards?: number;
}

export interface SkeinLine {
  readonly shadeId: string;
  readonly toBuy: boolean;
  /** The colours on the shade, in the colours' order. */
  readonly keys: readonly number[];
  readonly cells: number;
  /** With yards per cell. */
  readonly yards?: number;
  /** With yards and the shade's skein size. */
  readonly skeinsNeeded?: number;
  readonly skeinsOwned?: number;
  readonly skeinsShort?: number;
}

export interface StashMatch {
  readonly assignments: readonly StashAssignment[];
  /** Most cells first, then by key. */
  readonly shortfall: readonly StashShortfall[];
  /** Stash shades first, then the shades to buy, each by cells (most first) then id. */
  readonly skeins: readonly SkeinLine[];
  /** Colours beyond the first on each shade used. */
  readonly merged: number;
  readonly fromFallback: number;
  readonly skippedOtherWeight: number;
  readonly coveredCells: number;
  readonly uncoveredCells: number;
  /** False with a shortfall or a short stash shade; null when a used stash shade's need or stock is unknown. */
  readonly enoughYarn: boolean | null;
}

/** Skeins are short only by more than this: needing exactly what is owned is enough. */
const SHORT_MARGIN = 1e-9;

const searchOf = (shades: readonly MatchShade[]) =>
  new NearestShadeSearch(shades.map((shade) => shade.lab ?? rgbToLab(shade.rgb)));

interface Use {
  readonly shade: MatchShade;
  readonly toBuy: boolean;
  readonly keys: number[];
  cells: number;
}

export function matchStash(
  colors: readonly MatchColor[],
  shades: readonly MatchShade[],
  options: MatchOptions = {},
): StashMatch {
  const closeness = options.closeness ?? DEFAULT_CLOSENESS;
  const threshold = options.accept === "veryClose" ? closeness.veryClose : closeness.close;
  const { weight, fallback = [], yardsPerCell, wastePercent } = options;
  const usable = weight === undefined ? shades : shades.filter((s) => s.weight === undefined || s.weight === weight);
  const stash = searchOf(usable);
  const toBuy = fallback.length > 0 ? searchOf(fallback) : null;
  const withYards = yardsPerCell !== undefined && yardsPerCell > 0;
  const yardsOf = (cells: number): number =>
    estimateYardage(new Map([[1, cells]]), { yardsPerCell: yardsPerCell!, wastePercent }).totalYards;

  const uses = new Map<MatchShade, Use>();
  const record = (shade: MatchShade, buy: boolean, color: MatchColor) => {
    const found = uses.get(shade) ?? { shade, toBuy: buy, keys: [], cells: 0 };
    found.keys.push(color.key);
    found.cells += color.cells;
    uses.set(shade, found);
  };

  const assignments: StashAssignment[] = [];
  const shortfall: StashShortfall[] = [];
  let [fromFallback, coveredCells, uncoveredCells] = [0, 0, 0];
  for (const color of colors) {
    const lab = rgbToLab(color.rgb);
    const near = stash.nearest(lab);
    const nearest = near ? usable[near.index] : null;
    const deltaE = near ? near.deltaE : Infinity;
    const fromStash = nearest !== null && deltaE <= threshold;
    const taken = fromStash ? nearest : toBuy ? fallback[toBuy.nearest(lab)!.index] : null;
    const source: MatchSource | null = fromStash ? "stash" : taken ? "fallback" : null;
    assignments.push({
      key: color.key,
      cells: color.cells,
      shadeId: taken?.id ?? null,
      source,
      nearestShadeId: nearest?.id ?? null,
      deltaE,
      closeness: closenessLabel(deltaE, closeness),
    });
    if (taken) {
      record(taken, source === "fallback", color);
      if (source === "fallback") fromFallback++;
      coveredCells += color.cells;
    } else {
      uncoveredCells += color.cells;
      shortfall.push({
        key: color.key,
        rgb: { r: color.rgb.r, g: color.rgb.g, b: color.rgb.b },
        cells: color.cells,
        nearestShadeId: nearest?.id ?? null,
        deltaE,
        ...(withYards ? { yards: yardsOf(color.cells) } : {}),
      });
    }
  }
  shortfall.sort((x, y) => y.cells - x.cells || x.key - y.key);

  const skeinLine = ({ shade, toBuy: buy, keys, cells }: Use): SkeinLine => {
    const line = { shadeId: shade.id, toBuy: buy, keys, cells };
    if (!withYards) return buy || shade.skeinsOwned === undefined ? line : { ...line, skeinsOwned: shade.skeinsOwned };
    const yards = yardsOf(cells);
    const perSkein = shade.yardsPerSkein;
    const needed = isAboveZero(perSkein) ? skeinsNeeded(yards, perSkein) : undefined;
    const owned = buy ? undefined : shade.skeinsOwned;
    const known = needed !== undefined && (buy || owned !== undefined);
    const short = !known ? undefined : buy ? needed : Math.max(0, Math.ceil(needed - owned! - SHORT_MARGIN));
    return {
      ...line,
      yards,
      ...(needed !== undefined ? { skeinsNeeded: needed } : {}),
      ...(owned !== undefined ? { skeinsOwned: owned } : {}),
      ...(short !== undefined ? { skeinsShort: short } : {}),
    };
  };
  const byCells = (x: Use, y: Use) =>
    y.cells - x.cells || (x.shade.id < y.shade.id ? -1 : x.shade.id > y.shade.id ? 1 : 0);
  const used = [...uses.values()];
  const stashLines = used
    .filter((u) => !u.toBuy)
    .sort(byCells)
    .map(skeinLine);
  const buyLines = used
    .filter((u) => u.toBuy)
    .sort(byCells)
    .map(skeinLine);

  let enoughYarn: boolean | null = true;
  if (shortfall.length > 0 || stashLines.some((line) => (line.skeinsShort ?? 0) > 0)) enoughYarn = false;
  else if (stashLines.some((line) => line.cells > 0 && line.skeinsShort === undefined)) enoughYarn = null;

  return {
    assignments,
    shortfall,
    skeins: [...stashLines, ...buyLines],
    merged: used.reduce((sum, u) => sum + u.keys.length - 1, 0),
    fromFallback,
    skippedOtherWeight: shades.length - usable.length,
    coveredCells,
    uncoveredCells,
    enoughYarn,
  };
}
