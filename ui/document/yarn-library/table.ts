import type { RawYarnLine } from "./types";

/**
 * The built-in yarn table: lines with their shades as [name, code, hex,
 * flags]. Codes are written in their normalised form (`normalizeShadeCode`),
 * or lookups would never find them.
 *
 * Empty for now. A row belongs here only when its names and codes come from
 * the maker's card (or an official store's, named in `source`) under terms
 * that let us ship them; `checkedOn` is set only on the day the colours were
 * actually compared with that card. See README.md.
 */
export const YARN_TABLE: readonly RawYarnLine[] = [];
