// Embroidery machine files read into one design record. Readers only: the
// design is drawn and charted elsewhere.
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
