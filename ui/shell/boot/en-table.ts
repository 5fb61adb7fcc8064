import { COMMAND_TEXT_EN } from "../commands";
import { COMPONENT_TEXT_EN } from "../components";
import { MODE_TEXT_EN } from "../editing-mode";
import { OVERLAY_TEXT_EN } from "../overlays";
import { PALETTE_TEXT_EN } from "../palette";
import { HELP_LINKS_TEXT_EN } from "../help-links";
import { HELP_TEXT_EN } from "../../screens/help/text.en";
import { SETTINGS_DIALOG_TEXT_EN } from "../../screens/settings/text.en";
import { STORE_DOWNLOAD_TEXT_EN } from "../store-downloads";
import { CONSTRUCTION_LABELS_EN, overlayTables, type TextTable } from "../text";

/**
 * The shell's English table, overlaid in a fixed order (a later table wins on
 * an equal key). The construction labels come first; the feature tables join
 * this list, in their place after them, as their screens are built.
 */
export const EN_TABLE: TextTable = overlayTables(
  CONSTRUCTION_LABELS_EN,
  COMMAND_TEXT_EN,
  MODE_TEXT_EN,
  OVERLAY_TEXT_EN,
  COMPONENT_TEXT_EN,
  PALETTE_TEXT_EN,
  HELP_LINKS_TEXT_EN,
  HELP_TEXT_EN,
  SETTINGS_DIALOG_TEXT_EN,
  STORE_DOWNLOAD_TEXT_EN,
);
