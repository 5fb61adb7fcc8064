// The leak check dialog and its wiring into the application.
export { LeakCheckDialog, type LeakCheckDialogProps } from "./LeakCheckDialog";
export { leakCheckDialogs } from "./wiring";
export { LEAK_CHECK_TEXT_EN } from "./text.en";
