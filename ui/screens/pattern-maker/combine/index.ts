// Combining a garment saved as separate piece files: the dialog and the banner over one piece.
export { CombineDialog } from "./CombineDialog";
export { GarmentPiecePanel } from "./GarmentPiecePanel";
export { COMBINE_TEXT_EN } from "./text.en";
