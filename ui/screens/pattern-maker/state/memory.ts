// The pattern maker's state as it was when last changed, kept in memory for
// the next opening in this run (never written anywhere).
import type { PatternMakerState } from "./types";

let remembered: PatternMakerState | null = null;

export const rememberedState = (): PatternMakerState | null => remembered;

export function rememberState(state: PatternMakerState | null): void {
  remembered = state;
}
