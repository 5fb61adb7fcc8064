import { createYarnCatalog } from "./library";
import { YARN_TABLE } from "./table";

// Read once, when the interface starts.
const builtIn = createYarnCatalog(YARN_TABLE);

/** The library over every line of the built-in table. */
export const defaultLibrary = builtIn.defaultLibrary;
/** The built-in library without the lines that remote settings (`yarnLibrary.hiddenLineIds`) hide. */
export const libraryWithout = builtIn.libraryWithout;
export const findYarnLine = builtIn.findYarnLine;
export const findYarnShade = builtIn.findYarnShade;
