import { RECOVERY_DIALOG_STRINGS_EN } from "../../app/persistence";

/**
 * The English texts of the document dialogs, merged into the catalogue at
 * start-up. The questions about unsaved work take their titles and lines
 * from the documents manager's texts, and "Save" and "Save somewhere else…"
 * from the notice banners' (the same keys the tab notices use).
 */
export const DOCUMENT_DIALOG_TEXT_EN: Readonly<Record<string, string>> = {
  ...RECOVERY_DIALOG_STRINGS_EN,
  "dialog.saveChanges.saveAll": "Save all",
  "dialog.saveChanges.dontSave": "Don't save",
  "dialog.closeUnsaved.close": "Close without saving",
  "action.cancel": "Cancel",
};
