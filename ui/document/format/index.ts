// The chart text format (`pattern.json`), the error record of every chart
// file format, and the import-safety helpers.
export * from "./errors";
export * from "./describe";
export * from "./import-safety";
export * from "./rle";
export * from "./scan";
export * from "./migrate";
export {
  FORMAT_VERSION,
  MAX_PATTERN_TEXT,
  readPatternBytes,
  readPatternJson,
  type PatternReadResult,
  type ReadPatternOptions,
} from "./read";
export { writePatternBytes, writePatternJson } from "./write";
