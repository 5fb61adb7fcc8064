export { CommandPalette } from "./CommandPalette";
export {
  PALETTE_GROUPS,
  normalizeSearchText,
  matchTier,
  usageScore,
  searchPaletteItems,
  type PaletteItem,
  type PaletteGroup,
  type RankedItem,
} from "./search";
export {
  buildPaletteItems,
  synonymsByCommand,
  PALETTE_SYNONYMS,
  SUGGESTED_COMMANDS,
  type PaletteSources,
} from "./items";
export { paletteRows, recordChoice, RECENT_LIMIT, type PaletteRow } from "./list";
export { PALETTE_TEXT_EN } from "./text.en";
