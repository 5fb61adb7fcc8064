// The views of the document dialogs (the recovery dialog) with their
// English texts.
export { RecoveryDialog, type RecoveryDialogProps, type RecoveryDialogStore, type RecoveryDialogRecents } from "./RecoveryDialog";
export { documentDialogs, type DocumentDialogDeps } from "./dialog-entries";
export { DOCUMENT_DIALOG_TEXT_EN } from "./text.en";
