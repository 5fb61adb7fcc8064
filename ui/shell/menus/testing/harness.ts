// Tests only: the menus over the application commands' harness, with
// recent charts and stand-ins for the editor's commands.
import { vi } from "vitest";
import { registerAppCommands } from "../../app-commands";
import { commandsHarness, type CommandsHarnessOptions } from "../../app-commands/testing";
import type { CommandDefinition } from "../../commands";
import type { UiMode } from "../../editing-mode";
import { createTranslator, overlayTables } from "../../text";
import { APP_COMMAND_TEXT_EN } from "../../app-commands/text.en";
import { MODE_TEXT_EN } from "../../editing-mode";
import type { AppCommandsCore } from "../../app-commands";
import type { MenusCore } from "../core";
import { MENU_TEXT_EN } from "../text.en";

export interface MenusHarnessOptions extends CommandsHarnessOptions {
  readonly recents?: number;
  /** The user's choice of mode; absent leaves the mode to the active chart's craft. */
  readonly mode?: UiMode;
}

/** An editor command as the menus see it. */
export const editorCommand = (id: string, fields: Partial<CommandDefinition> = {}): CommandDefinition => ({
  id,
  labelKey: `test.${id}`,
  run: vi.fn(),
  ...fields,
});

export function menusHarness({ recents = 0, mode, ...options }: MenusHarnessOptions = {}) {
  const harness = commandsHarness(options);
  const t = createTranslator(
    overlayTables(APP_COMMAND_TEXT_EN, MODE_TEXT_EN, MENU_TEXT_EN, {
      "test.edit.undo": "&Undo",
      "test.edit.copy": "&Copy",
      "test.tool.draw": "&Draw",
      "test.tool.shapes": "S&hapes",
      "test.view.zoomIn": "Zoom &in",
    }),
  );
  const recentList = Array.from({ length: recents }, (_, i) => ({
    path: `/charts/r${i}.marrowlace`,
    name: `Recent ${i}`,
  }));
  const core: AppCommandsCore & MenusCore = {
    ...harness.core,
    t,
    recents: { list: () => recentList },
  };
  if (mode) core.settings.update((s) => ({ ...s, mode: { value: mode, touched: true } }));
  registerAppCommands(core, harness.hooks);
  return { ...harness, core, t };
}
