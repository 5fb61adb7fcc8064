// The checks every stash entry passes, on reading the file and on every
// change: a failing optional field is left out, a failing required one
// drops the entry. Entries are built afresh, field by field, from the own
// properties of what was read, never copied from it.
import type { Rgb } from "../../base/vocabulary";
import { normalizeShadeCode } from "../../document/yarn-library";
import { ownValue } from "../amounts/numbers";
import {
  LIMITS,
  OWN_ID_PREFIX,
  libraryEntryId,
  type LibraryStashEntry,
  type OwnStashEntry,
  type StashEntry,
  type StashLot,
} from "./entry";
import { countWithLots, isStashCount, limitedText, normalizeLots } from "./lots";

const isRecord = (value: unknown): value is object =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const isByte = (value: unknown): value is number =>
  Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 255;

const isWholeIn = (value: unknown, min: number, max: number): value is number =>
  Number.isInteger(value) && (value as number) >= min && (value as number) <= max;

/** Finite, above 0 and at most `max`. */
const isAmountUpTo = (value: unknown, max: number): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0 && value <= max;

function rgbOf(value: unknown): Rgb | undefined {
  const [r, g, b] = [ownValue(value, "r"), ownValue(value, "g"), ownValue(value, "b")];
  return isRecord(value) && isByte(r) && isByte(g) && isByte(b) ? { r, g, b } : undefined;
}

/** A stored shade code: a finite number or a text of 1 to 40 characters, normalised; nothing when it fails. */
function codeOf(value: unknown): string | undefined {
  const stored = typeof value === "number" && Number.isFinite(value) ? String(value) : value;
  if (typeof stored !== "string" || stored.length < 1 || stored.length > LIMITS.code) return undefined;
  const code = normalizeShadeCode(stored);
  return code === "" ? undefined : code;
}

function lotsPart(lots: readonly StashLot[]): { lots?: readonly StashLot[] } {
  return lots.length > 0 ? { lots } : {};
}

function libraryEntry(value: object): LibraryStashEntry | null {
  const lineId = limitedText(ownValue(value, "lineId"), LIMITS.lineId);
  const code = codeOf(ownValue(value, "code"));
  const count = ownValue(value, "count");
  if (lineId === undefined || code === undefined || !isStashCount(count)) return null;
  const lots = normalizeLots(ownValue(value, "lots"));
  return {
    id: libraryEntryId(lineId, code),
    kind: "library",
    lineId,
    code,
    count: countWithLots(count, lots),
    ...lotsPart(lots),
  };
}

function ownEntry(value: object): OwnStashEntry | null {
  const id = ownValue(value, "id");
  const name = limitedText(ownValue(value, "name"), LIMITS.name);
  const rgb = rgbOf(ownValue(value, "rgb"));
  const count = ownValue(value, "count");
  const idFits = typeof id === "string" && id.startsWith(OWN_ID_PREFIX) && id.length <= LIMITS.ownId;
  if (!idFits || name === undefined || rgb === undefined || !isStashCount(count)) return null;

  const stored = ownValue(value, "itemKind");
  const itemKind = stored === "thread" || stored === "beads" ? stored : undefined;
  const brand = limitedText(ownValue(value, "brand"), LIMITS.brand);
  const weight = ownValue(value, "weight");
  const yardsPerSkein = ownValue(value, "yardsPerSkein");
  const strands = ownValue(value, "strands");
  const beads = itemKind === "beads";
  const beadSize = beads ? limitedText(ownValue(value, "beadSize"), LIMITS.bead) : undefined;
  const beadFinish = beads ? limitedText(ownValue(value, "beadFinish"), LIMITS.bead) : undefined;
  const byGrams = beads && ownValue(value, "beadUnit") === "grams";
  const weightGrams = ownValue(value, "weightGrams");
  const lots = byGrams ? [] : normalizeLots(ownValue(value, "lots"));
  return {
    id,
    kind: "own",
    name,
    rgb,
    ...(brand !== undefined ? { brand } : {}),
    ...(itemKind !== undefined ? { itemKind } : {}),
    ...(isWholeIn(weight, 0, 7) ? { weight } : {}),
    ...(isAmountUpTo(yardsPerSkein, LIMITS.yardsPerSkein) ? { yardsPerSkein } : {}),
    ...(itemKind === "thread" && isWholeIn(strands, 1, LIMITS.strands) ? { strands } : {}),
    ...(beadSize !== undefined ? { beadSize } : {}),
    ...(beadFinish !== undefined ? { beadFinish } : {}),
    ...(byGrams ? { beadUnit: "grams" as const } : {}),
    ...(byGrams && isAmountUpTo(weightGrams, LIMITS.weightGrams) ? { weightGrams } : {}),
    count: countWithLots(count, lots),
    ...lotsPart(lots),
  };
}

/**
 * The entry as the stash keeps it, keys in the stored order; null when a
 * required field fails. A library entry's id is rebuilt from its line and
 * normalised code, whatever id it came with.
 */
export function checkStashEntry(value: unknown): StashEntry | null {
  if (!isRecord(value)) return null;
  const kind = ownValue(value, "kind");
  if (kind === "library") return libraryEntry(value);
  if (kind === "own") return ownEntry(value);
  return null;
}
