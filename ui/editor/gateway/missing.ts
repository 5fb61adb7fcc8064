// Commands whose part of the editor is not built: registered, listed where
// their menus list them, disabled, and saying what is missing. Each part of
// the editor that arrives replaces its commands' behaviour with the real one.
import type { CommandBehaviour } from "./behaviour";

const MISSING_TEXTS = {
  pieceEnhance: "Enhancing a piece before it is placed isn't in this build yet.",
  fillNewColor: "Filling the selection with a new color isn't in this build yet.",
} as const;

export type MissingPart = keyof typeof MISSING_TEXTS;

export const missingKey = (part: MissingPart): string => `editor.missing.${part}`;

export const MISSING_STRINGS_EN: Readonly<Record<string, string>> = Object.fromEntries(
  Object.entries(MISSING_TEXTS).map(([part, text]) => [missingKey(part as MissingPart), text]),
);

/** The behaviour of a command whose part is missing: never enabled, so `run` is never reached. */
export const missing = (
  part: MissingPart,
  rest: Omit<CommandBehaviour, "run" | "isEnabled" | "disabledReasonKey"> = {},
): CommandBehaviour => ({
  ...rest,
  isEnabled: () => false,
  disabledReasonKey: () => missingKey(part),
  run: () => undefined,
});
