// The user's library file (`library.json`) read item by item, merged with
// the built-in items, searched, and the ids and names of new items.
import { readStitchAlphabet, validateStitchAlphabet } from "../../fonts";
import { validateBorder, type BorderPattern } from "./borders";
import { BUILTIN_LIBRARY, type LibraryItem, type LibraryKind, type MotifSwatch } from "./items";

export const LIBRARY_FILE = "library.json";
/** The largest side of a motif read from the library file. */
export const MAX_MOTIF_SIDE = 4096;

export interface LibraryFile {
  readonly version: 1;
  readonly items: readonly LibraryItem[];
}

const EPOCH = "1970-01-01T00:00:00.000Z";

const isObject = (v: unknown): v is Record<string, unknown> => !!v && typeof v === "object" && !Array.isArray(v);
const isWhole = (v: unknown, min: number, max: number): v is number =>
  typeof v === "number" && Number.isInteger(v) && v >= min && v <= max;
const stringOr = (v: unknown, fallback: string): string => (typeof v === "string" ? v : fallback);

function readSwatch(value: unknown): MotifSwatch | undefined {
  if (!isObject(value) || !isObject(value.rgb)) return undefined;
  const { r, g, b } = value.rgb;
  if (!isWhole(r, 0, 255) || !isWhole(g, 0, 255) || !isWhole(b, 0, 255)) return undefined;
  return { rgb: { r, g, b }, name: stringOr(value.name, "") };
}

function readMotif(
  v: Record<string, unknown>,
): Pick<LibraryItem & { kind: "motif" }, "cols" | "rows" | "swatches" | "cells"> | undefined {
  // The sides are checked before anything the size of the picture is made.
  if (!isWhole(v.cols, 1, MAX_MOTIF_SIDE) || !isWhole(v.rows, 1, MAX_MOTIF_SIDE)) return undefined;
  const { cols, rows } = v;
  if (!Array.isArray(v.swatches) || !Array.isArray(v.cells) || v.cells.length !== cols * rows) return undefined;
  const swatches: MotifSwatch[] = [];
  for (const s of v.swatches) {
    const swatch = readSwatch(s);
    if (!swatch) return undefined;
    swatches.push(swatch);
  }
  const cells = (v.cells as unknown[]).map((n) => (isWhole(n, 0, swatches.length) ? n : 0));
  return { cols, rows, swatches, cells };
}

function readBorder(value: unknown): BorderPattern | undefined {
  if (!isObject(value) || !Array.isArray(value.side) || !Array.isArray(value.corner)) return undefined;
  if (![...value.side, ...value.corner].every((row) => typeof row === "string")) return undefined;
  const pattern: BorderPattern = {
    id: stringOr(value.id, ""),
    name: stringOr(value.name, stringOr(value.id, "")),
    description: stringOr(value.description, ""),
    width: typeof value.width === "number" ? value.width : 0,
    period: typeof value.period === "number" ? value.period : 0,
    side: value.side as string[],
    corner: value.corner as string[],
    symmetric: value.symmetric === true,
  };
  return validateBorder(pattern).length === 0 ? pattern : undefined;
}

/** One item of the file, normalised, or undefined when it is dropped. */
function readItem(value: unknown): LibraryItem | undefined {
  if (!isObject(value) || typeof value.id !== "string" || value.id === "") return undefined;
  const base = {
    id: value.id,
    name: stringOr(value.name, value.id),
    category: stringOr(value.category, ""),
    tags: Array.isArray(value.tags) ? value.tags.filter((t): t is string => typeof t === "string") : [],
    createdAt: stringOr(value.createdAt, EPOCH),
    updatedAt: stringOr(value.updatedAt, EPOCH),
  };
  switch (value.kind) {
    case "motif": {
      const motif = readMotif(value);
      return motif && { ...base, kind: "motif", ...motif };
    }
    case "alphabet": {
      if (!isObject(value.alphabet) || !isObject(value.alphabet.glyphs)) return undefined;
      const alphabet = readStitchAlphabet(value.alphabet);
      return alphabet && validateStitchAlphabet(alphabet).length === 0
        ? { ...base, kind: "alphabet", alphabet }
        : undefined;
    }
    case "border": {
      const border = readBorder(value.border);
      return border && { ...base, kind: "border", border };
    }
    default:
      return undefined;
  }
}

/**
 * The library file's items: undefined when the file is not an object with
 * `version` 1 and an `items` array (the caller tells that apart from a
 * missing file); items that do not read are dropped.
 */
export function readLibraryFile(value: unknown): LibraryFile | undefined {
  if (!isObject(value) || value.version !== 1 || !Array.isArray(value.items)) return undefined;
  const items: LibraryItem[] = [];
  for (const raw of value.items) {
    const item = readItem(raw);
    if (item) items.push(item);
  }
  return { version: 1, items };
}

/** The file's text: the user's items only, indented by two spaces. */
export function writeLibraryFile(items: readonly LibraryItem[]): string {
  return JSON.stringify(
    {
      version: 1,
      items: items.filter((i) => !i.builtIn).map(({ builtIn: _b, ...item }) => item),
    },
    null,
    2,
  );
}

/**
 * The built-in items in their order, then the user's newest first by
 * `updatedAt`; a user item with a built-in item's id takes its place and
 * is no longer built-in.
 */
export function mergeLibrary(builtIns: readonly LibraryItem[], user: readonly LibraryItem[]): LibraryItem[] {
  const byId = new Map(user.map((item) => [item.id, item]));
  const merged = builtIns.map((item) => {
    const own = byId.get(item.id);
    if (!own) return item;
    byId.delete(item.id);
    return { ...own, builtIn: false };
  });
  const rest = user.filter((item) => byId.get(item.id) === item);
  rest.sort((a, b) => (a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0));
  return [...merged, ...rest];
}

/** The built-in library merged with the user's items. */
export const withBuiltins = (user: readonly LibraryItem[]): LibraryItem[] => mergeLibrary(BUILTIN_LIBRARY, user);

export interface LibraryFilter {
  readonly kind: LibraryKind | "all";
  readonly category?: string;
  readonly query: string;
}

/** The items of the kind and category whose name, category and tags contain the query, ignoring case. */
export function searchLibrary(items: readonly LibraryItem[], filter: LibraryFilter): LibraryItem[] {
  const query = filter.query.trim().toLowerCase();
  return items.filter(
    (item) =>
      (filter.kind === "all" || item.kind === filter.kind) &&
      (filter.category === undefined || item.category === filter.category) &&
      (query === "" || [item.name, item.category, ...item.tags].join(" ").toLowerCase().includes(query)),
  );
}

/** A new item id: the prefix, the time in milliseconds and a random number below 1,000,000, both in base 36. */
export function newLibraryId(prefix: string, now = Date.now(), random = Math.random()): string {
  return `${prefix}.${now.toString(36)}.${Math.floor(random * 1_000_000).toString(36)}`;
}

/** The wanted name, or it followed by " 2" up to " 999" when an item has it already (trimmed, ignoring case). */
export function uniqueName(items: readonly { readonly name: string }[], wanted: string): string {
  const taken = new Set(items.map((i) => i.name.trim().toLowerCase()));
  if (!taken.has(wanted.trim().toLowerCase())) return wanted;
  for (let n = 2; n <= 999; n++) {
    const name = `${wanted} ${n}`;
    if (!taken.has(name.toLowerCase())) return name;
  }
  return wanted;
}
