// The built-in yarn library: commercial yarn lines and their shades, used to
// name, match and link palette colours. Imports only the colour model.
export * from "./types";
export * from "./codes";
export { readYarnTable } from "./read-table";
export { createYarnLibrary, createYarnCatalog, type YarnCatalog } from "./library";
export { defaultLibrary, libraryWithout, findYarnLine, findYarnShade, hiddenLineIds } from "./built-in";
