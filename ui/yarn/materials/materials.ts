// The materials of a chart: per colour the yarn (or thread, or beads) it
// needs, where the amount comes from, what the stash holds, what to buy,
// dye-lot warnings and what it costs.
import {
  filetYarn,
  isBeadOrDrillCraft,
  paletteKey,
  readBackstitch,
  readFractional,
  type PaletteEntry,
  type Pattern,
} from "../../document";
import type { YarnLibrary } from "../../document/yarn-library";
import {
  beadGrams,
  crossStitchYardage,
  dyeLotAdvice,
  estimateYardage,
  flossYardsPerCell,
  typicalYardsPerCell,
  type DyeLotStatus,
  type YardageRow,
  type YardageTable,
} from "../amounts";
import { countCells } from "../amounts/cells";
import { chartWastePercent, isAboveZero } from "../amounts/numbers";
import { FLOSS_REFERENCE } from "../amounts/cross-stitch";
import { projectCost, type LeftOut, type Money, type ProjectCost } from "../cost";
import {
  ownedSkeins,
  stashEntryFor,
  stashItemKindOf,
  unlabelledSkeins,
  visibleStash,
  type StashCount,
  type StashEntry,
  type StashLot,
  type StashSettings,
} from "../stash";
import { chartWeight } from "./weight";

export type MaterialsSource =
  | {
      readonly kind: "typicalFloss";
      readonly yardsPerCell: number;
      readonly fabricCount: number;
      readonly strands: number;
    }
  | { readonly kind: "typical"; readonly yardsPerCell: number; readonly weight: string }
  | { readonly kind: "swatch"; readonly yardsPerCell: number };

export interface LotCheck {
  readonly status: DyeLotStatus;
  readonly need: number;
  readonly lots: readonly StashLot[];
  readonly unlabelled: number;
  readonly bestLot?: string;
  readonly buyMore: number;
  /** Short of one lot: "short" and "splitLots". */
  readonly warn: boolean;
}

export interface MaterialsRow {
  /** The palette entry, or for a key only part stitches or backstitch use a stand-by entry ("?", grey). */
  readonly entry: PaletteEntry;
  readonly cells: number;
  /** The skein count was set by hand. */
  readonly setByYou: boolean;
  readonly price: Money | null;
  readonly yards?: number;
  readonly skeins?: number;
  /** The stash's count, 0 when the stash does not hold the colour; only with the stash in use. */
  readonly have?: StashCount;
  readonly toBuy?: number;
  readonly lots?: readonly StashLot[];
  readonly lotCheck?: LotCheck;
  readonly grams?: number;
  readonly leftOut?: LeftOut | null;
  readonly costMinor?: number;
}

export interface ChartMaterials {
  readonly kind: "countsOnly" | "yarn";
  readonly rows: readonly MaterialsRow[];
  readonly source: MaterialsSource | null;
  readonly typicalAvailable: number | null;
  readonly weight: string | null;
  readonly wastePercent: number;
  readonly swatchYardsPerCell: number | null;
  /** Null without an estimate, or when some thread strand count is invalid. */
  readonly totalYards: number | null;
  readonly invalidStrandKeys: readonly number[];
  readonly totalSkeins: number;
  /** Rows with yards but no skeins. */
  readonly missingSkeinSize: number;
  /** Some row has yards and every such row has skeins. */
  readonly allSkeinSizes: boolean;
  readonly stashInUse: boolean;
  readonly usesBitLeft: boolean;
  /** Rows with a dye-lot warning. */
  readonly lotWarnings: number;
  readonly cost: ProjectCost | null;
  readonly totalCells: number;
}

export interface MaterialsInput {
  /** The amount source the user chose; none until they choose. */
  readonly prefer?: "typical" | "swatch" | null;
  readonly typical: YardageTable;
  /** The stash's entries once loaded; null before, or without a stash. */
  readonly stash: readonly StashEntry[] | null;
  readonly stashSettings: Pick<StashSettings, "bitLeftPercent">;
  /** The yarn library less the lines the application hides. */
  readonly library: YarnLibrary;
  readonly priceOf?: ((entry: PaletteEntry) => Money | undefined) | null;
  readonly currency?: string | null;
  readonly labour?: { readonly hours: number; readonly rate: Money } | null;
}

