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
export { EN_WORDING } from "./wording/en-wording";
export * from "./format/format";
export * from "./format/settings-command";
export * from "./model/types";
export * from "./model/color-key";
export * from "./model/runs";
export * from "./model/counts";
export { c2cCornerMarkers, diagonalLength } from "./c2c/geometry";
export { generateC2C, keysAlongDiagonal, type C2COptions } from "./c2c/generate";
export { defaultInstructions } from "../document";
