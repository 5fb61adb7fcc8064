// The My yarn dialog's rules apart from its view: the listed entries, their
// groups and texts, the chart's colours that can be added, the own-item
// form's fields and checks, the dye-lots editor's rows and the colour
// square's keys.
import type { Rgb } from "../../base/vocabulary";
import type { Pattern } from "../../document";
import type { YarnLibrary, YarnLine, YarnShade } from "../../document/yarn-library";
import {
  LIMITS,
  MAX_LOTS,
  MAX_STASH_COUNT,
  checkStashEntry,
  itemKindOf,
  newOwnId,
  ownedSkeins,
  stashEntriesFromChart,
  stashItemKindOf,
  unlabelledSkeins,
  visibleStash,
  type OwnStashEntry,
  type StashEntry,
  type StashItemKind,
  type StashLot,
  type StashSettings,
} from "../../yarn";

export type Translate = (key: string, vars?: Readonly<Record<string, string | number>>) => string;

/** A listed entry with what the library knows of it. */
export interface StashRow {
  readonly entry: StashEntry;
  readonly name: string;
  /** None: an empty mark. */
  readonly rgb: Rgb | undefined;
  readonly discontinued: boolean;
  readonly line: YarnLine | undefined;
  readonly shade: YarnShade | undefined;
}

export interface StashGroup {
  /** The line's id, or "own". */
  readonly id: string;
  readonly heading: string;
  readonly rows: readonly StashRow[];
}

export function stashRow(entry: StashEntry, library: YarnLibrary): StashRow {
  if (entry.kind === "own")
    return { entry, name: entry.name, rgb: entry.rgb, discontinued: false, line: undefined, shade: undefined };
  const line = library.findLine(entry.lineId);
  const shade = library.findShade(entry.lineId, entry.code);
  return {
    entry,
    name: shade?.name ?? entry.code,
    rgb: shade?.rgb,
    discontinued: shade?.discontinued ?? false,
    line,
    shade,
  };
}

const byName = (a: StashRow, b: StashRow) => a.name.localeCompare(b.name, "en");

/** "{line} · {weight}" for a library line. */
export const lineHeading = (line: YarnLine, t: Translate): string =>
  `${line.fullName} · ${t(`newPattern.weightName.${line.weight}`)}`;

/**
 * The listed entries (those of hidden lines left out) in groups: a group per
 * library line sorted by the line's name, then the own items; rows by name.
 */
export function stashGroups(entries: readonly StashEntry[], library: YarnLibrary, t: Translate): StashGroup[] {
  const lines = new Map<string, StashRow[]>();
  const own: StashRow[] = [];
  for (const entry of visibleStash(entries, library)) {
    const row = stashRow(entry, library);
    if (entry.kind === "own") own.push(row);
    else lines.set(entry.lineId, [...(lines.get(entry.lineId) ?? []), row]);
  }
  const groups = [...lines.values()]
    .map((rows) => ({ line: rows[0].line!, rows }))
    .sort((a, b) => a.line.fullName.localeCompare(b.line.fullName, "en"))
    .map(({ line, rows }) => ({ id: line.id, heading: lineHeading(line, t), rows: rows.sort(byName) }));
  return own.length === 0 ? groups : [...groups, { id: "own", heading: t("myYarn.group.own"), rows: own.sort(byName) }];
}

/** The listed entries and about how many skeins they make: at least 1. */
export function stashSummary(
  entries: readonly StashEntry[],
  library: YarnLibrary,
  settings: Pick<StashSettings, "bitLeftPercent">,
): { readonly shades: number; readonly skeins: number } {
  const listed = visibleStash(entries, library);
  const owned = listed.reduce((sum, entry) => sum + ownedSkeins(entry.count, settings), 0);
  return { shades: listed.length, skeins: Math.max(1, Math.round(owned)) };
}

