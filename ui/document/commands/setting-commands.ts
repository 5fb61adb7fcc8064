import type { Craft } from "../../base/vocabulary";
import { deepEqual, PatternFieldsEdit, type FieldValues } from "../edits/fields-edit";
import type { DocumentCommand } from "../edits/types";
import { CoreError } from "../pattern/errors";
import { checkFabric, checkGauge } from "../pattern/checks";
import { cellAspectFor, defaultGaugeByCraft, defaultInstructions, gridOffsetFor, isCraft } from "../pattern/crafts";
import { pieceConstructionDirection } from "../features/garment-piece/direction";
import type { Fabric, Gauge, Grid, InstructionFormat, InstructionSettings, Pattern, Units } from "../pattern/types";

function fieldsCommand(type: string, label: string, values: (pattern: Pattern) => FieldValues): DocumentCommand {
  return { type, label, apply: ({ pattern }) => PatternFieldsEdit.apply(pattern, values(pattern)) };
}

type MetaPatch = Readonly<Record<string, string | undefined>>;

/** Lays text values over the chart's information (title, designer, notes, …). */
export function setMeta(patch: MetaPatch): DocumentCommand {
  const copy = { ...patch };
  return fieldsCommand("setMeta", "Edit pattern info", (pattern) => {
    const given: Record<string, string> = {};
    for (const [field, value] of Object.entries(copy)) {
      if (value === undefined) continue;
      if (typeof value !== "string") throw new CoreError("INVALID_ARGUMENT", `meta.${field} must be a string.`);
      given[field] = value;
    }
    return [["meta", { ...pattern.meta, ...given }]];
  });
}

/** The grid with a new aspect and offset, or the same grid when neither changes. */
function regrid(grid: Grid, cellAspect: number, offset: Grid["offset"] | "none"): Grid {
  const currentOffset = grid.offset ?? "none";
  if (grid.cellAspect === cellAspect && currentOffset === offset) return grid;
  const { offset: _dropped, ...rest } = grid;
  return offset === "none" ? { ...rest, cellAspect } : { ...rest, cellAspect, offset };
}

/**
 * The cell aspect of a craft and gauge on this chart. A garment piece drawn
 * as worn in a sideways band has the piece's rows as its columns, so its
 * cells are the gauge's turned round.
 */
function chartCellAspect(pattern: Pattern, craft: Craft, gauge: Gauge | undefined): number {
  const aspect = cellAspectFor(craft, gauge);
  return pieceConstructionDirection(pattern)?.kind === "sidewaysBand" ? 1 / aspect : aspect;
}

/** Sets or (with nothing) removes the gauge; the cell aspect follows it. */
export function setGauge(gauge: Gauge | undefined): DocumentCommand {
  const copy = gauge ? { ...gauge } : undefined;
  return fieldsCommand("setGauge", "Set gauge", (pattern) => {
    if (copy) checkGauge(copy);
    const grid = regrid(pattern.grid, chartCellAspect(pattern, pattern.craft, copy), pattern.grid.offset ?? "none");
    return [
      ["gauge", copy],
      ["grid", grid],
    ];
  });
}

/**
 * Changes the craft. A gauge that was the old craft's default follows to the
 * new craft's default, a gauge the user chose stays; the grid takes the new
 * craft's cell aspect (turned for a sideways band) and staggering; the row
 * order follows only while it is still the old craft's default.
 */
export function setCraft(craft: Craft, options: { readonly gauge?: Gauge } = {}): DocumentCommand {
  const given = options.gauge ? { ...options.gauge } : undefined;
  return fieldsCommand("setCraft", "Change craft", (pattern) => {
    if (!isCraft(craft)) throw new CoreError("INVALID_ARGUMENT", `Unknown craft mode "${String(craft)}".`);
    if (given) checkGauge(given);
    const values: [keyof Pattern, unknown][] = [["craft", craft]];
    let gauge = pattern.gauge;
    if (craft === "crossStitch") {
      if (!pattern.fabric) values.push(["fabric", { count: 14, color: { r: 255, g: 255, b: 255 } }]);
    } else {
      const followsDefault = !pattern.gauge || deepEqual(pattern.gauge, defaultGaugeByCraft(pattern.craft));
      gauge = given ?? (followsDefault ? defaultGaugeByCraft(craft) : pattern.gauge);
      values.push(["gauge", gauge]);
    }
    values.push(["grid", regrid(pattern.grid, chartCellAspect(pattern, craft, gauge), gridOffsetFor(craft))]);
    const oldDefault = defaultInstructions(pattern.craft).rowOrder;
    const newDefault = defaultInstructions(craft).rowOrder;
    if (oldDefault !== newDefault && pattern.instructions.rowOrder === oldDefault) {
      values.push(["instructions", { ...pattern.instructions, rowOrder: newDefault }]);
    }
    return values as FieldValues;
  });
}

