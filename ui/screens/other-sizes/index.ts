// The Make other sizes dialog and its wiring into the application.
export { OtherSizesDialog } from "./OtherSizesDialog";
export { OTHER_SIZES_TEXT_EN } from "./text.en";
