// Importing charts of other programs: the readers' results made into new
// chart tabs with a report.
export * from "./read";
export * from "./flow";
export { pcStitchToPattern, yarnChartToPattern, type ConvertedChart } from "./convert";
export type { ImportCaution } from "./cautions";
export { CHART_IMPORT_STRINGS_EN } from "./texts-en";
