export type {
  Platform,
  KeyShortcut,
  LabelRef,
  CommandArgs,
  CommandGroup,
  CommandDefinition,
  CommandView,
  CommandRegistry,
  CommandRegistryOptions,
} from "./types";
export { createCommandRegistry, LISTENER_ERROR_ID } from "./registry";
export { parseMnemonic, stripMnemonic, type ParsedLabel } from "./mnemonic";
export {
  platformKeyLabels,
  shortcutForPlatform,
  formatShortcut,
  shortcutAriaLabel,
  type PlatformKeyLabels,
} from "./shortcuts";
export {
  isCommandVisible,
  isCommandEnabled,
  isCommandChecked,
  commandDisabledReason,
  describeCommand,
} from "./describe";
export { commandFailureHandler, type CommandFailureDeps } from "./failure";
export { COMMAND_TEXT_EN } from "./text.en";
