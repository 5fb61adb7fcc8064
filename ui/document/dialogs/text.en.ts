import { RECOVERY_DIALOG_STRINGS_EN } from "../persistence";

/** The English texts of the document dialogs, merged into the catalogue at start-up. */
export const DOCUMENT_DIALOG_TEXT_EN: Readonly<Record<string, string>> = {
  ...RECOVERY_DIALOG_STRINGS_EN,
};
