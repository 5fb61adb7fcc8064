import type { CommandArgs, CommandRegistry } from "../commands";
import { currentUiMode, switchToAdvancedForCommand, type ModeToastCore } from "./mode";

export interface RunCommandCore extends ModeToastCore {
  readonly registry: CommandRegistry;
}

/**
 * How menus, the palette, context menus and buttons run a command: an
 * advanced command in simple mode first switches the mode (with a toast that
 * offers the way back). The key dispatcher runs commands its own way.
 */
export async function runCommand(core: RunCommandCore, id: string, args?: CommandArgs): Promise<boolean> {
  const definition = core.registry.get(id);
  if (!definition) return false;
  if (definition.advanced && currentUiMode(core) === "simple") switchToAdvancedForCommand(core);
  return core.registry.execute(id, args);
}