/** Skeins are to buy only beyond this: owning exactly the need is enough. */
const BUY_MARGIN = 1e-9;
const STAND_BY_GREY = 158;

const countsOnly = (pattern: Pattern) => isBeadOrDrillCraft(pattern.craft);

function standBy(key: number): PaletteEntry {
  return {
    key: paletteKey(key),
    name: "",
    abbrev: "?",
    rgb: { r: STAND_BY_GREY, g: STAND_BY_GREY, b: STAND_BY_GREY },
    symbolId: "",
    order: Number.MAX_SAFE_INTEGER,
  };
}

const byOrder = (a: PaletteEntry, b: PaletteEntry) => a.order - b.order || a.key - b.key;

/** The rows' entries and their cells, in palette order. */
function rowEntries(pattern: Pattern, cells: Uint32Array, used: ReadonlySet<number>): [PaletteEntry, number][] {
  if (pattern.craft === "filet") {
    const yarn = filetYarn(pattern);
    return yarn ? [[yarn, pattern.grid.cols * pattern.grid.rows]] : [];
  }
  const palette = pattern.palette.filter((entry) => entry.key !== 0).sort(byOrder);
  const rows = palette.filter((entry) => cells[entry.key] > 0 || used.has(entry.key));
  if (pattern.craft === "crossStitch") {
    const known = new Set<number>(palette.map((entry) => entry.key));
    const missing = [...used].filter((key) => !known.has(key)).sort((a, b) => a - b);
    rows.push(...missing.map(standBy));
  }
  return rows.map((entry) => [entry, cells[entry.key]]);
}

/** Keys the part stitches and backstitch lines of a cross-stitch chart use. */
function objectKeys(pattern: Pattern): Set<number> {
  const keys = new Set<number>();
  if (pattern.craft !== "crossStitch") return keys;
  const slots = readFractional(pattern).slotCounts();
  for (let key = 1; key < slots.quarters.length; key++) {
    if (slots.quarters[key] > 0 || slots.halves[key] > 0) keys.add(key);
  }
  for (const line of readBackstitch(pattern).lines()) if (line.key !== 0) keys.add(line.key);
  return keys;
}

interface Figures {
  readonly weight: string | undefined;
  readonly typical: number | undefined;
  readonly swatch: number | undefined;
  readonly source: MaterialsSource | null;
}

function figuresOf(pattern: Pattern, input: MaterialsInput, cells: Uint32Array): Figures {
  const craft = pattern.craft;
  const gauge = pattern.gauge;
  const weight = chartWeight(pattern, cells);
  const fabricCount = isAboveZero(pattern.fabric?.count) ? pattern.fabric.count : FLOSS_REFERENCE.count;
  const typical =
    craft === "filet" || countsOnly(pattern)
      ? undefined
      : craft === "crossStitch"
        ? flossYardsPerCell(fabricCount, FLOSS_REFERENCE.strands)
        : typicalYardsPerCell(input.typical, craft, weight, pattern.instructions);
  const swatch = craft !== "filet" && isAboveZero(gauge?.yardsPerCell) ? gauge.yardsPerCell : undefined;
  const useTypical = input.prefer === "typical" || (!input.prefer && swatch === undefined);
  let source: MaterialsSource | null = null;
  if (countsOnly(pattern) || craft === "filet") source = null;
  else if (craft === "crossStitch") {
    source =
      useTypical || swatch === undefined
        ? { kind: "typicalFloss", yardsPerCell: typical!, fabricCount, strands: FLOSS_REFERENCE.strands }
        : { kind: "swatch", yardsPerCell: swatch };
  } else if (useTypical && typical !== undefined && weight !== undefined) {
    source = { kind: "typical", yardsPerCell: typical, weight };
  } else if (swatch !== undefined) source = { kind: "swatch", yardsPerCell: swatch };
  return { weight, typical, swatch, source };
}

