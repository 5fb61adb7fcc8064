// Embroidery machine files read into one design record, and drawn as the
// pictures the photo conversion makes charts from.
export * from "./types";
export * from "./errors";
export { embroideryFileExtensions, isEmbroideryFileName, detectEmbroideryFormat, type DetectedFormat } from "./detect";
export { stitchAt, listStitches, pathOf } from "./stitches";
export { designExtents, designSizeMm, countCommands, type DesignExtents, type CommandCounts } from "./measure";
export { decodeWindows1252, cleanFieldText } from "./text";
export { richTextToPlain } from "./rich-text";
export { janomeThreadChart, brotherThreadChart, husqvarnaColorList } from "./thread-charts";
export { readEmbroideryDesign, verifyEmbroideryRead, type EmbroideryReader } from "./read";
export { readDst } from "./dst";
export { readExp } from "./exp";
export { readJef } from "./jef";
export { readPes } from "./pes";
export { readVp3 } from "./vp3";
export { readHusDesign } from "./hus";
export { decompressHusStream, HUS_STREAM_MAX_BYTES, type HusStream } from "./hus-stream";
export {
  drawEmbroideryDesign,
  substituteColor,
  MAX_DRAWN_PIXELS,
  type EmbroideryPicture,
  type DrawOptions,
} from "./draw";
export {
  embroideryInfoOf,
  embroideryPictures,
  encodeEmbroideryError,
  decodeEmbroideryError,
  suggestedColorCount,
  EMBROIDERY_WORKING_EDGE,
  EMBROIDERY_DISPLAY_EDGE,
  type EmbroideryInfo,
  type EmbroideryPictures,
  type DecodedEmbroideryError,
} from "./as-picture";
export { EMBROIDERY_TEXT_EN, embroideryErrorText, embroideryMakerName, type EmbroideryTranslate } from "./texts";
