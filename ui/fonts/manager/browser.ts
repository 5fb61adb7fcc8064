// The font browser's model: each web-font family as an entry with its kind,
// styles, feels and readable minimum, the filters and search, the two
// orders, similar fonts, the preview cache and the size of a download.
import type { LetteringSettings } from "./settings";

export type BrowserKind = "blocky" | "sans" | "serif" | "display" | "script" | "mono";
export const BROWSER_KINDS: readonly BrowserKind[] = ["blocky", "sans", "serif", "display", "script", "mono"];
export type BrowserWidth = "narrow" | "normal" | "wide";
export type BrowserSort = "best" | "az";

/** Results shown at a time; "more" adds as many again. */
export const BROWSER_PAGE = 36;
/** The readable minimum an unknown one sorts as. */
const UNKNOWN_MIN = 99;

/** Feel ids and the list's feel tags each one matches. */
export const FEELS: Readonly<Record<string, readonly string[]>> = {
  playful: ["Playful"],
  cute: ["Cute"],
  kids: ["Childlike"],
  happy: ["Happy"],
  calm: ["Calm"],
  elegant: ["Fancy", "Sophisticated"],
  vintage: ["Vintage"],
  bold: ["Loud"],
  rugged: ["Rugged"],
  futuristic: ["Futuristic"],
  artistic: ["Artistic"],
  clean: ["Business"],
};

/** The feel ids of a family's tags, in the table's order. */
export const feelIdsOf = (tags: readonly string[]): string[] =>
  Object.keys(FEELS).filter((id) => FEELS[id].some((tag) => tags.includes(tag)));

/** One family of the browser, whatever store lists it. */
export interface BrowserEntry {
  readonly familyId: string;
  readonly name: string;
  readonly kind: BrowserKind;
  /** The family's categories as the catalogue writes them (SANS_SERIF …); the first decides the stitch score. */
  readonly category: string;
  readonly weights: readonly number[];
  readonly italic: boolean;
  readonly variable: boolean;
  /** Unknown counts as without for the "has lowercase" filter. */
  readonly lowercase?: boolean;
  readonly width?: BrowserWidth;
  readonly feels: readonly string[];
  /** The readable minimum: a number of rows, null when never clear, undefined while unmeasured. */
  readonly minRows: number | null | undefined;
}

const KIND_OF_CATEGORY: Readonly<Record<string, BrowserKind>> = {
  SANS_SERIF: "sans",
  SERIF: "serif",
  DISPLAY: "display",
  HANDWRITING: "script",
  MONOSPACE: "mono",
};

/** "blocky" for a pixel font, else the kind of its category, else sans. */
export const browserKind = (category: string, pixel: boolean): BrowserKind =>
  pixel ? "blocky" : (KIND_OF_CATEGORY[category] ?? "sans");

/** Styles of an entry: its weights, doubled when it has italic. */
export const browserStyles = (entry: BrowserEntry): number => entry.weights.length * (entry.italic ? 2 : 1);

/** The setting `stitchScore` of its category (0 when missing), plus `heavyAxis` with a weight of 700 or more. */
export function stitchScore(entry: BrowserEntry, scores: LetteringSettings["stitchScore"]): number {
  const table = scores as Readonly<Record<string, number>>;
  const base =
    Object.hasOwn(table, entry.category) && entry.category !== "heavyAxis" ? table[entry.category] : table.other;
  return (base ?? 0) + (entry.weights.some((w) => w >= 700) ? scores.heavyAxis : 0);
}

export interface BrowserFilter {
  readonly kinds: ReadonlySet<BrowserKind>;
  readonly feels: ReadonlySet<string>;
  readonly weightFrom: number;
  readonly weightTo: number;
  readonly widths: ReadonlySet<BrowserWidth>;
  /** 1 (any), 2, 4 or 8. */
  readonly minStyles: number;
  readonly italic: boolean;
  readonly lowercase: boolean;
  readonly variable: boolean;
  /** Hides the entries known not to be clear at the size. */
  readonly clearAt: boolean;
  readonly query: string;
}

export const NO_BROWSER_FILTER: BrowserFilter = {
  kinds: new Set(),
  feels: new Set(),
  weightFrom: 100,
  weightTo: 900,
  widths: new Set(),
  minStyles: 1,
  italic: false,
  lowercase: false,
  variable: false,
  clearAt: false,
  query: "",
};

/** Clear at `size` rows: true, false, or undefined while unmeasured. */
export function clearAt(entry: BrowserEntry, size: number): boolean | undefined {
  if (entry.minRows === undefined) return undefined;
  return entry.minRows !== null && entry.minRows <= size;
}