/** The code shown under a row's name. */
export function rowCodeText(row: StashRow, t: Translate): string {
  const { entry } = row;
  if (entry.kind === "library")
    return row.shade?.codeKind === "item" ? t("myYarn.row.itemNumber", { code: entry.code }) : entry.code;
  if (entry.itemKind === "thread" && entry.strands !== undefined)
    return t("myYarn.row.strands", { count: entry.strands });
  if (entry.itemKind === "beads") {
    const bead = [entry.beadSize, entry.beadFinish].filter(Boolean).join(" · ");
    if (bead) return bead;
  }
  return t("myYarn.row.noLabel");
}

export const countText = (count: StashEntry["count"], t: Translate): string =>
  count === "bitLeft" ? t("myYarn.count.bitLeft") : t("myYarn.count.skeins", { count });

/** Beads counted by grams show their grams: the packages' grams times the packages. */
export const gramsOf = (entry: OwnStashEntry): number =>
  Math.round((entry.weightGrams ?? 0) * (entry.count === "bitLeft" ? 1 : entry.count) * 10) / 10;

/** "Lot A1 · 3 skeins, 2 with no lot number". */
export function lotsText(entry: StashEntry, t: Translate): string {
  const parts = (entry.lots ?? []).map((lot) => t("stash.lots.item", { lot: lot.lot, count: lot.skeins }));
  const loose = unlabelledSkeins(entry);
  if (loose > 0) parts.push(t("myYarn.lots.unlabelled", { count: loose }));
  return parts.join(", ");
}

/** Every skein carries a lot number: the minus button cannot take one away. */
export const allLotted = (entry: StashEntry): boolean => entry.lots !== undefined && unlabelledSkeins(entry) === 0;

/** What a chart is worked in, and its used colours the stash does not hold yet. */
export interface ChartColours {
  readonly name: string;
  readonly itemKind: StashItemKind;
  readonly missing: readonly StashEntry[];
}

/** The keys that have cells in the chart's plain cells. */
export function usedKeys(pattern: Pick<Pattern, "cells">): Set<number> {
  const used = new Set<number>();
  for (const key of pattern.cells) if (key !== 0) used.add(key);
  return used;
}

export function chartColours(
  entries: readonly StashEntry[],
  chart: { readonly name: string; readonly pattern: Pattern } | null,
  library: YarnLibrary,
): ChartColours {
  if (chart === null) return { name: "", itemKind: "yarn", missing: [] };
  const itemKind = stashItemKindOf(chart.pattern.craft);
  const used = usedKeys(chart.pattern);
  const missing = stashEntriesFromChart(entries, chart.pattern.palette, (key) => used.has(key), library, itemKind);
  return { name: chart.name, itemKind, missing };
}

/** A library shade at one skein. */
export const libraryEntry = (line: YarnLine, shade: YarnShade): StashEntry | null =>
  checkStashEntry({ kind: "library", lineId: line.id, code: shade.code, count: 1 });

/** The line picker's pills: every current shade, and the discontinued ones the stash holds. */
export const pickerShades = (line: YarnLine, inStash: (shade: YarnShade) => boolean): YarnShade[] =>
  line.shades.filter((shade) => !shade.discontinued || inStash(shade));

// ---- The own-item form ----

export interface OwnForm {
  readonly kind: StashItemKind;
  readonly name: string;
  /** "" for "Not sure", else "0"…"7". */
  readonly weight: string;
  readonly yards: string;
  readonly strands: string;
  readonly beadSize: string;
  readonly beadFinish: string;
  readonly beadUnit: "count" | "grams";
  readonly grams: string;
  readonly rgb: Rgb;
}

export type OwnFormField = "name" | "yards" | "strands" | "beadSize" | "beadFinish" | "grams";
export type OwnFormErrors = Partial<Record<OwnFormField, string>>;

export const DEFAULT_OWN_RGB: Rgb = { r: 128, g: 128, b: 128 };
export const MAX_AMOUNT = 100_000;

/** Yards as the form shows them: to one decimal place. */
const shownAmount = (n: number | undefined): string => (n === undefined ? "" : String(Math.round(n * 10) / 10));

