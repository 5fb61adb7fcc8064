// The print dialog and its wiring into the application.
export { PrintDialog, type PrintDialogProps } from "./PrintDialog";
export type { SystemPrint } from "./print-job";
export { printDialogs, systemPrintThrough } from "./wiring";
export { PRINT_DIALOG_TEXT_EN } from "./text.en";
export { applyPrintSizeChoice, presetOf, printSizeChoice, SECTION_PRESETS, toggleSection } from "./choices";
