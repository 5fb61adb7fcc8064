// The documents manager: the tabs of the main window and everything behind
// each chart tab (its file, lease, autosave and recovery).
export { DocumentsManager } from "./manager";
export * from "./types";
export type * from "./ports";
export { DOCUMENTS_STRINGS_EN, readOnlyToastKey } from "./texts-en";
export { saveChangesText, type SaveChangesText } from "./save-changes-text";
