// Written instructions: settings and formats, stitch terms and wording, the
// instruction model with its colour key and row verification, and the craft
// writers. Imports only the document core; nothing of the screens.
export * from "./errors";
export * from "./message/parse";
export * from "./message/format";
export * from "./terms/stitch-terms";
export * from "./terms/translate-terms";
export * from "./terms/glossary";
export * from "./terms/english";
export * from "./language/languages";
export * from "./language/chart-language";
export * from "./wording/catalog";
export * from "./wording/en-catalog";
export type { AdviceFamily, DyeLotHolding, KeyLineWords } from "./wording/members-layout";
export type { C2CTile, FiletFoundationWords, FoundationWords } from "./wording/members-notes";
export type { JoinWords, PieceFoundationWords, PieceHeadingWords } from "./wording/members-pieces";
export { INSTRUCTION_KINDS, SIZE_PRESETS, type SizePresetId } from "./wording/members-lines";
export { buildWording, type InstructionWording, type WordingSource } from "./wording/build";
export { enWording } from "./wording/en-wording";
export * from "./format/format";
export * from "./format/settings-command";
export * from "./model/types";
export * from "./model/color-key";
export { letterLabel } from "../base/letters";
export * from "./model/runs";
export * from "./model/counts";
export { oneColourResult } from "./model/one-colour";
export { c2cCornerMarkers, diagonalLength } from "./c2c/geometry";
export { generateC2C, keysAlongDiagonal, type C2COptions } from "./c2c/generate";
export { walkChart, verifyLine, type LineToVerify } from "./model/lines";
export type { WriterOptions } from "./model/writer";
export { foundationChain, generateRows, TURNING_CHAIN, type RowsOptions, type RowStitch } from "./crochet/rows";
export { generateSideToSide } from "./crochet/side-to-side";
export { filetFoundation, generateFilet, FILET_BLOCK, FILET_SPACE, type FiletOptions } from "./crochet/filet";
export { generateTunisian, tunisianFoundation } from "./crochet/tunisian";
export { generateGranny } from "./crochet/granny";
export { generateKnit, type KnitOptions } from "./crafts/knit";
export { generateBeadLoom, generateBrick, generatePeyote } from "./crafts/beads";
export { generateWeaving, type WeavingOptions } from "./crafts/weaving";
export {
  writeShapedPieces,
  type NoStitchInput,
  type RowShape,
  type ShapedInput,
  type ShapedPieces,
} from "./shaped/write";
export { verifyShapedPieces, type ShapedResult } from "./shaped/verify";
export type { DividerMark } from "./shaped/segments";
export { readGarmentPieceRecord, type GarmentBust, type GarmentPieceView } from "./garment/record";
export { garmentInfoOf, useGarmentWording, type GarmentInfo } from "./garment/info";
export { toChartOrientation, toWorkedOrientation, unfoldWorkedRows } from "./garment/orientation";
export {
  GARMENT_ROW_WORDING_UK,
  GARMENT_ROW_WORDING_US,
  stitchPlaceholders,
  text as garmentRowText,
  type GarmentParams,
  type GarmentRowKey,
  type GarmentRowWording,
  type StitchPlaceholders,
} from "./garment/row-wording";
export { assemblyText, type AssemblyTextRecipe } from "./garment/assembly";
export type { GarmentContext } from "./garment/context";
export { garmentRowWording, type RowWordingRecord } from "./garment/row-words";
export {
  garmentPieceHeading,
  garmentRangePrefix,
  garmentRowPrefix,
  garmentRows,
  garmentRowSentence,
  type GarmentRowItem,
} from "./garment/rows";
export { generateInstructions, NO_WRITTEN_ROWS, type GenerationOptions } from "./generate/entry";
export { instructionOutline } from "./generate/outline";
export { colorLabels } from "./lines/labels";
export { rowLineHelpers, singleRowText, type RowLineHelpers } from "./lines/row-line";
export type { RowPart, RowParts } from "./lines/parts";
export { instructionsMarkdown } from "./documents/markdown";
export { instructionsText, instructionsTextWithSpans, type RowSpan, type TextWithSpans } from "./documents/text";
export { headerLines, usedAbbreviations, yarnKeyLines, type DocumentOptions } from "./documents/content";
export { plainSummary } from "./notes/summary";
export { colourworkNotes, makingNotes, type MakingNotesOptions } from "./notes/making";
export { graphNotes } from "./notes/graph";
export {
  speakRow,
  speechSafe,
  spokenGarmentText,
  spokenUtterances,
  type SpeakOptions,
  type SpokenRow,
} from "./spoken/speak";
export {
  capitalise,
  countedStitchName,
  SPOKEN_SHAPING,
  SPOKEN_WORDING,
  type SpokenKind,
  type SpokenShaping,
  type SpokenUnit,
  type SpokenWording,
} from "./spoken/wording";
export { defaultInstructions } from "../document";
