// The records of the user's stash: library and own entries with their dye
// lots, the limits every entry is held to, and the entries' ids.
import type { Rgb } from "../../base/vocabulary";

/** Less than a skein left. */
export type BitLeft = "bitLeft";
export type StashCount = BitLeft | number;

export const MAX_STASH_COUNT = 999;
export const MAX_LOTS = 20;

/** A dye lot: the lot number from the label and the skeins of it. */
export interface StashLot {
  readonly lot: string;
  readonly skeins: number;
}

export type StashItemKind = "yarn" | "thread" | "beads";

/** A shade of the built-in yarn library, by line and normalised code. */
export interface LibraryStashEntry {
  /** `lib:` + line id + ":" + code; one shade is in the stash at most once. */
  readonly id: string;
  readonly kind: "library";
  readonly lineId: string;
  readonly code: string;
  readonly count: StashCount;
  /** Absent when empty. */
  readonly lots?: readonly StashLot[];
}

/** Yarn, thread or beads the library does not hold. */
export interface OwnStashEntry {
  readonly id: string;
  readonly kind: "own";
  readonly name: string;
  readonly rgb: Rgb;
  readonly brand?: string;
  /** Absent means yarn. */
  readonly itemKind?: "thread" | "beads";
  /** Craft Yarn Council class 0 to 7. */
  readonly weight?: number;
  readonly yardsPerSkein?: number;
  /** Thread only. */
  readonly strands?: number;
  /** Beads only. */
  readonly beadSize?: string;
  readonly beadFinish?: string;
  /** Beads only; absent means counted by number. */
  readonly beadUnit?: "grams";
  /** Grams in a package, only with `beadUnit` "grams". */
  readonly weightGrams?: number;
  readonly count: StashCount;
  /** Absent when empty; never on beads counted by grams. */
  readonly lots?: readonly StashLot[];
}

export type StashEntry = LibraryStashEntry | OwnStashEntry;

/** The stored text limits, tested before trimming. */
export const LIMITS = {
  lineId: 120,
  code: 40,
  ownId: 80,
  name: 80,
  brand: 80,
  bead: 40,
  lot: 24,
  yardsPerSkein: 100_000,
  weightGrams: 100_000,
  strands: 12,
} as const;

export const OWN_ID_PREFIX = "own:";

export const libraryEntryId = (lineId: string, code: string): string => `lib:${lineId}:${code}`;

export const itemKindOf = (entry: StashEntry): StashItemKind =>
  entry.kind === "library" ? "yarn" : (entry.itemKind ?? "yarn");

/** Beads counted by the gram: their count is packages, and they carry no lots. */
export const countedByGrams = (entry: StashEntry): boolean =>
  entry.kind === "own" && entry.itemKind === "beads" && entry.beadUnit === "grams";

let ownIdCounter = 0;

export interface IdSources {
  /** Milliseconds since the epoch. */
  readonly now?: () => number;
  /** 0 ≤ n < 1. */
  readonly random?: () => number;
}

/**
 * A new own entry's id: `own:`, then in base 36 the time in milliseconds, a
 * counter of the ids made in this run (modulo 1,000,000) and a random number
 * below 1,000,000.
 */
export function newOwnId({ now = Date.now, random = Math.random }: IdSources = {}): string {
  ownIdCounter = (ownIdCounter + 1) % 1_000_000;
  const time = Math.floor(now()).toString(36);
  const noise = Math.floor(random() * 1_000_000).toString(36);
  return `${OWN_ID_PREFIX}${time}${ownIdCounter.toString(36)}${noise}`;
}
