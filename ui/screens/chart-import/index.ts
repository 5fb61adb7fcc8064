// The chart import's dialog and its wiring into the application.
export { ChartImportDialog, type ChartImportDialogProps } from "./ChartImportDialog";
export { chartImportDialogs, chartImportFlow, chartImportPorts, type ChartImportWiring } from "./wiring";
