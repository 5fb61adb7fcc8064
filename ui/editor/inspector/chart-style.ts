// The simple mode's chart style: the display modes seen as colour, symbols
// or both, and the mode a chosen style gives.
import type { DisplayMode } from "../../render";
import { isFinishedMode, type ModeState } from "../display";

export type ChartStyle = "color" | "symbols" | "colorSymbols";

const STYLE_OF: Readonly<Record<DisplayMode, ChartStyle>> = {
  blocks: "color",
  virtual: "color",
  symbols: "symbols",
  coloredSymbols: "symbols",
  blocksSymbols: "colorSymbols",
  virtualSymbols: "colorSymbols",
};

export const styleOf = (mode: DisplayMode): ChartStyle => STYLE_OF[mode];

/**
 * The modes after choosing `style`: the current mode stays when it already
 * has that style; in the finished look colour stays in it (keeping the mode
 * to return to) while symbols alone leave it; outside it the plain mode of
 * the style, and no mode to return to.
 */
export function chooseStyle(state: ModeState, style: ChartStyle): ModeState {
  if (styleOf(state.displayMode) === style) return state;
  if (isFinishedMode(state.displayMode)) {
    if (style === "symbols") return { displayMode: "symbols", modeBeforeFinished: null };
    return {
      displayMode: style === "color" ? "virtual" : "virtualSymbols",
      modeBeforeFinished: state.modeBeforeFinished,
    };
  }
  return {
    displayMode: style === "color" ? "blocks" : style === "symbols" ? "symbols" : "blocksSymbols",
    modeBeforeFinished: null,
  };
}
