// Lettering: the built-in stitch alphabets, words drawn into chart cells
// with stitch alphabets and outline fonts, turning lettering by any whole
// degree, the object rasterizer and its worker client, and the readability
// test of outline fonts. Pure code over the document core and the fonts.
export * from "./alphabets/builtin";
export * from "./raster/types";
export { offsetGeometry, type OffsetGeometry, type Mask } from "./raster/geometry";
export { layoutBitmapText, drawBitmapLayout, type BitmapLayout, type PlacedGlyph } from "./raster/bitmap";
export { MAX_TEXT_CELLS, StampTooBig } from "./cells/limits";
export { cutText, normalizeTurn, textLinePitch, textToCells, MAX_TEXT_UNITS } from "./raster/text";
export { LetteringKeep } from "./raster/keep";
export { splitAngle, turnQuarter } from "./turn/quarter";
export { shearTurn, turnPieces, type TurnedMask } from "./turn/pieces";
export { turnedCellMap, type TurnedCellMap } from "./turn/caret-map";
export { defaultTextSpec, rasterizeObject, textFont, textSize } from "./objects/rasterize";
export * from "./library";
export { libraryItemPicture, type LibraryPicture } from "./objects/thumbnail";
export {
  createObjectRasterizer,
  objectCost,
  WORKER_COST,
  type ObjectRasterizer,
  type ObjectsWorker,
} from "./objects/client";
export {
  measureOutlineFont,
  readLetters,
  readSize,
  type LetterDrawing,
  READABILITY_CHARACTERS,
  READABILITY_SIZES,
  type SizeReading,
} from "./measure/readability";
export { createFontMeasurer, MEASURE_WORKER_STOPPED, type MeasureWorker } from "./measure/client";
export { textLayoutMap, type CaretLine, type TextLayoutMap } from "./caret/layout-map";
export {
  alongOn,
  caretAlong,
  caretSegment,
  frameQuad,
  indexAtPoint,
  indexNearest,
  indexOnLine,
  lineOf,
  selectionQuads,
  selectionRects,
  selectionSpans,
  type SelectionSpan,
} from "./caret/queries";
export { applyTextEffects, EFFECTS_PADDING } from "./effects/apply";
export { effectLayers, outlineCells, type EffectGeometry } from "./effects/layers";
export { effectsChange, outlineChange, outlineState, type OutlineState } from "./effects/outline-switch";
export * from "./effects/types";
export * from "./fill-ins/index";
export * from "./font-lab/font-lab";
