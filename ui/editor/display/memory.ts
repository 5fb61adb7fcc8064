import { isDisplayMode, type ModeState } from "./modes";

/** Where the host keeps the display mode a chart was last shown in. */
export interface DisplayMemory {
  read(): unknown;
  write(state: ModeState): void;
}

/**
 * The remembered mode when the memory holds a sound one, else null (the
 * editor then starts in the craft's own mode). A remembered mode the
 * finished look replaced is dropped when it is not a display mode.
 */
export function rememberedMode(memory: DisplayMemory | undefined): ModeState | null {
  const state = memory?.read();
  if (typeof state !== "object" || state === null) return null;
  const { displayMode, modeBeforeFinished } = state as Partial<Record<keyof ModeState, unknown>>;
  if (!isDisplayMode(displayMode)) return null;
  return { displayMode, modeBeforeFinished: isDisplayMode(modeBeforeFinished) ? modeBeforeFinished : null };
}
