// Fonts: the fonts a chart carries, font files and outline fonts, the
// built-in fonts, the font manager and the readable-size rules. Imports only
// the document core. The font file parser is `parser.ts`, apart.
export * from "./records/alphabet";
export * from "./records/base64url";
export * from "./records/chart-records";
export * from "./records/commands";
export * from "./records/package";
export * from "./files/licence";
export * from "./files/embedding";
export * from "./files/sniff";
export { FontFileError, MAX_FONT_FILE_BYTES } from "./files/limits";
export type { ParsedFont, NameKey } from "./files/parse";
export * from "./files/grid";
export type { OutlineFont, LineLayout, OpenOutlineOptions } from "./files/outline";
export type { FontFacts } from "./files/facts";
export { woff2ToSfnt, MAX_SFNT_BYTES, type Decompress } from "./files/woff2/woff2";
export { Woff2Error } from "./files/woff2/bytes";
export { convertWoff2, loadBrotli } from "./files/brotli";
export * from "./builtin/registry";
export type { FontChoice, FontMeasured, FontGroup, FontCategory } from "./builtin/tables";
export { MEASURED_ROWS } from "./builtin/tables";
export * from "./manager/ids";
export * from "./manager/loader";
export * from "./manager/sources";
export * from "./manager/system-library";
export * from "./manager/sizes";
export * from "./manager/settings";
export * from "./manager/measure-facts";
export * from "./manager/browser";
export { createFontProbe, FONT_WORKER_STOPPED, type FontWorker } from "./worker/client";
export type { FontProbe, ProbeRefusal } from "./worker/probe";
