import type { TextTable } from "../text";

export const COMMAND_TEXT_EN: TextTable = {
  "error.unexpected": "Something went wrong on our side. Your chart is safe.",
  "cmd.shortcuts": "&Keyboard shortcuts…",
  "cp.group.commands": "Commands",
};
