import { DISPLAY_MODES, type DisplayMode } from "../../render";
import { assertNever } from "../../base/never";

const FINISHED_MODES: readonly DisplayMode[] = ["virtual", "virtualSymbols"];
const SYMBOL_MODES: readonly DisplayMode[] = ["symbols", "blocksSymbols", "virtualSymbols", "coloredSymbols"];

/** The finished-look modes draw the stitches as they look when worked. */
export function isFinishedMode(mode: DisplayMode): boolean {
  return FINISHED_MODES.includes(mode);
}

export function showsSymbols(mode: DisplayMode): boolean {
  return SYMBOL_MODES.includes(mode);
}

export function isDisplayMode(value: unknown): value is DisplayMode {
  return typeof value === "string" && (DISPLAY_MODES as readonly string[]).includes(value);
}

/** The display mode and the mode the finished look replaced, together. */
export interface ModeState {
  readonly displayMode: DisplayMode;
  readonly modeBeforeFinished: DisplayMode | null;
}

/**
 * Symbols on or off, staying on the same side of the finished look: the
 * symbol-only modes turn into plain blocks, so toggling twice from
 * "symbols" ends on blocks with symbols.
 */
export function toggleSymbols(mode: DisplayMode): DisplayMode {
  switch (mode) {
    case "blocks":
      return "blocksSymbols";
    case "virtual":
      return "virtualSymbols";
    case "virtualSymbols":
      return "virtual";
    case "symbols":
    case "blocksSymbols":
    case "coloredSymbols":
      return "blocks";
    default:
      return assertNever(mode, "display mode");
  }
}

/**
 * Into the finished look or back out of it. Leaving returns to the mode it
 * replaced only while that mode still agrees with the current one on
 * symbols (a symbol toggle inside the finished look wins over the memory).
 */
export function toggleFinishedLook(mode: DisplayMode, before: DisplayMode | null): ModeState {
  if (!isFinishedMode(mode))
    return { displayMode: mode === "blocks" ? "virtual" : "virtualSymbols", modeBeforeFinished: mode };
  const agrees = before !== null && !isFinishedMode(before) && (mode === "virtual") === (before === "blocks");
  return { displayMode: agrees ? before : mode === "virtual" ? "blocks" : "blocksSymbols", modeBeforeFinished: null };
}

/** A mode asked for by name, or the next one in the renderer's order (cyclic); the finished look's memory is dropped. */
export function chooseDisplayMode(current: DisplayMode, asked: unknown): ModeState {
  const next = isDisplayMode(asked)
    ? asked
    : DISPLAY_MODES[(DISPLAY_MODES.indexOf(current) + 1) % DISPLAY_MODES.length];
  return { displayMode: next, modeBeforeFinished: null };
}
