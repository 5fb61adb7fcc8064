import { describe, expect, it } from "vitest";
import { createPattern } from "../../document";
import { initialGradientState } from "../gradients/draft";
import { displayFor } from "./display";
import { initialUiState } from "./ui-state";

describe("the renderer's display for the editor", () => {
  const pattern = createPattern({ craft: "crossStitch", cols: 40, rows: 30 });
  const inputs = (displayMode: "blocks" | "virtual", finishedRedesign: boolean) => ({
    ui: { ...initialUiState(1, true, initialGradientState()), displayMode },
    pattern,
    t: (key: string) => key,
    fitInsetBottom: 44,
    finishedMinCellPx: 8,
    finishedRedesign,
    animate: false,
  });

  it.each([
    ["the chart, redesign on", "blocks", true, 0],
    ["the finished look, redesign on", "virtual", true, 60],
    ["the finished look, redesign off", "virtual", false, 0],
  ] as const)("keeps room over the piece only where the switch and caption show: %s", (_, mode, redesign, top) => {
    const { settings } = displayFor(inputs(mode, redesign));
    expect(settings.fitInsetTop).toBe(top);
    expect(settings.fitInsetBottom).toBe(44);
  });
});
