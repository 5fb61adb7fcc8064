// The built-in clip-art registry: the sets, their licences and every drawing
// with its category, search words, drawing box and digest. Written by
// tools/clipart-sets.mts beside the drawings it lists.
import registryJson from "./registry.json";

export const CLIPART_CATEGORIES = [
  "hearts",
  "flowers",
  "animals",
  "holidays",
  "baby",
  "sports",
  "food",
  "nature",
  "shapes-borders",
  "letters-numbers",
] as const;
export type ClipArtCategory = (typeof CLIPART_CATEGORIES)[number];

export type ClipArtItemStyle = "flat" | "high-contrast" | "bold-geometric" | "folk-nordic" | "stitch-pixel";

/** The licence of the sets drawn for the program itself. */
export const ORIGINAL_ARTWORK = "LicenseRef-Original-Artwork";

export interface ClipArtSet {
  readonly id: string;
  readonly name: string;
  /** An SPDX licence id, or `ORIGINAL_ARTWORK`. */
  readonly licence: string;
  readonly copyright: string;
  /** Replaces the copyright line in the credits. */
  readonly attribution?: string;
  readonly sourceUrl?: string;
  readonly retrieved: string;
  /** The licence text's file under legal/. */
  readonly licenceFile: string;
  /** What was changed in the copies. */
  readonly modified: string;
  readonly dir: string;
}

export interface ClipArtItem {
  /** The set id, a full stop and the file name without ".svg". */
  readonly id: string;
  readonly name: string;
  readonly category: ClipArtCategory;
  /** One to six lower-case search words. */
  readonly tags: readonly string[];
  readonly style: ClipArtItemStyle;
  readonly set: string;
  readonly file: string;
  readonly viewBox: { readonly width: number; readonly height: number };
  /** Hex sha256 of the file. */
  readonly sha256: string;
  readonly sourceUrl?: string;
  readonly sourceCommit?: string;
  readonly retrieved?: string;
}

export interface ClipArtRegistry {
  readonly formatVersion: 1;
  readonly sets: readonly ClipArtSet[];
  readonly items: readonly ClipArtItem[];
}

export const CLIPART_REGISTRY = registryJson as ClipArtRegistry;

// Made on first use, like the drawing table, so that the registry stays out
// of a bundle that reaches this folder without asking for a set.
let setsById: Map<string, ClipArtSet> | undefined;

export function clipArtSet(id: string): ClipArtSet | undefined {
  setsById ??= new Map(CLIPART_REGISTRY.sets.map((set) => [set.id, set]));
  return setsById.get(id);
}

/** The drawing's path in the drawing table: "sets", the set's folder and the file name. */
export function clipArtPath(item: ClipArtItem, registry: ClipArtRegistry = CLIPART_REGISTRY): string | undefined {
  const set = registry.sets.find((s) => s.id === item.set);
  return set ? `sets/${set.dir}/${item.file}` : undefined;
}

export interface ClipArtCredit {
  readonly setId: string;
  readonly name: string;
  readonly licence: string;
  /** The trimmed attribution, else the copyright line. */
  readonly credit: string;
  readonly sourceUrl?: string;
  readonly modified?: string;
}

/** One credit per set under an outside licence, by name and then set id. */
export function clipArtCredits(registry: ClipArtRegistry = CLIPART_REGISTRY): ClipArtCredit[] {
  return registry.sets
    .filter((set) => set.licence !== ORIGINAL_ARTWORK)
    .map((set) => ({
      setId: set.id,
      name: set.name,
      licence: set.licence,
      credit: set.attribution?.trim() || set.copyright,
      ...(set.sourceUrl ? { sourceUrl: set.sourceUrl } : {}),
      ...(set.modified ? { modified: set.modified } : {}),
    }))
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : a.setId < b.setId ? -1 : a.setId > b.setId ? 1 : 0));
}
