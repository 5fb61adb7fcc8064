// The beta notice's texts and folding.
import type { RemoteFlags } from "../../../shell/remote-config";

export type BetaGroup = RemoteFlags["patternMaker"];
export type BetaText = "badge" | "title" | "body" | "gotIt" | "support";

/** The window height at and below which the notice starts folded. */
export const FOLD_HEIGHT = 760;

/**
 * A notice text: the remote one, unless it is empty or the built-in default,
 * when the catalogue's `pm.beta.` entry stands in. Shown as text, never markup.
 */
export function betaText(group: BetaGroup, defaults: BetaGroup, field: BetaText, t: (key: string) => string): string {
  const remote = group[field].trim();
  return remote === "" || remote === defaults[field].trim() ? t(`pm.beta.${field}`) : remote;
}

/** The notice is on unless the remote group turns its beta off. */
export const betaOn = (group: BetaGroup): boolean => group.beta !== false;

/** Whether the notice starts folded: "Got it" was pressed this run, or the window is low. */
export const startsFolded = (gotIt: boolean, windowHeight: number): boolean => gotIt || windowHeight <= FOLD_HEIGHT;
