import { describe, expect, it } from "vitest";
import { chooseStyle, type ChartStyle } from "./chart-style";
import type { ModeState } from "../display";

describe("choosing the chart style", () => {
  const state = (
    displayMode: ModeState["displayMode"],
    modeBeforeFinished: ModeState["modeBeforeFinished"] = null,
  ): ModeState => ({ displayMode, modeBeforeFinished });
  it.each<[string, ModeState, ChartStyle, ModeState]>([
    ["keeps a mode that already has the style", state("coloredSymbols"), "symbols", state("coloredSymbols")],
    ["turns plain blocks to blocks with symbols", state("blocks"), "colorSymbols", state("blocksSymbols")],
    ["turns symbols to plain blocks", state("symbols"), "color", state("blocks")],
    [
      "leaves the finished look for symbols alone, forgetting it",
      state("virtual", "blocks"),
      "symbols",
      state("symbols"),
    ],
    [
      "stays in the finished look for colour and symbols, with the mode to return to",
      state("virtual", "blocks"),
      "colorSymbols",
      state("virtualSymbols", "blocks"),
    ],
    [
      "stays in the finished look for colour alone",
      state("virtualSymbols", "blocksSymbols"),
      "color",
      state("virtual", "blocksSymbols"),
    ],
  ])("%s", (_name, from, style, to) => {
    expect(chooseStyle(from, style)).toEqual(to);
  });
});
