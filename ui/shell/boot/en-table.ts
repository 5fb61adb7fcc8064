import { COMMAND_TEXT_EN } from "../commands/text.en";
import { COMPONENT_TEXT_EN } from "../components/text.en";
import { MODE_TEXT_EN } from "../editing-mode/text.en";
import { OVERLAY_TEXT_EN } from "../overlays/text.en";
import { PALETTE_TEXT_EN } from "../palette/text.en";
import { HELP_TEXT_EN } from "../help/text.en";
import { SETTINGS_DIALOG_TEXT_EN } from "../settings-dialog/text.en";
import { CONSTRUCTION_LABELS_EN, overlayTables, type TextTable } from "../text";

/**
 * The shell's English table, overlaid in a fixed order (a later table wins on
 * an equal key). The construction labels come first; the feature tables join
 * this list, in their place after them, as their screens are built.
 */
export const EN_TABLE: TextTable = overlayTables(CONSTRUCTION_LABELS_EN, COMMAND_TEXT_EN, MODE_TEXT_EN, OVERLAY_TEXT_EN, COMPONENT_TEXT_EN, PALETTE_TEXT_EN, HELP_TEXT_EN, SETTINGS_DIALOG_TEXT_EN);