/** A new form, for an entry or for a new item of the kind. */
export function ownFormOf(entry: OwnStashEntry | null, kind: StashItemKind): OwnForm {
  return {
    kind: entry ? itemKindOf(entry) : kind,
    name: entry?.name ?? "",
    weight: entry?.weight === undefined ? "" : String(entry.weight),
    yards: shownAmount(entry?.yardsPerSkein),
    strands: entry?.strands === undefined ? "" : String(entry.strands),
    beadSize: entry?.beadSize ?? "",
    beadFinish: entry?.beadFinish ?? "",
    beadUnit: entry?.beadUnit === "grams" ? "grams" : "count",
    grams: shownAmount(entry?.weightGrams),
    rgb: entry?.rgb ?? DEFAULT_OWN_RGB,
  };
}

/** A typed amount: a comma is a decimal point; above 0 and at most 100,000, else null. */
export function readAmount(text: string): number | null {
  const typed = text.trim().replace(",", ".");
  if (!/^(\d+(\.\d*)?|\.\d+)$/.test(typed)) return null;
  const n = Number(typed);
  return n > 0 && n <= MAX_AMOUNT ? n : null;
}

/** A whole number of strands, 1 to 12, else null. */
export function readStrands(text: string): number | null {
  const typed = text.trim();
  if (!/^\d+$/.test(typed)) return null;
  const n = Number(typed);
  return n >= 1 && n <= LIMITS.strands ? n : null;
}

/** The fields in error, each with its text. */
export function ownFormErrors(form: OwnForm, t: Translate): OwnFormErrors {
  const errors: OwnFormErrors = {};
  if (form.name.trim() === "" || form.name.length > LIMITS.name) errors.name = t("myYarn.form.error.name");
  if (form.kind === "yarn" && form.yards.trim() !== "" && readAmount(form.yards) === null)
    errors.yards = t("myYarn.form.error.yards");
  if (form.kind === "thread" && form.strands.trim() !== "" && readStrands(form.strands) === null)
    errors.strands = t("myYarn.form.error.strands");
  if (form.kind === "beads") {
    if (form.beadSize.length > LIMITS.bead) errors.beadSize = t("myYarn.form.error.bead");
    if (form.beadFinish.length > LIMITS.bead) errors.beadFinish = t("myYarn.form.error.bead");
    if (form.beadUnit === "grams" && readAmount(form.grams) === null) errors.grams = t("myYarn.form.error.grams");
  }
  return errors;
}

/**
 * The entry the form makes: an edit keeps the entry's id and brand, and its
 * count and lots, except that beads counted by grams count 1 package and
 * carry no lots; a new item gets a new id and one skein. Amounts whose text
 * is the one shown keep the exact stored value. Null when the form has errors.
 */
export function entryFromForm(form: OwnForm, editing: OwnStashEntry | null, t: Translate): StashEntry | null {
  if (Object.keys(ownFormErrors(form, t)).length > 0) return null;
  const amount = (text: string, stored: number | undefined) =>
    text.trim() === "" ? undefined : stored !== undefined && text === shownAmount(stored) ? stored : readAmount(text);
  const byGrams = form.kind === "beads" && form.beadUnit === "grams";
  const keepCount = editing !== null && !byGrams;
  return checkStashEntry({
    id: editing?.id ?? newOwnId(),
    kind: "own",
    name: form.name.trim(),
    rgb: form.rgb,
    brand: editing?.brand,
    itemKind: form.kind === "yarn" ? undefined : form.kind,
    weight: form.kind === "yarn" && form.weight !== "" ? Number(form.weight) : undefined,
    yardsPerSkein: form.kind === "yarn" ? amount(form.yards, editing?.yardsPerSkein) : undefined,
    strands: form.kind === "thread" && form.strands.trim() !== "" ? readStrands(form.strands) : undefined,
    beadSize: form.kind === "beads" ? form.beadSize.trim() || undefined : undefined,
    beadFinish: form.kind === "beads" ? form.beadFinish.trim() || undefined : undefined,
    beadUnit: byGrams ? "grams" : undefined,
    weightGrams: byGrams ? amount(form.grams, editing?.weightGrams) : undefined,
    count: keepCount ? editing.count : 1,
    lots: keepCount ? editing.lots : undefined,
  });
}

