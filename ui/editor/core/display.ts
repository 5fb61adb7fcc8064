import type { Pattern } from "../../document";
import type { DisplayMode, DisplaySettingsPatch } from "../../render";
import type { Translate } from "../helpers";
import { numberingOf } from "./status";
import { finishedDisplayOf } from "../display/finished";
import { isFinishedMode } from "../display/modes";
import type { EditorUiState } from "./ui-state";

export interface DisplayInputs {
  readonly ui: EditorUiState;
  readonly pattern: Pattern;
  readonly t: Translate;
  /** Height of the zoom card over the canvas's bottom edge. */
  readonly fitInsetBottom: number;
  readonly finishedMinCellPx: number;
  /** The finished look shows the chart's own edge and drape. */
  readonly finishedRedesign: boolean;
  /** Animations may run: a colour flash is running and the user did not ask for reduced motion. */
  readonly animate: boolean;
}

const CORNER_KEYS = { stitches: "rulers.corner.stitches", in: "rulers.corner.in", cm: "rulers.corner.cm" } as const;

/** The renderer's display mode and settings for the editor's state. */
export function displayFor(input: DisplayInputs): { mode: DisplayMode; settings: DisplaySettingsPatch } {
  const { ui, pattern } = input;
  const finished = isFinishedMode(ui.displayMode);
  const rowStitch = pattern.instructions.rowStitch;
  const look = finishedDisplayOf(pattern, input.finishedRedesign);
  return {
    mode: ui.displayMode,
    settings: {
      showGrid: finished ? ui.finishedGrid : ui.showGrid,
      finishedLook: true,
      fitInsetBottom: input.fitInsetBottom,
      ...look,
      // The redesign's room over the piece holds the finished look's switch and caption; the chart fits without it.
      fitInsetTop: finished ? look.fitInsetTop : 0,
      finishedMinCellPx: input.finishedMinCellPx,
      finishedStitch: rowStitch === "hdc" ? "hdc" : "sc",
      finishedTurned: null,
      majorEvery: ui.majorEvery,
      numbering: numberingOf(pattern),
      rulers: {
        show: finished ? ui.finishedRulers : ui.rulers,
        units: ui.rulerUnits,
        cornerLabel: input.t(CORNER_KEYS[ui.rulerUnits]),
      },
      center: pattern.craft === "crossStitch" ? "markers" : "none",
      reducedMotion: !input.animate,
      showNoStitch: ui.showNoStitch,
    },
  };
}
