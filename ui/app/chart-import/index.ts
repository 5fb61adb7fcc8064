// Importing charts of other programs: the readers' results made into new
// chart tabs with a report.
// The readers load with the first import (see flow.ts): only their types are
// named here.
export * from "./problems";
export type { ChartFileKind, ChartImport, ChartImportReport } from "./read";
export * from "./flow";
export type { ConvertedChart } from "./convert";
export type { ImportCaution } from "./cautions";
export { CHART_IMPORT_STRINGS_EN } from "./texts-en";
