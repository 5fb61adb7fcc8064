// Behaviours of the view group: zoom and pan, display modes and their
// toggles, grid lines and rulers, no-stitch areas, corner-to-corner diagonals,
// the spotlight and the colour-vision lens.
import { noStitchOf } from "../../document";
import type { CommandArgs } from "../../shell/commands";
import type { EditorCore } from "../core/core";
import type { EditorUiState } from "../core/ui-state";
import { actualSize, panQuarter, setZoomPercent, zoomFit, zoomStep } from "../core/view";
import {
  chooseDisplayMode,
  isFinishedMode,
  LENS_CHOICES,
  lensOfChoice,
  showsSymbols,
  toggleFinishedLook,
  toggleSymbols,
} from "../display";
import { noStitchAvailable } from "../tools/tools";
import { guarded, type Behaviours, type CommandBehaviour } from "../gateway/behaviour";

const RULER_UNITS: readonly string[] = ["stitches", "in", "cm"];

/** The finite number in an argument's field, or null. */
const numberArg = (args: CommandArgs | undefined, field: string): number | null => {
  const value = args?.[field];
  return typeof value === "number" && Number.isFinite(value) ? value : null;
};

const pan = (core: EditorCore, dx: number, dy: number): CommandBehaviour => ({
  isEnabled: () => core.hooks.isCanvasFocused(),
  run: () => panQuarter(core, dx, dy),
});

/** A flag that has its own copy inside the finished look. */
const finishedPair = (
  core: EditorCore,
  outside: "showGrid" | "rulers",
  inside: "finishedGrid" | "finishedRulers",
): CommandBehaviour => {
  const field = () => (isFinishedMode(core.ui.displayMode) ? inside : outside);
  return {
    isChecked: () => core.ui[field()],
    run: () => core.store.set({ [field()]: !core.ui[field()] } as Partial<EditorUiState>),
  };
};

export function viewBehaviours(core: EditorCore): Behaviours {
  const lenses = Object.fromEntries(
    LENS_CHOICES.map((choice): [string, CommandBehaviour] => {
      const lens = lensOfChoice(choice);
      return [
        `view.seeColorsAs.${choice}`,
        { isChecked: () => core.ui.lens === lens, run: () => core.store.set({ lens }) },
      ];
    }),
  );
  return {
    ...lenses,
    "view.zoomIn": { run: () => zoomStep(core, 1) },
    "view.zoomOut": { run: () => zoomStep(core, -1) },
    "view.zoomFit": { run: () => zoomFit(core) },
    "view.zoom100": { run: () => setZoomPercent(core, 100) },
    "view.actualSize": { run: () => actualSize(core) },
    "view.setZoom": {
      run: (args) => {
        const percent = numberArg(args, "percent");
        if (percent !== null) setZoomPercent(core, percent);
      },
    },
    "view.panLeft": pan(core, -1, 0),
    "view.panRight": pan(core, 1, 0),
    "view.panUp": pan(core, 0, -1),
    "view.panDown": pan(core, 0, 1),
    "view.showSymbols": {
      isChecked: () => showsSymbols(core.ui.displayMode),
      run: () => core.store.set({ displayMode: toggleSymbols(core.ui.displayMode) }),
    },
    "view.finishedLook": {
      isChecked: () => isFinishedMode(core.ui.displayMode),
      run: () => core.store.set(toggleFinishedLook(core.ui.displayMode, core.ui.modeBeforeFinished)),
    },
    "view.displayMode": { run: (args) => core.store.set(chooseDisplayMode(core.ui.displayMode, args?.mode)) },
    "view.gridlines": finishedPair(core, "showGrid", "finishedGrid"),
    "view.majorEvery": {
      run: (args) => {
        const n = numberArg(args, "n");
        if (n !== null && n >= 2 && n <= 100) core.store.set({ majorEvery: Math.round(n) });
      },
    },
    "view.rulers": finishedPair(core, "rulers", "finishedRulers"),
    "view.rulerUnits": {
      run: (args) => {
        const units = args?.units;
        if (typeof units === "string" && RULER_UNITS.includes(units))
          core.store.set({ rulerUnits: units as EditorUiState["rulerUnits"], rulers: true });
      },
    },
    "view.noStitch": {
      isVisible: () => noStitchAvailable(core) || noStitchOf(core.pattern) !== undefined,
      isChecked: () => core.ui.showNoStitch,
      run: () => core.store.set({ showNoStitch: !core.ui.showNoStitch }),
    },
    "view.c2cDiagonals": guarded(
      () => (core.pattern.craft === "c2c" ? null : "cp.disabled.notC2C"),
      () => core.store.set({ showC2C: !core.ui.showC2C }),
      { isChecked: () => core.ui.showC2C },
    ),
    "view.spotlight": {
      isChecked: () => core.ui.spotlightOn,
      run: () => core.store.set({ spotlightOn: !core.ui.spotlightOn, spotlightPickerOpen: false }),
    },
  };
}
