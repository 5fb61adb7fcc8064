// Commands whose subsystem is not in this build: they are registered, shown
// disabled, and say what is missing.
import type { CommandDefinition } from "../commands";
import type { Rule } from "./rules";

export const MISSING = {
  pastePicture: "shell.missing.pastePicture",
  importChart: "shell.missing.importChart",
  sharing: "shell.missing.sharing",
} as const;

/** A rule that never passes: the subsystem named by the reason is not built. */
export const missing =
  (reasonKey: string): Rule =>
  () =>
    reasonKey;

/** The enabled predicate and the reason of a rule, as a definition carries them. */
export const guarded = (rule: Rule): Pick<CommandDefinition, "isEnabled" | "disabledReasonKey"> => ({
  isEnabled: () => rule() === null,
  disabledReasonKey: rule,
});

/** A disabled command of a subsystem that is not built; `run` is never reached while it is disabled. */
export const unavailable = (
  definition: Omit<CommandDefinition, "run" | "isEnabled" | "disabledReasonKey">,
  reasonKey: string,
): CommandDefinition => ({
  ...definition,
  ...guarded(missing(reasonKey)),
  run: () => undefined,
});