export interface BrowserContext {
  readonly size: number;
  /** The setting `fontFeelTags`: feels are filtered and searched only when on. */
  readonly feelsOn: boolean;
  /** The words a kind and a feel are called on screen, lower-cased for search. */
  readonly kindWord: (kind: BrowserKind) => string;
  readonly feelWord: (feel: string) => string;
}

/** Whether the entry passes every chosen filter and the search. */
export function passesFilter(entry: BrowserEntry, filter: BrowserFilter, context: BrowserContext): boolean {
  if (filter.kinds.size > 0 && !filter.kinds.has(entry.kind)) return false;
  if (context.feelsOn && filter.feels.size > 0 && !entry.feels.some((f) => filter.feels.has(f))) return false;
  if (filter.weightFrom > 100 || filter.weightTo < 900) {
    if (!entry.weights.some((w) => w >= filter.weightFrom && w <= filter.weightTo)) return false;
  }
  if (filter.widths.size > 0 && (!entry.width || !filter.widths.has(entry.width))) return false;
  if (browserStyles(entry) < filter.minStyles) return false;
  if ((filter.lowercase && entry.lowercase !== true) || (filter.italic && !entry.italic)) return false;
  if (filter.variable && !entry.variable) return false;
  if (filter.clearAt && clearAt(entry, context.size) === false) return false;
  const words = filter.query.toLowerCase().split(/\s+/).filter(Boolean);
  if (words.length === 0) return true;
  const text = [entry.name, context.kindWord(entry.kind), ...(context.feelsOn ? entry.feels.map(context.feelWord) : [])]
    .join(" ")
    .toLowerCase();
  return words.every((w) => text.includes(w));
}

/**
 * The entries in the chosen order. "best": the ones known to be clear at the
 * size, then the unmeasured, then the ones known not to be; clear and unclear
 * by readable minimum, stitch score (higher first) and name, unmeasured by
 * score and name. "az": by name alone.
 */
export function orderEntries(
  entries: readonly BrowserEntry[],
  sort: BrowserSort,
  size: number,
  scores: LetteringSettings["stitchScore"],
): BrowserEntry[] {
  const byName = (a: BrowserEntry, b: BrowserEntry) => a.name.localeCompare(b.name);
  if (sort === "az") return [...entries].sort(byName);
  const rank = (e: BrowserEntry) => {
    const clear = clearAt(e, size);
    return clear === true ? 0 : clear === undefined ? 1 : 2;
  };
  const score = new Map(entries.map((e) => [e, stitchScore(e, scores)]));
  const min = (e: BrowserEntry) => e.minRows ?? UNKNOWN_MIN;
  return [...entries].sort(
    (a, b) =>
      rank(a) - rank(b) ||
      (rank(a) === 1 ? 0 : min(a) - min(b)) ||
      (score.get(b) ?? 0) - (score.get(a) ?? 0) ||
      byName(a, b),
  );
}

/** Up to 3 other entries of the same kind whose readable minimum is known and at most the size, in the given order. */
export function similarEntries(entry: BrowserEntry, ordered: readonly BrowserEntry[], size: number): BrowserEntry[] {
  return ordered
    .filter((e) => e.familyId !== entry.familyId && e.kind === entry.kind && clearAt(e, size) === true)
    .slice(0, 3);
}

const MIB = 1_048_576;

/** A download's size: MB with one decimal from 1 MiB up, else whole KB (at least 1). */
export const downloadSizeText = (bytes: number): string =>
  bytes >= MIB ? `${(bytes / MIB).toFixed(1)} MB` : `${Math.max(1, Math.round(bytes / 1024))} KB`;

/**
 * Previews by family and sample, at most `limit` (the oldest dropped first);
 * a failed preview is remembered as failed until it is dropped.
 */
export class PreviewCache<T> {
  private readonly held = new Map<string, T | "failed">();

  constructor(private readonly limit = 240) {}

  private static key(familyId: string, sample: string): string {
    return `${familyId}\n${sample}`;
  }

  get(familyId: string, sample: string): T | "failed" | undefined {
    return this.held.get(PreviewCache.key(familyId, sample));
  }

  set(familyId: string, sample: string, value: T | "failed"): void {
    const key = PreviewCache.key(familyId, sample);
    this.held.delete(key);
    this.held.set(key, value);
    if (this.held.size > this.limit) this.held.delete(this.held.keys().next().value as string);
  }
}
