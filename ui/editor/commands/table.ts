import type { CommandDefinition } from "../../shell/commands";
import type { EditorCore } from "../core/core";
import { inspectorBehaviours } from "../inspector/commands";
import { toolBehaviours } from "../tools/commands";
import type { Behaviours } from "../gateway/behaviour";
import { chartBehaviours, paletteBehaviours } from "./chart";
import { EDITOR_COMMANDS } from "./descriptors";
import { editBehaviours } from "./edit";
import { instructionsBehaviours } from "./instructions";
import { viewBehaviours } from "./view";
import { selectionBehaviours } from "../selection/commands";
import { letteringBehaviours } from "../lettering/commands";
import { selectAllText } from "../lettering/typing";
import { canCopyDraft, copyDraft } from "../lettering/copy";
import { objectBehaviours } from "../objects/commands";
import { objectsOf } from "../objects/state";
import { closeObjectDraft, placeObjectDraft } from "../objects/draft";

/** An editor command: a registration of the application's command registry. */
export type EditorCommand = CommandDefinition;

/**
 * The editor's whole command table, in registration order: each
 * descriptor joined with its behaviour. A descriptor without a behaviour,
 * or a behaviour without a descriptor, is a fault of the table and throws.
 */
export function buildEditorCommands(core: EditorCore): EditorCommand[] {
  const parts: readonly Behaviours[] = [
    editBehaviours(core),
    toolBehaviours(core),
    chartBehaviours(core),
    paletteBehaviours(core),
    viewBehaviours(core),
    instructionsBehaviours(core),
    inspectorBehaviours(core),
    selectionBehaviours(core),
    letteringBehaviours(core),
    objectBehaviours(core),
  ];
  const behaviours = new Map<string, Behaviours[string]>();
  for (const part of parts) {
    for (const [id, behaviour] of Object.entries(part)) {
      if (behaviours.has(id)) throw new Error(`Editor command ${id} has two behaviours`);
      behaviours.set(id, behaviour);
    }
  }
  // Select all takes the words of an open text box before the chart's cells.
  const selectAll = behaviours.get("edit.selectAll");
  if (selectAll?.run) {
    const cells = selectAll.run;
    behaviours.set("edit.selectAll", { ...selectAll, run: () => (selectAllText(core) ? undefined : cells()) });
  }
  // Copy takes an open text draft's stamp before the chart's cells.
  const copy = behaviours.get("edit.copy");
  if (copy?.run && copy.isEnabled) {
    const { run: cells, isEnabled: cellsEnabled, disabledReasonKey: cellsReason } = copy;
    behaviours.set("edit.copy", {
      ...copy,
      isEnabled: () => canCopyDraft(core) || cellsEnabled(),
      disabledReasonKey: () => (canCopyDraft(core) ? null : (cellsReason?.() ?? null)),
      run: (args) => (copyDraft(core) ? undefined : cells(args)),
    });
  }
  // Placing and cancelling take an open border or motif draft before a text draft.
  for (const [id, act] of [
    ["objects.placeDraft", placeObjectDraft],
    ["objects.cancelDraft", closeObjectDraft],
  ] as const) {
    const text = behaviours.get(id);
    if (!text?.run) continue;
    const { run: textRun, isEnabled: textEnabled, disabledReasonKey: textReason } = text;
    const open = () => objectsOf(core).draft !== null;
    behaviours.set(id, {
      ...text,
      isEnabled: () => open() || (textEnabled?.() ?? true),
      disabledReasonKey: () => (open() ? null : (textReason?.() ?? null)),
      run: (args) => (open() ? void act(core) : textRun(args)),
    });
  }
  const table = EDITOR_COMMANDS.map((descriptor) => {
    const behaviour = behaviours.get(descriptor.id);
    if (!behaviour) throw new Error(`Editor command ${descriptor.id} has no behaviour`);
    behaviours.delete(descriptor.id);
    return { ...descriptor, ...behaviour };
  });
  if (behaviours.size > 0) throw new Error(`Behaviours without a command: ${[...behaviours.keys()].join(", ")}`);
  return table;
}
