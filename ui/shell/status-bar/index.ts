export { StatusBar, type StatusBarProps } from "./StatusBar";
export { finishedSize, type FinishedSize } from "./finished-size";
export { saveWording, SAVING_SHOWN_AFTER_MS, type SaveWording } from "./save-wording";
export { STATUS_TEXT_EN } from "./text.en";
