export {
  effectiveMode,
  currentUiMode,
  setUiMode,
  switchToAdvancedForCommand,
  advancedBlockedHandler,
  modeToggleCommand,
  type UiMode,
  type ModeSettings,
  type SettingsWithMode,
  type ModeSettingsStore,
  type ActiveChartSource,
  type ModeCore,
  type ModeToastCore,
} from "./mode";
export { runCommand, type RunCommandCore } from "./run-command";
export { MODE_TEXT_EN } from "./text.en";
