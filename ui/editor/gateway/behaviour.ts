import type { CommandDefinition } from "../../shell/commands";

/** What a command does and when: the half of a registration its descriptor leaves out. */
export type CommandBehaviour = Pick<
  CommandDefinition,
  "run" | "isVisible" | "isEnabled" | "isChecked" | "disabledReasonKey" | "dynamicLabel"
>;

/** Behaviours by command id. */
export type Behaviours = Readonly<Record<string, CommandBehaviour>>;

/** A condition that answers the reason it fails, or null when it holds. */
export type Rule = () => string | null;

/** A command enabled while its rule holds, showing the rule's reason otherwise. */
export const guarded = (
  rule: Rule,
  run: CommandBehaviour["run"],
  rest: Omit<CommandBehaviour, "run" | "isEnabled" | "disabledReasonKey"> = {},
): CommandBehaviour => ({
  ...rest,
  isEnabled: () => rule() === null,
  disabledReasonKey: rule,
  run,
});
