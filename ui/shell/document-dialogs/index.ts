// The views of the document dialogs (the recovery dialog and the questions
// about unsaved work) with their English texts.
export {
  RecoveryDialog,
  type RecoveryDialogProps,
  type RecoveryDialogStore,
  type RecoveryDialogRecents,
} from "./RecoveryDialog";
export { SaveChangesDialog, type SaveChangesDialogProps } from "./SaveChangesDialog";
export { CloseUnsavedDialog, type CloseUnsavedDialogProps } from "./CloseUnsavedDialog";
export { documentDialogs, type DocumentDialogDeps } from "./dialog-entries";
export { DOCUMENT_DIALOG_TEXT_EN } from "./text.en";