/** The amounts per key of the source: thread for cross stitch, else the estimate at the source's figure. */
function amountsOf(
  pattern: Pattern,
  source: MaterialsSource | null,
  cells: Uint32Array,
): { readonly perKey: Map<number, YardageRow>; readonly invalid: readonly number[] } | null {
  if (source === null) return null;
  if (pattern.craft === "crossStitch") {
    const thread = crossStitchYardage(
      pattern,
      { fractional: readFractional(pattern), backstitch: readBackstitch(pattern) },
      source.kind === "swatch" ? source.yardsPerCell : undefined,
    );
    return { perKey: new Map(thread.perColor.map((row) => [row.key, row])), invalid: thread.invalidStrandKeys };
  }
  const counts = new Map<number, number>();
  for (const entry of pattern.palette)
    if (entry.key !== 0 && cells[entry.key] > 0) counts.set(entry.key, cells[entry.key]);
  const yarnOf = new Map(pattern.palette.map((entry) => [entry.key as number, entry.yarn]));
  const estimate = estimateYardage(counts, {
    yardsPerCell: source.yardsPerCell,
    wastePercent: chartWastePercent(pattern.gauge),
    yardsPerSkein: (key) => yarnOf.get(key)?.yardsPerSkein,
    gramsPerSkein: (key) => yarnOf.get(key)?.gramsPerSkein,
  });
  return { perKey: new Map(estimate.perColor.map((row) => [row.key, row])), invalid: [] };
}

function lotCheckOf(entry: PaletteEntry, stashEntry: StashEntry, skeins: number): LotCheck {
  const lots = stashEntry.lots ?? [];
  const unlabelled = unlabelledSkeins(stashEntry);
  const advice = dyeLotAdvice({
    colorName: entry.name,
    skeinsNeeded: skeins,
    owned: [...lots, ...(unlabelled > 0 ? [{ lot: "", skeins: unlabelled }] : [])],
  });
  return {
    status: advice.status,
    need: advice.skeinsNeeded,
    lots: advice.lots,
    unlabelled: advice.unknownLotSkeins,
    ...(advice.bestLot !== undefined ? { bestLot: advice.bestLot } : {}),
    buyMore: advice.buyMore,
    warn: advice.status === "short" || advice.status === "splitLots",
  };
}

/** The skeins a colour needs: the whole number set by hand, else the estimate's. */
function skeinsOf(entry: PaletteEntry, estimate: number | undefined): { skeins?: number; setByYou: boolean } {
  const yarn = entry.yarn;
  if (yarn?.skeinsNeededOverride && Number.isInteger(yarn.skeinsNeeded) && yarn.skeinsNeeded! >= 0) {
    return { skeins: yarn.skeinsNeeded, setByYou: true };
  }
  return estimate === undefined ? { setByYou: false } : { skeins: estimate, setByYou: false };
}

/** Grams of a bead colour: its own bead size, else that of the own beads it is in the stash as. */
function gramsOf(entry: PaletteEntry, cells: number, stash: readonly StashEntry[] | null, library: YarnLibrary) {
  const own = stash ? stashEntryFor(stash, entry, library, "beads") : undefined;
  const size = entry.yarn?.beadSize ?? (own?.kind === "own" ? own.beadSize : undefined);
  return beadGrams(size, cells);
}

