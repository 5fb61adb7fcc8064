// The print dialog and its wiring into the application.
export { PrintDialog, type PrintDialogProps, type SystemPrint } from "./PrintDialog";
export { printDialogs } from "./wiring";
export { PRINT_DIALOG_TEXT_EN } from "./text.en";
export { applyPrintSizeChoice, presetOf, printSizeChoice, SECTION_PRESETS, toggleSection } from "./choices";
