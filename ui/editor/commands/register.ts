import type { EditorController } from "../controller/controller";
import type { CommandArgs, CommandRegistry } from "../../shell/commands";
import type { EditorCommand } from "./table";

/**
 * Registers the table while the editor is active, with a hook that ends
 * the document's merge group before any application command runs, so a
 * command never folds into the previous undo step. Returns the removal of
 * both.
 */
export function registerEditorCommands(ctl: EditorController, registry: CommandRegistry, table: readonly EditorCommand[]): () => void {
  const removeHook = registry.beforeExecute(() => {
    ctl.doc.endMergeGroup();
  });
  const removeCommands = registry.register(table);
  return () => {
    removeCommands();
    removeHook();
  };
}

/**
 * Runs a command by id from inside the editor: through the registry when
 * the editor is active and the registry knows the id, else the editor's
 * own command when it is enabled.
 */
export function runEditorCommand(ctl: EditorController, table: readonly EditorCommand[], id: string, args?: CommandArgs): void {
  const registry = ctl.props.commands;
  if (ctl.props.active && registry?.get(id)) {
    void registry.execute(id, args);
    return;
  }
  const own = table.find((c) => c.id === id);
  if (own && (own.isEnabled?.() ?? true)) own.run(args);
}
