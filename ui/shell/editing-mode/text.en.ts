import type { TextTable } from "../text";

export const MODE_TEXT_EN: TextTable = {
  "cmd.mode": "Simple / Advanced &mode",
  "mode.label": "Editing mode",
  "mode.simple": "Simple",
  "mode.advanced": "Advanced",
  "mode.menuHint": "Turn on Advanced mode for more tools…",
  "mode.toast.switched": "Advanced mode is on.",
  "mode.toast.switchBack": "Switch back",
  "mode.toast.advancedOnly": "“{thing}” is in Advanced mode.",
  "mode.toast.turnOn": "Turn on Advanced",
};
