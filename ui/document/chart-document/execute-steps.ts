import type { CommandContext, DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { noStitchStep } from "../features/no-stitch/wrap";

/**
 * One fixed step around every command a document executes. A step may
 * prepare the state, must call `next` at most once to run the rest, and may
 * wrap or replace the edit it gets back.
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
 * router, then the command's own apply step. The lettering-note step and the
 * layer router join this list with the lettering and layer records.
 */
export const EXECUTE_STEPS: readonly ExecuteStep[] = [noStitchStep];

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
