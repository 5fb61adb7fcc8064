// The garment video: its frame source, the table layout of its pieces and
// the lengths of its phases.
export { GarmentVideo } from "./video";
export { packPiecesOnTable, type TablePiece, type TableSlot } from "./table";
export { fillWindows, garmentPhases, type FillWindow, type GarmentPhases } from "./phases";
