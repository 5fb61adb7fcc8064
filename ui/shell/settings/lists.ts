import type { SavedGradient } from "./types";
import { isRecord } from "./read";

const NOTES_PREFIX = "notes:";
const NOTES_ENTRY_LIMIT = 8192;
const NOTES_ENTRIES_KEPT = 500;

/**
 * Dismissed hint ids: strings only, of duplicates the last one kept, and the
 * per-chart "notes:" ids limited to the 500 latest of at most 8192
 * characters each. Answers the very same list when nothing is dropped.
 */
export function normalizeDismissedHints(value: unknown): readonly string[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const kept: string[] = [];
  let notes = 0;
  for (let i = value.length - 1; i >= 0; i--) {
    const id: unknown = value[i];
    if (typeof id !== "string" || seen.has(id)) continue;
    seen.add(id);
    if (id.startsWith(NOTES_PREFIX)) {
      if (id.length > NOTES_ENTRY_LIMIT || notes >= NOTES_ENTRIES_KEPT) continue;
      notes++;
    }
    kept.push(id);
  }
  kept.reverse();
  return kept.length === value.length ? (value as string[]) : kept;
}

export const SELECTION_MENU_ITEMS = [
  "cut",
  "copy",
  "paste",
  "deselect",
  "erase",
  "color",
  "pick",
  "whereUsed",
  "selectAllColor",
  "replaceColor",
  "mergeColor",
  "noStitch",
  "closeLines",
  "outline",
  "flipH",
  "flipV",
  "rotateLeft",
  "rotateRight",
  "crop",
  "zoom",
  "fillHere",
  "zoomFit",
  "insertRowAbove",
  "insertRowBelow",
  "insertColLeft",
  "insertColRight",
  "deleteRow",
  "deleteCol",
] as const;
export const PIECE_MENU_ITEMS = [
  "place",
  "rotateLeft",
  "rotateRight",
  "flipH",
  "flipV",
  "copy",
  "cut",
  "cancel",
] as const;
export const TEXT_MENU_ITEMS = ["editWords", "copy", "deleteText"] as const;

export const DEFAULT_SELECTION_MENU: readonly string[] = [
  "copy",
  "paste",
  "erase",
  "color",
  "closeLines",
  "insertRowAbove",
  "insertRowBelow",
  "insertColLeft",
  "insertColRight",
];
export const DEFAULT_PIECE_MENU: readonly string[] = ["place", "rotateRight", "flipH", "copy", "cancel"];
export const DEFAULT_TEXT_MENU: readonly string[] = [...TEXT_MENU_ITEMS];

/** Selection menus that were once the default; a stored copy of one becomes today's default. */
const EARLIER_SELECTION_DEFAULTS: readonly (readonly string[])[] = [
  ["erase", "color"],
  ["copy", "paste", "erase", "color"],
  ["copy", "paste", "erase", "color", "insertRowAbove", "insertRowBelow", "insertColLeft", "insertColRight"],
];

/** A stored menu: the catalogue's known ids in the user's order, each once; not a list gives the default. */
function normalizeMenu(value: unknown, catalogue: readonly string[], fallback: readonly string[]): readonly string[] {
  if (!Array.isArray(value)) return fallback;
  const kept: string[] = [];
  for (const id of value) {
    if (typeof id === "string" && catalogue.includes(id) && !kept.includes(id)) kept.push(id);
  }
  return kept;
}

const sameList = (a: readonly unknown[], b: readonly unknown[]) =>
  a.length === b.length && a.every((item, i) => item === b[i]);

export function normalizeSelectionMenu(value: unknown): readonly string[] {
  if (Array.isArray(value) && EARLIER_SELECTION_DEFAULTS.some((earlier) => sameList(earlier, value)))
    return DEFAULT_SELECTION_MENU;
  return normalizeMenu(value, SELECTION_MENU_ITEMS, DEFAULT_SELECTION_MENU);
}

export const normalizePieceMenu = (value: unknown) => normalizeMenu(value, PIECE_MENU_ITEMS, DEFAULT_PIECE_MENU);
export const normalizeTextMenu = (value: unknown) => normalizeMenu(value, TEXT_MENU_ITEMS, DEFAULT_TEXT_MENU);

export const MAX_USER_GRADIENTS = 100;
const GRADIENT_TYPES: readonly unknown[] = ["linear", "radial", "angle", "reflected", "diamond"];
const GRADIENT_BLENDS: readonly unknown[] = ["bands", "dither", "confetti"];

const isColor = (value: unknown) => isRecord(value) && [value.r, value.g, value.b].every((c) => typeof c === "number");
const isStop = (value: unknown) => isRecord(value) && typeof value.location === "number" && isColor(value.color);

function isSavedGradient(value: unknown): value is SavedGradient {
  if (!isRecord(value)) return false;
  const { name, type, blend, steps, stops } = value;
  return (
    typeof name === "string" &&
    GRADIENT_TYPES.includes(type) &&
    GRADIENT_BLENDS.includes(blend) &&
    typeof steps === "number" &&
    steps >= 2 &&
    steps <= 12 &&
    Array.isArray(stops) &&
    stops.length >= 2 &&
    stops.every(isStop)
  );
}

/** The first 100 well-formed saved gradients, unchanged; anything but a list gives none. */
export function normalizeUserGradients(value: unknown): readonly SavedGradient[] {
  if (!Array.isArray(value)) return [];
  return value.filter(isSavedGradient).slice(0, MAX_USER_GRADIENTS);
}
