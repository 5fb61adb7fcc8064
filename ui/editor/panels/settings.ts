// The instruction panel's settings area: which controls a chart offers, in
// order, and the one document command each choice makes. Every change is a
// single undoable step with its own history label.
import type { Craft } from "../../base/vocabulary";
import type { DocumentCommand, InstructionSettingsPatch, Pattern } from "../../document";
import {
  FORMAT_PRESETS,
  INSTRUCTION_LANGUAGE_KEY,
  INSTRUCTION_LANGUAGES,
  languageInfo,
  readInstructionLanguage,
  resolveInstructionFormat,
  setInstructionLanguage,
  type FormatPreset,
  type InstructionLanguageExtension,
  type InstructionFormatSetting,
  type InstructionResult,
} from "../../instructions";
import { formatInForce, NO_WRITTEN_ROWS } from "./rows";
import { isSideCapable } from "./work-it";

export type SettingControl =
  | "language"
  | "conventions"
  | "terms"
  | "format"
  | "startCorner"
  | "leftHanded"
  | "tile"
  | "worked"
  | "rowOrder"
  | "turned"
  | "rowNumbers";

const KNITTING: ReadonlySet<Craft> = new Set<Craft>(["knitStranded", "knitIntarsia"]);

export const isKnitting = (craft: Craft): boolean => KNITTING.has(craft);

/** The chart's stored instruction language, English when it has none. */
export const chartLanguage = (chart: Pick<Pattern, "extensions">): InstructionLanguageExtension =>
  readInstructionLanguage(chart.extensions[INSTRUCTION_LANGUAGE_KEY]) ?? { lang: "en" };

/** Graphghan and tapestry worked side to side pick their start corner and the turned look here. */
const workedSideways = (chart: Pattern) =>
  isSideCapable(chart.craft) && chart.instructions.workDirection === "sideToSide";

/**
 * The controls of the settings area, in the order they show. Crafts worked
 * from the chart get none; the format picker needs rows to preview.
 */
export function settingControls(chart: Pattern, hasRows: boolean): SettingControl[] {
  const { craft } = chart;
  if (NO_WRITTEN_ROWS.has(craft)) return [];
  const { lang } = chartLanguage(chart);
  const controls: SettingControl[] = ["language"];
  if (languageInfo(lang).regions.length > 1) controls.push("conventions");
  if (!isKnitting(craft) && lang === "en") controls.push("terms");
  if (hasRows) controls.push("format");
  if (craft === "c2c") return [...controls, "startCorner", "leftHanded", "tile"];
  controls.push(isKnitting(craft) ? "worked" : "rowOrder");
  if (workedSideways(chart)) controls.push("startCorner", "turned");
  if (!isSideCapable(craft)) controls.push("rowNumbers");
  return controls;
}

/** The history label of each control's change (a translation key). */
export const SETTING_HISTORY: Readonly<Record<SettingControl, string>> = {
  language: "instructions.history.language",
  conventions: "instructions.history.language",
  terms: "instructions.history.terms",
  format: "instructions.history.format",
  startCorner: "instructions.history.startCorner",
  leftHanded: "instructions.history.leftHanded",
  tile: "instructions.history.tile",
  worked: "instructions.history.worked",
  rowOrder: "instructions.history.rowOrder",
  turned: "workIt.history.turned",
  rowNumbers: "instructions.history.rowNumbers",
};

/** Choosing a language keeps no region; choosing a region of the chart's language stores it (the first region stores none). */
export const languageCommand = (lang: string, region: string | undefined, label: string): DocumentCommand =>
  setInstructionLanguage(region === undefined ? { lang } : { lang, region }, label);

/** The languages the panel can write rows in: only those whose wording is in this build. */
export const WRITTEN_LANGUAGES: ReadonlySet<string> = new Set(["en"]);

export const LANGUAGE_CHOICES = INSTRUCTION_LANGUAGES.map((id) => {
  const info = languageInfo(id);
  return { id, nativeName: info.nativeName, preview: info.status === "preview", written: WRITTEN_LANGUAGES.has(id) };
});

/** The presets the picker lists; a chart format that is none of them shows as "custom". */
export const PICKER_PRESETS: readonly FormatPreset[] = FORMAT_PRESETS.filter((p) => p !== "custom");

/** The preset the picker shows for the format in force. */
export function pickerPreset(chart: Pattern, userDefault?: InstructionFormatSetting | null): FormatPreset {
  const format = chart.instructions.format ?? userDefault;
  if (format === undefined || format === null) return "marrowlace";
  return PICKER_PRESETS.find((p) => p === format.preset && Object.keys(format).length === 1) ?? "custom";
}

/**
 * The format a choice stores: a preset alone, or for "custom" every field
 * of the format in force with only the preset changed.
 */
export function formatChoice(
  preset: FormatPreset,
  chart: Pattern,
  result: InstructionResult,
  userDefault?: InstructionFormatSetting | null,
): InstructionSettingsPatch {
  if (preset !== "custom") return { format: { preset } };
  return { format: { ...resolveInstructionFormat(result, formatInForce(chart, userDefault)), preset: "custom" } };
}

/** What "Use as my default" keeps: the preset alone, or every field of a custom format. */
export function defaultToSave(
  chart: Pattern,
  result: InstructionResult,
  userDefault?: InstructionFormatSetting | null,
): InstructionFormatSetting {
  const preset = pickerPreset(chart, userDefault);
  return preset === "custom" ? resolveInstructionFormat(result, formatInForce(chart, userDefault)) : { preset };
}

/** "Use my default" is offered to a chart with a format of its own once the user has a default. */
export const offersUserDefault = (chart: Pattern, userDefault: InstructionFormatSetting | null | undefined): boolean =>
  chart.instructions.format !== undefined && userDefault !== null && userDefault !== undefined;
