// The time-lapse dialog and its wiring into the application.
export { TimelapseDialog, type DialogRecorder, type TimelapseDialogProps } from "./TimelapseDialog";
export { timelapseDialogs } from "./wiring";
export { normaliseTimelapseSettings, type TimelapseSettings } from "./settings";
export { TIMELAPSE_DIALOG_TEXT_EN } from "./text.en";
