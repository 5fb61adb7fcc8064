import type { CommandContext, DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { layerScopeStep } from "../features/layers/router";
import { noStitchStep } from "../features/no-stitch/wrap";
import { letteringNoteStep } from "../lettering/note-step";

/**
 * One fixed step around every command a document executes. A step may
 * prepare the state, must call `next` at most once to run the rest, and may
 * wrap or replace the edit it gets back. The innermost step, the layer
 * router, runs the command's apply step itself instead of calling `next`.
 */
export type ExecuteStep = (
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
  next: () => DocumentEdit | undefined,
) => DocumentEdit | undefined;

/**
 * The steps of `execute`, outermost first. The order is part of the
 * contract: no-stitch marks, then the lettering note, then the layer-scope
 * router, which runs the command's own apply step.
 */
export const EXECUTE_STEPS: readonly ExecuteStep[] = [noStitchStep, letteringNoteStep, layerScopeStep];

/** Runs a command through the steps. */
export function runThroughSteps(
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
  steps: readonly ExecuteStep[] = EXECUTE_STEPS,
): DocumentEdit | undefined {
  const at = (k: number): DocumentEdit | undefined =>
    k === steps.length ? command.apply(state, context) : steps[k](state, command, context, () => at(k + 1));
  return at(0);
}
