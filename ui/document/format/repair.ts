import type { Fabric, Gauge, InstructionSettings, PaletteEntry, PatternMeta } from "../pattern/types";
import { describeValue } from "./describe";
import { isColorRecord, isObject } from "./fatal-checks";
import { NOTES_LIMIT, sanitizeNotes } from "./import-safety";

/**
 * Field repairs of the chart text reader. Each takes a value as parsed and
 * returns what the chart gets, noting every change it made through `warn`
 * ("{field path}: {note}"). Fatal faults are checked before these run.
 */
export type Warn = (line: string) => void;

const META_TEXTS = ["title", "designer", "copyright", "notes", "createdAt", "updatedAt"] as const;

export function repairMeta(value: unknown, warn: Warn): { meta: PatternMeta; notesCut: boolean } {
  if (!isObject(value)) warn("meta: missing; using empty metadata");
  const meta: Record<string, unknown> = isObject(value) ? { ...value } : {};
  for (const key of META_TEXTS) {
    if (meta[key] === undefined) meta[key] = "";
    else if (typeof meta[key] !== "string") {
      warn(`meta.${key}: not a string; cleared`);
      meta[key] = "";
    }
  }
  for (const key of ["hook", "notions"] as const) {
    if (key in meta && typeof meta[key] !== "string") {
      warn(`meta.${key}: not a string; cleared`);
      delete meta[key];
    }
  }
  const notes = meta.notes as string;
  meta.notes = sanitizeNotes(notes, "plain", NOTES_LIMIT);
  const notesCut = notes.length > NOTES_LIMIT;
  if (notesCut) warn(`meta.notes: capped at ${NOTES_LIMIT} characters; opened view-only`);
  return { meta: meta as PatternMeta, notesCut };
}

const STRAND_WARNING =
  "The thread strand count must be a positive whole number. Its automatic amount is unavailable until corrected.";

/** Entries have passed the fatal checks: objects with a valid, unique key and colour. */
export function repairPaletteEntry(value: Record<string, unknown>, i: number, warn: Warn): PaletteEntry {
  const entry: Record<string, unknown> = { ...value };
  for (const key of ["name", "abbrev", "symbolId"] as const) {
    if (typeof entry[key] !== "string") {
      warn(`palette[${i}].${key}: not a string; cleared`);
      entry[key] = "";
    }
  }
  if (!(typeof entry.order === "number" && Number.isFinite(entry.order))) {
    warn(`palette[${i}].order: missing; using array position`);
    entry.order = i;
  }
  const yarn = entry.yarn;
  if (
    isObject(yarn) &&
    yarn.strands !== undefined &&
    !(Number.isInteger(yarn.strands) && (yarn.strands as number) > 0)
  ) {
    warn(`palette[${i}].yarn.strands: ${STRAND_WARNING}`);
  }
  return entry as unknown as PaletteEntry;
}

const INSTRUCTION_CHOICES = {
  startCorner: ["bottomRight", "bottomLeft", "topRight", "topLeft"],
  leftHanded: [false, true],
  rowOrder: ["alternating", "leftToRight", "rightToLeft"],
  rowNumbering: ["bottomUp", "topDown"],
  colorNaming: ["letters", "names", "full"],
  terms: ["US", "UK"],
  c2cTile: ["dc", "hdc", "sc"],
} as const;

/** Optional members: a bad value is removed with its own note. */
const INSTRUCTION_OPTIONALS: readonly { key: string; allowed: readonly unknown[]; note: string }[] = [
  { key: "rowStitch", allowed: ["sc", "hdc", "dc", "tr"], note: "using sc" },
  { key: "workDirection", allowed: ["rows", "sideToSide"], note: "not answered" },
  { key: "stitchesTurned", allowed: [true, false], note: "not answered" },
];

/** The reader's defaults do not depend on the craft: the file says what it says. */
function readerDefaults(): Record<string, unknown> {
  return Object.fromEntries(Object.entries(INSTRUCTION_CHOICES).map(([key, allowed]) => [key, allowed[0]]));
}

export function repairInstructions(value: unknown, warn: Warn): InstructionSettings {
  if (!isObject(value)) {
    warn("instructions: missing; using defaults");
    return readerDefaults() as unknown as InstructionSettings;
  }
  const out: Record<string, unknown> = { ...value };
  for (const [key, allowed] of Object.entries(INSTRUCTION_CHOICES)) {
    if (!(allowed as readonly unknown[]).includes(out[key])) {
      warn(`instructions.${key}: invalid ${describeValue(out[key])}; using default`);
      out[key] = allowed[0];
    }
  }
  for (const { key, allowed, note } of INSTRUCTION_OPTIONALS) {
    if (key in out && !allowed.includes(out[key])) {
      warn(`instructions.${key}: invalid ${describeValue(out[key])}; ${note}`);
      delete out[key];
    }
  }
  return out as unknown as InstructionSettings;
}

const isPositive = (v: unknown) => typeof v === "number" && Number.isFinite(v) && v > 0;

export function repairGauge(value: unknown, warn: Warn): Gauge | undefined {
  if (value === undefined) return undefined;
  if (
    isObject(value) &&
    [value.stitchesPer4in, value.rowsPer4in, value.cellStitches, value.cellRows].every(isPositive)
  ) {
    return { ...value } as unknown as Gauge;
  }
  warn("gauge: invalid; ignored");
  return undefined;
}

export function repairFabric(value: unknown, warn: Warn): Fabric | undefined {
  if (value === undefined) return undefined;
  if (isObject(value) && isPositive(value.count) && isColorRecord(value.color)) {
    return { ...value } as unknown as Fabric;
  }
  warn("fabric: invalid; ignored");
  return undefined;
}
