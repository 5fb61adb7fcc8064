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

/** The `hiddenLineIds` texts of the yarn-library settings group; anything else hides nothing. */
export function hiddenLineIds(group: unknown): string[] {
  const ids =
    group !== null && typeof group === "object" ? (group as { hiddenLineIds?: unknown }).hiddenLineIds : undefined;
  return Array.isArray(ids) ? ids.filter((id): id is string => typeof id === "string") : [];
}
