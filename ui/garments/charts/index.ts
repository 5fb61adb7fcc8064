export { paletteFromColors, resolveSectionColors, sectionColor } from "./colors";
export type { GarmentColor, GarmentColorChoice, GarmentColorChoices, GarmentColors } from "./colors";
export { bustChartNameKey, pieceDisplayName, pieceNameKey, pieceNotes } from "./notes";
export { garmentPieceToPattern, pieceChartTitle } from "./pattern";
export type { PieceChartOptions } from "./pattern";
