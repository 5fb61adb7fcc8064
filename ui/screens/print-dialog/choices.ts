// The print dialog's rules for the chart size choice and the section packages.
import type { Craft } from "../../base/vocabulary";
import { CELL_MM_PRESETS, type PrintSections, type PrintSettings } from "../../print";

export type PrintPackage = "graph" | "pattern" | "both";
export type PrintSizeChoice = keyof typeof CELL_MM_PRESETS | "custom" | "fitPage" | "perPage";

export const SECTION_PRESETS: Readonly<Record<PrintPackage, PrintSections>> = {
  graph: { cover: true, notes: true, materials: true, chart: true, instructions: false, terms: true },
  pattern: { cover: true, notes: true, materials: true, chart: false, instructions: true, terms: true },
  both: { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true },
};

const PACKAGES: readonly PrintPackage[] = ["graph", "pattern", "both"];
const PRESETS = Object.entries(CELL_MM_PRESETS) as [keyof typeof CELL_MM_PRESETS, number][];

/** The package whose sections these are, or "custom". */
export function presetOf(sections: PrintSections): PrintPackage | "custom" {
  const keys = Object.keys(SECTION_PRESETS.graph) as (keyof PrintSections)[];
  return PACKAGES.find((name) => keys.every((key) => SECTION_PRESETS[name][key] === sections[key])) ?? "custom";
}

/**
 * Whether the documents carry making essentials: the sections are one of
 * the packages, the chart records every making method its rows need, and
 * the settings are of the current page layout or asked for essentials.
 */
export function makingEssentialsOn(settings: PrintSettings, missingMethod: string | null): boolean {
  const essentialsOn = settings.fillChartPages !== undefined || settings.includeMakingEssentials === true;
  return missingMethod === null && presetOf(settings.sections) !== "custom" && essentialsOn;
}

/**
 * The settings with a package chosen: its sections, and making essentials
 * asked for when the settings are of the saved layout without filled pages.
 */
export function choosePackage(settings: PrintSettings, name: PrintPackage): PrintSettings {
  const sections = { ...SECTION_PRESETS[name] };
  return settings.fillChartPages === undefined
    ? { ...settings, sections, includeMakingEssentials: true }
    : { ...settings, sections };
}

/** Cross stitch always prints its chart pages: turning them off is refused. */
export function toggleSection(
  settings: PrintSettings,
  craft: Craft,
  key: keyof PrintSections,
  on: boolean,
): PrintSettings {
  if (key === "chart" && !on && craft === "crossStitch") return settings;
  return { ...settings, sections: { ...settings.sections, [key]: on } };
}

/** The size choice the settings show: the sizing for fit and per-page, else the preset of their cell size or custom. */
export function printSizeChoice(settings: PrintSettings): PrintSizeChoice {
  if (settings.sizing !== "cell") return settings.sizing;
  return PRESETS.find(([, mm]) => Math.abs(mm - settings.cellMm) < 1e-6)?.[0] ?? "custom";
}

const isPresetPerInch = (perInch: number) => PRESETS.some(([, mm]) => Math.abs(25.4 / perInch - mm) < 1e-6);

/**
 * Applies a size choice. Custom starts from the current cells per inch to
 * the nearest half (medium's when the sizing was not by cell) and steps one
 * half up when that lands on a preset, so custom never equals one.
 */
export function applyPrintSizeChoice(settings: PrintSettings, choice: PrintSizeChoice): PrintSettings {
  if (choice === "fitPage" || choice === "perPage") return { ...settings, sizing: choice };
  if (choice !== "custom") return { ...settings, sizing: "cell", cellMm: CELL_MM_PRESETS[choice] };
  const mm = settings.sizing === "cell" ? settings.cellMm : CELL_MM_PRESETS.medium;
  let perInch = Math.min(10, Math.max(1, Math.round((25.4 / mm) * 2) / 2));
  if (isPresetPerInch(perInch)) perInch = Math.min(10, perInch + 0.5);
  return { ...settings, sizing: "cell", cellMm: 25.4 / perInch };
}

/** Cells per inch of a cell size, to the nearest half. */
export const perInchOf = (cellMm: number): number => Math.round((25.4 / cellMm) * 2) / 2;
