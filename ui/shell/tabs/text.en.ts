import type { TextTable } from "../text";

export const TABS_TEXT_EN: TextTable = {
  "tabs.label": "Open charts",
  "tabs.new": "New tab",
  "tabs.notSaved": "Not saved",
  "tabs.hasUnsaved": "Not saved",
  "tabs.close": "Close {name}",
  "tabs.closeOthers": "Close other tabs",
  "tabs.rename": "Rename",
  "tabs.switcher": "Tabs",
  "shell.moreButton": "More",
  "start.recent.showInFolder": "Show in folder",
  "topbar.search.label": "Command palette",
  "topbar.search.placeholder": "Search or type a command",
  "cmd.settings": "Settin&gs…",
  "saveIndicator.retry": "Retry",
  "saveIndicator.saved": "Saved",
  "saveIndicator.saving": "Saving…",
  "saveIndicator.unsaved": "Unsaved changes",
  "saveIndicator.notSaved": "Not saved yet",
  "saveIndicator.conflict": "File changed elsewhere",
  "saveIndicator.failed": "Save failed",
};
