import { filetYarn, type PaletteEntry, type Pattern, type YarnInfo } from "../../document";
import { chartSymbolIndex } from "../symbols/symbol-paths";
import type { PrintWording } from "../wording/wording";
import { countStitchExtras } from "./stitch-extras";
import type {
  ChartEstimate,
  EstimateLine,
  LegendRow,
  MaterialTotals,
  PrintLegend,
  StitchObjects,
  YarnLookup,
} from "./types";

export const UNKNOWN_KEY_RGB = { r: 158, g: 158, b: 158 } as const;
const YARD_M = 0.9144;

export interface PrintLegendOptions {
  readonly objects?: StitchObjects | null;
  readonly yarnLookup?: YarnLookup | null;
  /** One byte per cell, non-zero = no stitch; ignored at any other length. */
  readonly noStitchMask?: Uint8Array | null;
  /** False when the amounts print elsewhere (documents of several sizes). */
  readonly withAmounts?: boolean;
  /** Making or materials essentials are printed. */
  readonly essentials?: boolean;
  /** Key to the label or labels the written instructions use. */
  readonly writtenLabels?: ReadonlyMap<number, string | readonly string[]>;
  /** Key to the letter the written instructions give the colour, used with essentials. */
  readonly letters?: ReadonlyMap<number, string>;
  /** The chart's yarn or floss estimate from the yarn tools; none prints no amounts. */
  readonly estimate?: ChartEstimate | null;
  readonly totals?: MaterialTotals | null;
}

const trim = (s: string | undefined | null) => (s ?? "").trim();
const labelsOf = (v: string | readonly string[] | undefined) =>
  v === undefined ? undefined : typeof v === "string" ? [v] : [...v];

/** Palette entries by display order, then storage order. */
function inOrder(palette: readonly PaletteEntry[]): PaletteEntry[] {
  return palette
    .map((e, i) => ({ e, i }))
    .sort((a, b) => a.e.order - b.e.order || a.i - b.i)
    .map(({ e }) => e);
}

function cellLabel(entry: PaletteEntry | undefined): string {
  const text = [...trim(entry?.abbrev || entry?.symbolId || "?")].slice(0, 3).join("");
  return text === "" ? "?" : text;
}

function yarnDescription(yarn: YarnInfo, name: string): string {
  const colour = trim(yarn.colorName);
  return [trim(yarn.brand), trim(yarn.line), colour !== name ? colour : ""].filter(Boolean).join(" · ");
}

