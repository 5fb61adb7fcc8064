// The garment scene: piece charts as pictures, the sets they belong to, the draft made again and the
// regions of every garment's views with each piece's picture laid in.
export { NO_GAUGE_CELL, PICTURE_MAX, PICTURE_MIN, piecePicture, usablePicture } from "./picture";
export { garmentSetPieces, inSet, pieceRecordOf, pieceSetOf } from "./sets";
export type { GarmentSet, SetPiece } from "./types";
export { CELL_SIZE_TOLERANCE, isApproximate, matchesDraft, rebuildDraft, type RebuiltDraft } from "./draft";
export { buildGarmentScene, FITTED_PIECES, type GarmentSceneResult } from "./build";
export { SCENE_GARMENTS } from "./regions";
