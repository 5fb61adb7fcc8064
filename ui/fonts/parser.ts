// The font file parser (fontkit) and what opens fonts with it: apart from
// the folder's index, so that what only names fonts does not load it.
export { parseFontFile, fontNameRecord } from "./files/parse";
export { openOutlineFont } from "./files/outline";
export * from "./files/facts";
