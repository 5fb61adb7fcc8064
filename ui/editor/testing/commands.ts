// Tests only: the editor's real command table, registered into a registry
// as the active chart tab's editor registers it.
import type { CommandRegistry } from "../../shell/commands";
import { registerEditorCommands } from "../commands/register";
import { buildEditorCommands } from "../commands/table";
import { editorHarness, type HarnessOptions } from "./harness";

/** An editor over a new chart whose commands are registered into `registry`. */
export function editorWithCommands(registry: CommandRegistry, options: HarnessOptions = {}) {
  const h = editorHarness({ ...options, props: { commands: registry, ...options.props } });
  const unregister = registerEditorCommands(h.ctl.core, registry, buildEditorCommands(h.ctl.core));
  return { ...h, unregister };
}
