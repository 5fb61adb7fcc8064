// The prompts of Smart Select with undo and redo. A prompt holds the clicked
// points (in pixels of the prepared picture) and at most one box.
import type { AiPrompt } from "../../../base/services/types";

export interface PromptHistory {
  readonly items: readonly AiPrompt[];
  readonly at: number;
}

/** A click keeps only this many of the newest points; a box does not count. */
export const POINTS_KEPT = 31;

export const EMPTY_PROMPT: AiPrompt = { points: [] };
export const START_HISTORY: PromptHistory = { items: [EMPTY_PROMPT], at: 0 };

export const isEmptyPrompt = (prompt: AiPrompt) => prompt.points.length === 0 && !prompt.rect;
export const currentPrompt = (history: PromptHistory) => history.items[history.at];
/** Points plus one for a box. */
export const clicksOf = (prompt: AiPrompt) => prompt.points.length + (prompt.rect ? 1 : 0);

function push(history: PromptHistory, prompt: AiPrompt): PromptHistory {
  const items = [...history.items.slice(0, history.at + 1), prompt];
  return { items, at: items.length - 1 };
}

export function withClick(history: PromptHistory, x: number, y: number, keep: boolean): PromptHistory {
  const prompt = currentPrompt(history);
  return push(history, { ...prompt, points: [...prompt.points, { x, y, keep }].slice(-POINTS_KEPT) });
}

export function withBox(history: PromptHistory, rect: readonly [number, number, number, number]): PromptHistory {
  return push(history, { ...currentPrompt(history), rect });
}

/** An empty prompt after the current one, so that Undo brings the picked thing back; nothing when already empty. */
export function startedOver(history: PromptHistory): PromptHistory {
  return isEmptyPrompt(currentPrompt(history)) ? history : push(history, EMPTY_PROMPT);
}

export const undone = (history: PromptHistory): PromptHistory => ({ ...history, at: Math.max(0, history.at - 1) });
export const redone = (history: PromptHistory): PromptHistory => ({
  ...history,
  at: Math.min(history.items.length - 1, history.at + 1),
});