export function chartMaterials(pattern: Pattern, input: MaterialsInput): ChartMaterials {
  const cells = countCells(pattern.cells);
  const kind = countsOnly(pattern) ? "countsOnly" : "yarn";
  const figures = figuresOf(pattern, input, cells);
  const amounts = kind === "yarn" ? amountsOf(pattern, figures.source, cells) : null;
  const stash = input.stash === null ? null : visibleStash(input.stash, input.library);
  const stashInUse = stash !== null && stash.length > 0;
  const itemKind = stashItemKindOf(pattern.craft);
  let usesBitLeft = false;

  const rows = rowEntries(pattern, cells, objectKeys(pattern)).map(([entry, count]): MaterialsRow => {
    const price = input.priceOf?.(entry) ?? null;
    const base = { entry, cells: count, price };
    if (kind === "countsOnly") {
      const grams = gramsOf(entry, count, stash, input.library);
      return { ...base, setByYou: false, ...(grams !== undefined ? { grams } : {}) };
    }
    const amount = amounts?.perKey.get(entry.key);
    const { skeins, setByYou } = skeinsOf(entry, amount?.skeins);
    const row: MaterialsRow = {
      ...base,
      setByYou,
      ...(amount ? { yards: amount.yards } : {}),
      ...(skeins !== undefined ? { skeins } : {}),
    };
    if (!stashInUse) return row;
    const held = stashEntryFor(stash, entry, input.library, itemKind);
    const have: StashCount = held?.count ?? 0;
    if (have === "bitLeft") usesBitLeft = true;
    const owned = held ? ownedSkeins(held.count, input.stashSettings) : 0;
    const stock = {
      ...row,
      have,
      ...(skeins !== undefined ? { toBuy: Math.max(0, Math.ceil(skeins - owned - BUY_MARGIN)) } : {}),
    };
    if (!held?.lots?.length) return stock;
    return {
      ...stock,
      lots: held.lots,
      ...(skeins !== undefined ? { lotCheck: lotCheckOf(entry, held, skeins) } : {}),
    };
  });

  const invalidStrandKeys = amounts?.invalid ?? [];
  const withYards = rows.filter((row) => row.yards !== undefined);
  const missingSkeinSize = withYards.filter((row) => row.skeins === undefined).length;
  const cost = kind === "yarn" ? costOf(rows, input, stashInUse) : null;
  return {
    kind,
    rows: cost
      ? rows.map((row, i) => {
          const line = cost.lines[i];
          return {
            ...row,
            leftOut: line.leftOut,
            ...(line.yarnMinor !== undefined ? { costMinor: line.yarnMinor } : {}),
          };
        })
      : rows,
    source: figures.source,
    typicalAvailable: figures.typical ?? null,
    weight: figures.weight ?? null,
    wastePercent: chartWastePercent(pattern.gauge),
    swatchYardsPerCell: figures.swatch ?? null,
    totalYards:
      amounts === null || invalidStrandKeys.length > 0 ? null : withYards.reduce((sum, row) => sum + row.yards!, 0),
    invalidStrandKeys,
    totalSkeins: rows.reduce((sum, row) => sum + (row.skeins ?? 0), 0),
    missingSkeinSize,
    allSkeinSizes: withYards.length > 0 && missingSkeinSize === 0,
    stashInUse,
    usesBitLeft,
    lotWarnings: rows.filter((row) => row.lotCheck?.warn).length,
    cost,
    totalCells: pattern.grid.cols * pattern.grid.rows - cells[0],
  };
}

/** What the project costs, with prices and a currency; null without them or when the figures cannot be costed. */
function costOf(rows: readonly MaterialsRow[], input: MaterialsInput, stashInUse: boolean): ProjectCost | null {
  if (!input.priceOf || !input.currency) return null;
  try {
    return projectCost({
      currency: input.currency,
      colors: rows.map((row) => ({
        key: row.entry.key,
        ...(row.skeins !== undefined ? { skeins: row.skeins } : {}),
        ...(stashInUse ? { owned: ownedOf(row, input) } : {}),
        ...(row.price ? { price: row.price } : {}),
      })),
      ...(input.labour ? { labour: input.labour } : {}),
    });
  } catch {
    return null;
  }
}

const ownedOf = (row: MaterialsRow, input: MaterialsInput): number =>
  row.have === undefined ? 0 : ownedSkeins(row.have, input.stashSettings);