function materialOf(pattern: Pattern, entry: PaletteEntry): { material: string; code: string } {
  const name = trim(entry.name);
  let material = "";
  let code = "";
  if (pattern.craft === "crossStitch" && entry.thread) {
    const threadName = trim(entry.thread.name);
    material = [trim(entry.thread.brand), threadName !== name ? threadName : ""].filter(Boolean).join(" · ");
    code = entry.thread.code;
  }
  if (entry.yarn) {
    material = yarnDescription(entry.yarn, name) || material;
    if (trim(entry.yarn.colorCode)) code = entry.yarn.colorCode!;
  }
  return { material, code: code.replace(/[#\s]/g, "") };
}

/** The weight number of a yarn, or null. */
export function weightOf(yarn: YarnInfo | undefined): number | null {
  const n = Number(trim(yarn?.weight));
  return trim(yarn?.weight) !== "" && Number.isInteger(n) && n >= 0 ? n : null;
}

/** The most common weight among the palette's yarns, ties to the lower one. */
function commonWeight(palette: readonly PaletteEntry[]): number | null {
  const counts = new Map<number, number>();
  for (const e of palette) {
    const w = weightOf(e.yarn);
    if (w !== null) counts.set(w, (counts.get(w) ?? 0) + 1);
  }
  let best: number | null = null;
  for (const [w, n] of counts)
    if (best === null || n > counts.get(best)! || (n === counts.get(best)! && w < best)) best = w;
  return best;
}

/** A sum that floating point left a hair away from a whole number is snapped to it. */
function snapSum(sum: number, terms: number): number {
  const whole = Math.round(sum);
  return Math.abs(sum - whole) <= 4 * 2 ** -52 * Math.abs(sum) * terms ? whole : sum;
}

/**
 * How many cells hold each key, and how many the no-stitch mask leaves out.
 * Tallied in a typed array (a key is 16 bits): a chart of a million cells
 * is counted in a few milliseconds.
 */
function countCells(cells: Uint16Array, mask: Uint8Array | null): { counts: Map<number, number>; masked: number } {
  const tally = new Uint32Array(0x10000);
  let masked = 0;
  for (let i = 0; i < cells.length; i++) {
    if (mask && mask[i]) masked++;
    else tally[cells[i]]++;
  }
  const counts = new Map<number, number>();
  tally.forEach((n, key) => n > 0 && counts.set(key, n));
  return { counts, masked };
}

/**
 * The colour key: the palette's colours in display order (those with
 * cells, part stitches or backstitch, the filet yarn and colours that must
 * be listed), then keys the cells use that the palette lacks, as "Unknown
 * color", with counts, materials and amounts.
 */
export function buildPrintLegend(
  pattern: Pattern,
  wording: PrintWording,
  options: PrintLegendOptions = {},
): PrintLegend {
  const withAmounts = options.withAmounts ?? true;
  const essentials = options.essentials ?? false;
  const cross = pattern.craft === "crossStitch";
  const filet = pattern.craft === "filet";
  const metric = pattern.units === "metric";
  const totals = options.totals ?? null;
  const lookup = options.yarnLookup ?? {};

  const cellCount = pattern.cells.length;
  const mask = options.noStitchMask && options.noStitchMask.length === cellCount ? options.noStitchMask : null;
  const { counts, masked } = totals ? { counts: new Map(totals.counts), masked: 0 } : countCells(pattern.cells, mask);
  const emptyCells = counts.get(0) ?? 0;
  counts.delete(0);
  const suppliedMasked = totals?.noStitchCells;
  const noStitchCells = Number.isInteger(suppliedMasked) && suppliedMasked! > 0 ? suppliedMasked! : masked;

  const { quarters, backstitch } = countStitchExtras(options.objects);
  const estimate = withAmounts ? (totals?.yardage ?? options.estimate ?? null) : null;
  const lines = new Map<number, EstimateLine>(estimate?.perColor.map((l) => [l.key, l]) ?? []);
  const amountText = (line: EstimateLine | undefined): string => {
    if (!line) return "";
    const amount = metric ? line.meters : line.yards;
    if (!(amount > 0)) return "";
    if (cross && amount < 1) return wording.flossSmallAmount(metric);
    return metric ? wording.meters(amount) : wording.yards(amount);
  };
  const filetEntry = filet ? filetYarn(pattern) : undefined;
  const keyOnly = new Set(totals?.keyOnlyColors ?? []);
  const letterOf = (key: number, fallback: string) =>
    essentials && !filet ? (options.letters?.get(key) ?? fallback) : fallback;

  const rows: LegendRow[] = [];
  const listed = new Set<number>();
  const perSkeinValues = new Set<number>();
  let hasSkeinOverride = false;
  for (const entry of inOrder(pattern.palette)) {
    const key = entry.key as number;
    if (key === 0 || listed.has(key)) continue;
    const count = counts.get(key) ?? 0;
    const isFiletYarn = entry === filetEntry;
    if (count === 0 && !quarters.get(key) && !backstitch.get(key) && !isFiletYarn && !keyOnly.has(key)) continue;
    listed.add(key);
    const name = trim(entry.name);
    const described = materialOf(pattern, entry);
    const { code } = described;
    let { material } = described;
    if (filet) material = isFiletYarn ? [wording.filetYarn, material].filter(Boolean).join(" ") : "";
    const line = filet && !isFiletYarn ? undefined : lines.get(key);
    const yarn = entry.yarn;
    let skeinCount = 0;
    if (withAmounts && (!filet || isFiletYarn)) {
      const typed = yarn?.skeinsNeededOverride === true && (yarn.skeinsNeeded ?? 0) > 0;
      const perSkein = yarn?.yardsPerSkein ?? 0;
      if (typed) skeinCount = yarn!.skeinsNeeded!;
      else if (totals && perSkein > 0 && line) skeinCount = Math.ceil(line.yards / perSkein - 1e-9);
      else skeinCount = line?.skeins ?? 0;
      if (skeinCount > 0) {
        if (perSkein > 0) perSkeinValues.add(perSkein);
        hasSkeinOverride ||= typed;
      }
    }
    const skeins = skeinCount > 0 ? wording.skeins(skeinCount) : "";
    const yardage = amountText(line);
    const strands = yarn?.strands ?? 2;
    const lineCode = yarn?.lineId ? trim(yarn.colorCode) : "";
    const lot = trim(lookup.lotOf?.(entry));
    const abbrev = trim(entry.abbrev);
    rows.push({
      key,
      entry,
      symbolIndex: chartSymbolIndex(entry.symbolId),
      label: cellLabel(entry),
      letter: letterOf(key, abbrev),
      ...(options.writtenLabels?.has(key) ? { writtenLabels: labelsOf(options.writtenLabels.get(key)) } : {}),
      name,
      rgb: entry.rgb,
      material,
      code,
      count,
      fractionalQuarters: quarters.get(key) ?? 0,
      backstitchLength: backstitch.get(key) ?? 0,
      skeins,
      skeinCount,
      yardage,
      estimate: [skeins, yardage].filter(Boolean).join(" · "),
      ...(essentials && cross && Number.isInteger(strands) && strands > 0 ? { strands } : {}),
      ...(yarn && lineCode && lookup.isDiscontinued?.(yarn) ? { noLongerMade: true } : {}),
      ...(yarn && lineCode && lookup.isItemCode?.(yarn) ? { itemCode: true } : {}),
      ...(lot ? { lot } : {}),
    });
  }

  if (lookup.yarnCraft && !filet && rows.some((r) => r.entry?.yarn?.lineId)) {
    const weighted = pattern.palette.map((e) => weightOf(e.yarn)).filter((w): w is number => w !== null);
    const shared = weighted.length > 0 && weighted.every((w) => w === weighted[0]) ? weighted[0] : null;
    for (let i = 0; i < rows.length; i++) {
      const row = rows[i];
      if (!row.entry || row.material || row.code) continue;
      const weight = essentials ? (weightOf(row.entry.yarn) ?? shared) : commonWeight(pattern.palette);
      rows[i] = { ...row, material: trim(row.entry.yarn?.note) || wording.anyYarn(weight) };
    }
  }

  const unknownKeys = new Set([...counts.keys()]);
  if (cross) for (const k of [...quarters.keys(), ...backstitch.keys()]) unknownKeys.add(k);
  for (const key of [...unknownKeys].sort((a, b) => a - b)) {
    if (listed.has(key)) continue;
    const yardage = amountText(lines.get(key));
    rows.push({
      key,
      symbolIndex: -1,
      label: "?",
      letter: options.writtenLabels?.has(key) ? letterOf(key, "?") : "?",
      ...(options.writtenLabels?.has(key) ? { writtenLabels: labelsOf(options.writtenLabels.get(key)) } : {}),
      name: wording.unknownColor,
      rgb: UNKNOWN_KEY_RGB,
      material: "",
      code: "",
      count: counts.get(key) ?? 0,
      fractionalQuarters: quarters.get(key) ?? 0,
      backstitchLength: backstitch.get(key) ?? 0,
      skeins: "",
      skeinCount: 0,
      yardage,
      estimate: yardage,
      ...(essentials && cross ? { strands: 2 } : {}),
    });
  }

  let totalAmount: string | undefined;
  if (withAmounts && estimate && rows.length > 0) {
    const counted = filet ? rows.filter((r) => r.entry === filetEntry) : rows;
    const parts: string[] = [];
    if (counted.length > 0 && counted.every((r) => r.yardage !== "")) {
      const sum = counted.reduce((s, r) => s + ((metric ? lines.get(r.key)?.meters : lines.get(r.key)?.yards) ?? 0), 0);
      const total = snapSum(sum, counted.length);
      parts.push(metric ? wording.meters(total) : wording.yards(total));
    }
    if (counted.length > 0 && counted.every((r) => r.skeinCount > 0))
      parts.push(wording.skeins(counted.reduce((s, r) => s + r.skeinCount, 0)));
    if (parts.length > 0) totalAmount = parts.join(" · ");
  }

  const yardsPerCell = pattern.gauge?.yardsPerCell;
  const badStrands =
    essentials &&
    cross &&
    pattern.palette.some(
      (e) => e.yarn?.strands !== undefined && !(Number.isInteger(e.yarn.strands) && e.yarn.strands > 0),
    );
  const perSkein = perSkeinValues.size === 1 ? [...perSkeinValues][0] : null;
  const quarterSum = rows.reduce((s, r) => s + r.fractionalQuarters, 0);
  return {
    rows,
    emptyCells,
    noStitchCells,
    hasMaterial: rows.some((r) => r.material !== ""),
    hasCode: rows.some((r) => r.code !== ""),
    hasEstimate: rows.some((r) => r.yardage !== ""),
    hasNoLongerMade: rows.some((r) => r.noLongerMade === true),
    hasSkeins: rows.some((r) => r.skeinCount > 0),
    hasFractional: quarterSum > 0,
    hasBackstitch: rows.some((r) => r.backstitchLength > 0),
    fractionalStitches: quarterSum / 4,
    backstitchTotal: rows.reduce((s, r) => s + r.backstitchLength, 0),
    wastePercent: estimate ? estimate.wastePercent : null,
    ...(totals?.wasteAllowances ? { wasteAllowances: totals.wasteAllowances } : {}),
    yardsPerCell:
      !cross && yardsPerCell !== undefined && yardsPerCell > 0
        ? metric
          ? wording.metersFine(yardsPerCell * YARD_M)
          : wording.yardsFine(yardsPerCell)
        : null,
    yardsPerSkein: perSkein === null ? null : metric ? wording.meters(perSkein * YARD_M) : wording.yards(perSkein),
    hasSkeinOverride,
    hasInvalidStrands: (estimate?.invalidStrandKeys?.length ?? 0) > 0 || badStrands,
    ...(essentials && totalAmount ? { totalAmount } : {}),
  };
}
