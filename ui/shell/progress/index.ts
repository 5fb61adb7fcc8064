export { ProgressTrackBar, type ProgressTrackBarProps } from "./ProgressTrackBar";
export { PROGRESS_TEXT_EN } from "./text.en";
