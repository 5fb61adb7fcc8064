// The key a palette colour's price is kept under.
import type { PaletteEntry } from "../../document";

/** Keys longer than this are dropped on read. */
export const MAX_PRICE_KEY = 400;

const part = (text: unknown) => (typeof text === "string" ? text.trim().toLowerCase().replace(/\s+/g, " ") : "");

/**
 * `line:` and the library line id when the colour's yarn names a line (one
 * price for every shade of it); else `yarn:` and the brand, line and colour
 * name (the yarn's, else the colour's), each trimmed, lower-cased, with
 * runs of white space made one space, joined with "|".
 */
export function priceKey(colour: Pick<PaletteEntry, "name" | "yarn">): string {
  const yarn = colour.yarn;
  const lineId = typeof yarn?.lineId === "string" ? yarn.lineId.trim() : "";
  if (lineId !== "") return `line:${lineId}`;
  const name = part(yarn?.colorName) || part(colour.name);
  return `yarn:${[part(yarn?.brand), part(yarn?.line), name].join("|")}`;
}
