// The link between a chart's palette colours and the stash.
import type { Craft } from "../../base/vocabulary";
import { isBeadCraft, type PaletteEntry, type YarnInfo } from "../../document";
import { normalizeShadeCode, type YarnLibrary } from "../../document/yarn-library";
import {
  LIMITS,
  itemKindOf,
  libraryEntryId,
  newOwnId,
  type IdSources,
  type StashEntry,
  type StashItemKind,
} from "./entry";
import { checkStashEntry } from "./check";

type Colour = Pick<PaletteEntry, "key" | "name" | "rgb" | "yarn">;

/** What a chart of the craft is worked in: beads for the bead crafts, thread for cross stitch and diamond painting, else yarn. */
export function stashItemKindOf(craft: Craft): StashItemKind {
  if (isBeadCraft(craft)) return "beads";
  return craft === "crossStitch" || craft === "diamondPainting" ? "thread" : "yarn";
}

/** A colour's item kind from its yarn record: beads with a bead size or finish, thread with strands, else yarn. */
function recordItemKind(yarn: YarnInfo | undefined): StashItemKind {
  if (yarn?.beadSize || yarn?.beadFinish) return "beads";
  return yarn?.strands !== undefined ? "thread" : "yarn";
}

const trimmed = (text: unknown): string => (typeof text === "string" ? text.trim() : "");
const sameText = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The name an own entry of the colour goes by: its yarn's colour name, else the colour's name. */
const ownNameOf = (colour: Colour): string => trimmed(colour.yarn?.colorName) || trimmed(colour.name);

/** The library id the colour's yarn names: its line and code, when the library (if given) has that shade. */
function libraryIdOf(colour: Colour, library: YarnLibrary | undefined): string | undefined {
  const lineId = trimmed(colour.yarn?.lineId);
  const code = normalizeShadeCode(colour.yarn?.colorCode);
  if (lineId === "" || code === "") return undefined;
  const shade = library ? library.findShade(lineId, code) : undefined;
  if (library && !shade) return undefined;
  return libraryEntryId(lineId, shade?.code ?? code);
}

function ownMatches(entry: StashEntry, name: string, brand: string, kind: StashItemKind): boolean {
  if (entry.kind !== "own" || itemKindOf(entry) !== kind || !sameText(entry.name, name)) return false;
  return brand === "" || entry.brand === undefined || sameText(entry.brand, brand);
}

/**
 * The stash entry of a palette colour: the library entry of the shade its
 * yarn names, else the own entry of the item kind (the one given, else the
 * yarn record's) whose name is the colour's and whose brand is the yarn's
 * when both have one, names and brands compared trimmed, ignoring case.
 */
export function stashEntryFor(
  entries: readonly StashEntry[],
  colour: Colour,
  library?: YarnLibrary,
  itemKind?: StashItemKind,
): StashEntry | undefined {
  const libraryId = libraryIdOf(colour, library);
  if (libraryId !== undefined) return entries.find((entry) => entry.id === libraryId);
  const name = ownNameOf(colour);
  const brand = trimmed(colour.yarn?.brand);
  const kind = itemKind ?? recordItemKind(colour.yarn);
  return name === "" ? undefined : entries.find((entry) => ownMatches(entry, name, brand, kind));
}

/** A yarn weight class written as a number or a digit. */
function weightClass(weight: unknown): number | undefined {
  const value = typeof weight === "string" && /^\s*[0-7]\s*$/.test(weight) ? Number(weight) : weight;
  return Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 7 ? (value as number) : undefined;
}

function ownEntryOf(colour: Colour, kind: StashItemKind, ids: IdSources): StashEntry | null {
  const yarn = colour.yarn;
  const text = (value: unknown, max: number) => trimmed(value).slice(0, max).trim() || undefined;
  return checkStashEntry({
    id: newOwnId(ids),
    kind: "own",
    name: text(ownNameOf(colour), LIMITS.name),
    rgb: colour.rgb,
    brand: text(yarn?.brand, LIMITS.brand),
    itemKind: kind === "yarn" ? undefined : kind,
    weight: weightClass(yarn?.weight),
    yardsPerSkein: yarn?.yardsPerSkein,
    strands: yarn?.strands,
    beadSize: text(yarn?.beadSize, LIMITS.bead),
    beadFinish: text(yarn?.beadFinish, LIMITS.bead),
    count: 1,
  });
}

/**
 * New entries, one skein each, for the used palette colours the stash does
 * not hold yet: library entries for shades of the library, own entries of
 * the chart's item kind for the rest. A shade or own name that several
 * colours share is made once.
 */
export function stashEntriesFromChart(
  entries: readonly StashEntry[],
  palette: readonly Colour[],
  isUsed: (key: number) => boolean,
  library: YarnLibrary,
  itemKind: StashItemKind,
  ids: IdSources = {},
): StashEntry[] {
  const made: StashEntry[] = [];
  const taken = new Set<string>();
  for (const colour of palette) {
    if (!isUsed(colour.key) || stashEntryFor(entries, colour, library, itemKind)) continue;
    const libraryId = libraryIdOf(colour, library);
    const once = libraryId ?? `${itemKind}\n${ownNameOf(colour).toLowerCase()}`;
    if (taken.has(once)) continue;
    const entry =
      libraryId !== undefined
        ? checkStashEntry({
            kind: "library",
            lineId: trimmed(colour.yarn?.lineId),
            code: colour.yarn?.colorCode,
            count: 1,
          })
        : ownEntryOf(colour, itemKind, ids);
    if (entry === null) continue;
    taken.add(once);
    made.push(entry);
  }
  return made;
}
