// Undo and redo of a value that is replaced whole (a stroke list, an edit
// layer): each step keeps the value before it, and undo and redo swap the
// current value with the top of the other stack.

export interface SwapHistory<T> {
  readonly value: T;
  readonly undo: readonly T[];
  readonly redo: readonly T[];
}

export const historyOf = <T>(value: T): SwapHistory<T> => ({ value, undo: [], redo: [] });

/** `next` becomes the value; the one before it is the newest undo step (at most `limit` kept); redo is cleared. */
export const pushed = <T>(history: SwapHistory<T>, next: T, limit: number): SwapHistory<T> => ({
  value: next,
  undo: [...history.undo, history.value].slice(-limit),
  redo: [],
});

export const undone = <T>(history: SwapHistory<T>): SwapHistory<T> =>
  history.undo.length === 0
    ? history
    : {
        value: history.undo[history.undo.length - 1],
        undo: history.undo.slice(0, -1),
        redo: [...history.redo, history.value],
      };

export const redone = <T>(history: SwapHistory<T>): SwapHistory<T> =>
  history.redo.length === 0
    ? history
    : {
        value: history.redo[history.redo.length - 1],
        redo: history.redo.slice(0, -1),
        undo: [...history.undo, history.value],
      };
