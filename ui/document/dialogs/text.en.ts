import { RECOVERY_DIALOG_STRINGS_EN } from "../persistence";

/** The English texts of the document dialogs and the tab's recovery warning, merged into the catalogue at start-up. */
export const DOCUMENT_DIALOG_TEXT_EN: Readonly<Record<string, string>> = {
  ...RECOVERY_DIALOG_STRINGS_EN,
  "recovery.writeFailed": "Marrowlace could not update this design’s recovery copy. Save your work now.",
  "recovery.lastGood": "Your last recovery copy was made at {time}. It may not include your latest changes.",
  "recovery.noGoodCopy": "A recovery copy may not include your latest changes.",
  "dialog.saveChanges.save": "Save",
  "action.saveElsewhere": "Save somewhere else…",
};
