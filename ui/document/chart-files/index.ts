// Readers of other chart programs' files. They only read bytes into plain
// records; turning those into charts belongs to the import flow.
export * from "./types";
export * from "./errors";
export { isPcStitchFile, readPcStitchChart } from "./pcstitch";
export { isYarnChartFile, isScrambledChartFile, readYarnChart } from "./yarn-chart";
export { importChartCommand, type ChartImportPayload } from "./command";
