export {
  matchesShortcut,
  isTextField,
  isFieldReservedShortcut,
  hasCommandModifier,
  undoRedoFromKey,
  isBrowserShortcut,
  isFunctionKey,
  type KeyLike,
} from "./match";
export { createKeyDispatcher, type KeyDispatcher, type KeyDispatcherOptions } from "./dispatcher";
export { moveFocusToRegion, hasLayoutBox } from "./regions";
export { buildShortcutSheet, type SheetMenu, type SheetSection } from "./shortcut-sheet";
export { ShortcutsDialog, type ShortcutsDialogProps } from "./ShortcutsDialog";
