import type { InstructionSettings } from "../../document";
import type { InstructionResult } from "../model/types";
import type { InstructionWording } from "../wording/build";
import { EN_RAW } from "../wording/en-raw";

/** The words a format's presets are made of; any wording has them. */
export type FormatWords = Pick<
  InstructionWording,
  "rowPrefixDefault" | "rowPrefixBraced" | "endMarkerBraced" | "runSeparatorDefault"
>;

export const FORMAT_PRESETS = ["marrowlace", "braced", "letters", "full-yarn", "custom"] as const;
export type FormatPreset = (typeof FORMAT_PRESETS)[number];

/** The allowed values of each choice field, in the order problems list them. */
export const FORMAT_CHOICES = {
  colorLabel: ["name", "letter", "code", "nameCode", "full"],
  runStyle: ["countFirst", "countAfterX", "braced", "countFirstCompact"],
  directionStyle: ["words", "arrows"],
  totalStyle: ["withUnit", "number"],
  header: ["none", "default", "detailed", "custom"],
  yarnKey: ["none", "key"],
} as const;

type Choice<F extends keyof typeof FORMAT_CHOICES> = (typeof FORMAT_CHOICES)[F][number];

/**
 * How each written row line is laid out, and what surrounds the rows. Every
 * field is present. (A type, not an interface, so that it is a stored chart
 * format record as the document core sees one.)
 */
export type InstructionFormat = {
  readonly preset: FormatPreset;
  readonly colorLabel: Choice<"colorLabel">;
  readonly runStyle: Choice<"runStyle">;
  /** Must contain "{n}"; "{R}" is the line word, "{q}" the qualifiers. */
  readonly rowPrefix: string;
  readonly showSide: boolean;
  readonly showDirection: boolean;
  readonly directionStyle: Choice<"directionStyle">;
  readonly showTotal: boolean;
  readonly totalStyle: Choice<"totalStyle">;
  readonly endMarker: string;
  readonly runSeparator: string;
  readonly blankLineBetweenRows: boolean;
  readonly header: Choice<"header">;
  readonly headerText: string;
  readonly showTitle: boolean;
  readonly showColorKey: boolean;
  readonly keyShowsYarn: boolean;
  readonly yarnKey: Choice<"yarnKey">;
  readonly phaseLabels: boolean;
  readonly cornerNotes: boolean;
  readonly showNotes: boolean;
};

export const SHORT_TEXT_LIMIT = 40;
export const HEADER_TEXT_LIMIT = 4000;

const BOOLEAN_FIELDS = [
  "showSide",
  "showDirection",
  "showTotal",
  "blankLineBetweenRows",
  "showTitle",
  "showColorKey",
  "keyShowsYarn",
  "phaseLabels",
  "cornerNotes",
  "showNotes",
] as const satisfies readonly (keyof InstructionFormat)[];

const SHORT_TEXT_FIELDS = [
  "rowPrefix",
  "endMarker",
  "runSeparator",
] as const satisfies readonly (keyof InstructionFormat)[];

function isFormatPreset(value: unknown): value is FormatPreset {
  return typeof value === "string" && (FORMAT_PRESETS as readonly string[]).includes(value);
}

function marrowlacePreset(wording: FormatWords): InstructionFormat {
  return {
    preset: "marrowlace",
    colorLabel: "name",
    runStyle: "countFirst",
    rowPrefix: wording.rowPrefixDefault,
    showSide: true,
    showDirection: true,
    directionStyle: "words",
    showTotal: true,
    totalStyle: "withUnit",
    endMarker: "",
    runSeparator: wording.runSeparatorDefault,
    blankLineBetweenRows: false,
    header: "detailed",
    headerText: "",
    showTitle: true,
    showColorKey: true,
    keyShowsYarn: false,
    yarnKey: "none",
    phaseLabels: true,
    cornerNotes: true,
    showNotes: true,
  };
}

/** The format of a preset; its texts come from the wording. */
export function formatPreset(preset: FormatPreset, wording: FormatWords = EN_RAW): InstructionFormat {
  const base = marrowlacePreset(wording);
  switch (preset) {
    case "marrowlace":
      return base;
    case "custom":
      return { ...base, preset: "custom" };
    case "braced":
      return {
        ...base,
        preset,
        runStyle: "braced",
        rowPrefix: wording.rowPrefixBraced,
        showSide: false,
        showDirection: false,
        showTotal: false,
        endMarker: wording.endMarkerBraced,
        header: "default",
        showTitle: false,
        showColorKey: false,
        phaseLabels: false,
      };
    case "letters":
      return {
        ...base,
        preset,
        colorLabel: "letter",
        runStyle: "countFirstCompact",
        showSide: false,
        showDirection: false,
        showTotal: false,
        header: "default",
        showColorKey: false,
        yarnKey: "key",
        phaseLabels: false,
      };
    case "full-yarn":
      return { ...base, preset, colorLabel: "nameCode", showColorKey: false, yarnKey: "key" };
  }
}

/** The application's own preset with the chart's colour naming. */
export function baseFormatForSettings(
  settings: Pick<InstructionSettings, "colorNaming">,
  wording: FormatWords = EN_RAW,
): InstructionFormat {
  return {
    ...marrowlacePreset(wording),
    colorLabel: settings.colorNaming === "names" ? "name" : "letter",
    keyShowsYarn: settings.colorNaming === "full",
  };
}

