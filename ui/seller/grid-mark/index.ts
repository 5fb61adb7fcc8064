export { readPageLines } from "./content-lines";
export { groupPageGrid } from "./page-grid";
export { chooseReading, decodeGridMark, lineResiduals, type LineOffset } from "./decode";
export { classifyPeaks, lineProfile, pictureGrid, profilePeaks, readPictureGrid, toGrayPicture } from "./picture";
export type { AxisLines, GrayPicture, GridLineSegment, GridMarkResult, PageGrid } from "./types";
export { gridTurn, straighten, turnBack } from "./straighten";