const SETTING_VALUES: Readonly<Record<string, readonly unknown[]>> = {
  startCorner: ["bottomRight", "bottomLeft", "topRight", "topLeft"],
  leftHanded: [true, false],
  rowOrder: ["alternating", "leftToRight", "rightToLeft"],
  rowNumbering: ["bottomUp", "topDown"],
  colorNaming: ["letters", "names", "full"],
  terms: ["US", "UK"],
  c2cTile: ["dc", "hdc", "sc"],
  rowStitch: ["sc", "hdc", "dc", "tr"],
  knitConstruction: ["flat", "inTheRound"],
  workDirection: ["rows", "sideToSide"],
  stitchesTurned: [true, false],
};

export const INSTRUCTION_FORMAT_PRESETS = ["marrowlace", "braced", "letters", "full-yarn", "custom"] as const;

export type InstructionSettingsPatch = {
  readonly [K in keyof InstructionSettings]?: K extends "format"
    ? InstructionSettings[K] | null
    : InstructionSettings[K];
};

function invalidSetting(key: string, value: unknown): CoreError {
  const text = typeof value === "object" && value !== null ? JSON.stringify(value) : String(value);
  return new CoreError("INVALID_ARGUMENT", `Invalid instruction setting ${key}=${text}.`);
}

/**
 * Turns a format record into the one to store, or lists what is wrong with
 * it. The instructions subsystem owns the format's rules and hands this in;
 * the document core does not import it.
 */
export type InstructionFormatNormalizer = (
  value: unknown,
  settings: InstructionSettings,
) => { readonly format: InstructionFormat; readonly problems: readonly string[] };

export interface InstructionSettingsOptions {
  readonly normalizeFormat?: InstructionFormatNormalizer;
}

/**
 * Changes written-instruction settings. A format is removed with null or set
 * to a bare preset; any other format record is stored as the normaliser
 * makes it (judged against the patched settings) and refused when it has
 * problems, or refused outright when no normaliser is given.
 */
export function setInstructionSettings(
  settings: InstructionSettingsPatch,
  options: InstructionSettingsOptions = {},
): DocumentCommand {
  const copy = structuredClone(settings);
  const { normalizeFormat } = options;
  return fieldsCommand("setInstructionSettings", "Instruction settings", (pattern) => {
    const next: Record<string, unknown> = { ...pattern.instructions };
    let formatRecord: unknown;
    for (const [key, value] of Object.entries(copy)) {
      if (value === undefined) continue;
      if (key === "format") {
        if (value === null) delete next.format;
        else if (isBarePreset(value)) next.format = { preset: value.preset };
        else if (normalizeFormat) formatRecord = value;
        else throw invalidSetting(key, value);
      } else if (SETTING_VALUES[key]?.includes(value)) {
        next[key] = value;
      } else {
        throw invalidSetting(key, value);
      }
    }
    if (formatRecord !== undefined && normalizeFormat) {
      const { format, problems } = normalizeFormat(formatRecord, next as unknown as InstructionSettings);
      if (problems.length > 0)
        throw new CoreError("INVALID_ARGUMENT", `Invalid instruction setting format: ${problems.join("; ")}.`);
      next.format = format;
    }
    return [["instructions", next]];
  });
}

function isBarePreset(value: unknown): value is { preset: string } {
  if (!value || typeof value !== "object") return false;
  const keys = Object.keys(value);
  const preset = (value as { preset?: unknown }).preset;
  return (
    keys.length === 1 && keys[0] === "preset" && (INSTRUCTION_FORMAT_PRESETS as readonly unknown[]).includes(preset)
  );
}

export function setUnits(units: Units): DocumentCommand {
  return fieldsCommand("setUnits", "Change units", () => {
    if (units !== "imperial" && units !== "metric")
      throw new CoreError("INVALID_ARGUMENT", `Unknown units "${String(units)}".`);
    return [["units", units]];
  });
}

/** Sets or (with nothing) removes the fabric. */
export function setFabric(fabric: Fabric | undefined): DocumentCommand {
  const copy = fabric ? { count: fabric.count, color: { ...fabric.color } } : undefined;
  return fieldsCommand("setFabric", "Set fabric", () => {
    if (copy) checkFabric(copy);
    return [["fabric", copy]];
  });
}