export interface NormalizedFormat {
  readonly format: InstructionFormat;
  /** What was wrong with the stored value, in English; the format is usable regardless. */
  readonly problems: readonly string[];
}

const SHORT_TEXT_JUNK = /[\u0000-\u001f\u007f\u2028\u2029]/g;
const HEADER_TEXT_JUNK = /[\u0000-\u0008\u000b-\u001f\u007f]/g;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const has = (record: Record<string, unknown>, field: string) => Object.prototype.hasOwnProperty.call(record, field);

/**
 * A usable format from a stored value that may be damaged: every field
 * that is missing or wrong keeps its start value (the named preset, else
 * `base`), and each problem is reported.
 */
export function normalizeInstructionFormat(
  value: unknown,
  wording: FormatWords = EN_RAW,
  base: InstructionFormat = formatPreset("marrowlace", wording),
): NormalizedFormat {
  if (value === null || value === undefined) return { format: { ...base }, problems: [] };
  if (!isRecord(value)) return { format: { ...base }, problems: ["format is not an object"] };
  const problems: string[] = [];
  let start: InstructionFormat = base;
  if (has(value, "preset")) {
    if (isFormatPreset(value.preset)) {
      start = formatPreset(value.preset, wording);
    } else {
      problems.push(`unknown preset ${JSON.stringify(value.preset)}`);
      start = { ...base, preset: "custom" };
    }
  }
  const format: Record<string, unknown> = { ...start };
  for (const field of BOOLEAN_FIELDS) {
    if (!has(value, field)) continue;
    if (typeof value[field] === "boolean") format[field] = value[field];
    else problems.push(`${field} must be a boolean`);
  }
  for (const [field, allowed] of Object.entries(FORMAT_CHOICES) as [string, readonly string[]][]) {
    if (!has(value, field)) continue;
    const given = value[field];
    if (typeof given === "string" && allowed.includes(given)) format[field] = given;
    else problems.push(`${field} must be one of ${allowed.join(", ")}`);
  }
  for (const field of SHORT_TEXT_FIELDS) {
    if (!has(value, field)) continue;
    const given = value[field];
    if (typeof given !== "string") {
      problems.push(`${field} must be a string`);
      continue;
    }
    const text = given.replace(SHORT_TEXT_JUNK, "");
    if ([...text].length > SHORT_TEXT_LIMIT) problems.push(`${field} longer than ${SHORT_TEXT_LIMIT} characters`);
    else if (field === "rowPrefix" && !text.includes("{n}")) problems.push("rowPrefix must contain {n}");
    else format[field] = text;
  }
  if (has(value, "headerText")) {
    const given = value.headerText;
    if (typeof given !== "string") {
      problems.push("headerText must be a string");
    } else {
      const characters = [...given.replace(/\r\n?/g, "\n").replace(HEADER_TEXT_JUNK, "")];
      if (characters.length > HEADER_TEXT_LIMIT) {
        problems.push(`headerText longer than ${HEADER_TEXT_LIMIT} characters; truncated`);
      }
      format.headerText = characters.slice(0, HEADER_TEXT_LIMIT).join("");
    }
  }
  return { format: format as unknown as InstructionFormat, problems };
}

/**
 * The format for rendering a result: the given value, else the chart's own
 * format, normalised over the base format of the result's settings.
 */
export function resolveInstructionFormat(
  result: InstructionResult,
  value?: unknown,
  wording: FormatWords = EN_RAW,
): InstructionFormat {
  const settings = result.header.settings;
  const stored = value ?? settings.format;
  return normalizeInstructionFormat(stored, wording, baseFormatForSettings(settings, wording)).format;
}

/**
 * The format of one line shown on its own (a preview, a spoken or copied
 * row). It ignores any stored format.
 */
export function singleRowFormat(
  settings: Pick<InstructionSettings, "colorNaming">,
  wording: FormatWords = EN_RAW,
  options: { readonly showDirection?: boolean; readonly includeHeader?: boolean } = {},
): InstructionFormat {
  const withHeader = options.includeHeader ?? false;
  return {
    ...baseFormatForSettings(settings, wording),
    showDirection: options.showDirection ?? true,
    header: withHeader ? "detailed" : "none",
    showTitle: withHeader,
    showColorKey: withHeader,
    showNotes: withHeader,
  };
}

/** A stored preset only, or a full format record. */
export type InstructionFormatSetting = { readonly preset: FormatPreset } | InstructionFormat;

/**
 * The application setting `instructionFormat` as read: null unless a plain
 * object; an object holding nothing but a known preset stays that; any
 * other object becomes the full normalised format, its problems dropped.
 */
export function normalizeInstructionFormatSetting(value: unknown): InstructionFormatSetting | null {
  if (!isRecord(value) || ![Object.prototype, null].includes(Object.getPrototypeOf(value))) return null;
  const keys = Object.keys(value);
  if (keys.length === 1 && keys[0] === "preset" && isFormatPreset(value.preset)) return { preset: value.preset };
  return normalizeInstructionFormat(value).format;
}
