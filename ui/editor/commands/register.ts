import type { EditorCore } from "../core/core";
import type { CommandArgs, CommandRegistry } from "../../shell/commands";
import type { EditorCommand } from "./table";

/**
 * Registers the table while the editor is active, with a hook that ends
 * the document's merge group before any application command runs, so a
 * command never folds into the previous undo step. Returns the removal of
 * both, which also ends the merge group: an edit made while the editor was
 * active never merges with one made after it comes back.
 */
export function registerEditorCommands(
  core: EditorCore,
  registry: CommandRegistry,
  table: readonly EditorCommand[],
): () => void {
  const removeHook = registry.beforeExecute(() => {
    core.doc.endMergeGroup();
  });
  const removeCommands = registry.register(table);
  return () => {
    core.doc.endMergeGroup();
    removeCommands();
    removeHook();
  };
}

/**
 * Runs a command by id from inside the editor: through the registry when
 * the editor is active and the registry knows the id, else the editor's
 * own command when it is enabled.
 */
export function runEditorCommand(
  core: EditorCore,
  table: readonly EditorCommand[],
  id: string,
  args?: CommandArgs,
): void {
  const registry = core.props.commands;
  if (core.props.active && registry?.get(id)) {
    void registry.execute(id, args);
    return;
  }
  const own = table.find((c) => c.id === id);
  if (own && (own.isEnabled?.() ?? true)) own.run(args);
}