// ---- The dye-lots editor ----

export interface LotRow {
  /** Keeps a row's identity while the rows are edited. */
  readonly id: number;
  readonly lot: string;
  readonly skeins: number;
}

export interface LotsDraft {
  readonly rows: readonly LotRow[];
  /** The "No lot number" row. */
  readonly loose: number;
}

export const MAX_LOT_ROWS = MAX_LOTS;

/** The editor's first rows: the entry's lots, or one unnamed row of its count ("a bit left" counts as 1). */
export function lotsDraftOf(entry: StashEntry): LotsDraft {
  if (entry.lots !== undefined && entry.lots.length > 0)
    return {
      rows: entry.lots.map((lot, id) => ({ id, lot: lot.lot, skeins: lot.skeins })),
      loose: unlabelledSkeins(entry),
    };
  return { rows: [{ id: 0, lot: "", skeins: entry.count === "bitLeft" ? 1 : entry.count }], loose: 0 };
}

export const lotsDraftTotal = (draft: LotsDraft): number =>
  draft.rows.reduce((sum, row) => sum + row.skeins, 0) + draft.loose;

/**
 * What saving the rows asks of the store: named rows become lots, unnamed
 * rows join the skeins without a lot number; null when no row is named and
 * the entry had no lots (nothing changes).
 */
export function lotsToSave(
  entry: StashEntry,
  draft: LotsDraft,
): { readonly lots: StashLot[]; readonly unlabelled: number } | null {
  const named = draft.rows.filter((row) => row.lot.trim() !== "");
  if (named.length === 0 && entry.lots === undefined) return null;
  const unnamed = draft.rows.filter((row) => row.lot.trim() === "").reduce((sum, row) => sum + row.skeins, 0);
  return {
    lots: named.map((row) => ({ lot: row.lot.trim(), skeins: row.skeins })),
    unlabelled: Math.min(MAX_STASH_COUNT, draft.loose + unnamed),
  };
}

// ---- The colour square and hue strip ----

export interface SvHue {
  /** Whole degrees 0..359. */
  readonly h: number;
  readonly s: number;
  readonly v: number;
}

const clamp = (n: number, low: number, high: number) => Math.min(high, Math.max(low, n));
const hundredths = (n: number) => Math.round(n * 100) / 100;

/** The square's keys: left and right move saturation, up and down value, by 0.02 (0.1 with Shift). */
export function squareKey(hsv: SvHue, key: string, shift: boolean): SvHue | null {
  const step = shift ? 0.1 : 0.02;
  const move = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, step], ArrowDown: [0, -step] }[key];
  if (!move) return null;
  return { ...hsv, s: hundredths(clamp(hsv.s + move[0], 0, 1)), v: hundredths(clamp(hsv.v + move[1], 0, 1)) };
}

/** The hue strip's keys: the arrows move 5 degrees (30 with Shift), Home and End go to 0 and 359. */
export function hueKey(hsv: SvHue, key: string, shift: boolean): SvHue | null {
  const step = shift ? 30 : 5;
  const h =
    key === "Home"
      ? 0
      : key === "End"
        ? 359
        : key === "ArrowLeft" || key === "ArrowDown"
          ? hsv.h - step
          : key === "ArrowRight" || key === "ArrowUp"
            ? hsv.h + step
            : null;
  return h === null ? null : { ...hsv, h: clamp(h, 0, 359) };
}

/** A channel typed into the RGB entry: a whole number 0 to 255, else null. */
export function readChannel(text: string): number | null {
  const typed = text.trim();
  if (!/^\d{1,3}$/.test(typed)) return null;
  const n = Number(typed);
  return n <= 255 ? n : null;
}
