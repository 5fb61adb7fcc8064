// Behaviours of the chart group (layers, size, lines, craft and the chart
// tools) and of the palette group (colours and their editing).
import type { EditorCore } from "../core/core";
import { pickAt } from "../paint";
import { colorChoiceBehaviours } from "../tools/commands";
import { cellsNoun } from "../helpers";
import { chartSizeBehaviours } from "../chart/commands";
import { guarded, type Behaviours } from "../gateway/behaviour";
import { targetCell, targetColor } from "../gateway/conditions";
import { openMaterials, yarnFromReason } from "../inspector/materials-model";
import { closeLinesBehaviours, enhanceBehaviours, outlineBehaviours, shadingBehaviours } from "./chart-tools";
import { chartTools } from "../chart-tools";
import { layerBehaviours } from "../layers/commands";
import { paletteEditBehaviours } from "../palette/commands";

/** The add-line commands whose labels name the chart's cells ("Add row at top (stitches)"). */
const ADD_LINE_LABELS = {
  "chart.addRowTop": "cmd.addRowTop",
  "chart.addRowBottom": "cmd.addRowBottom",
  "chart.addColLeft": "cmd.addColLeft",
  "chart.addColRight": "cmd.addColRight",
} as const;

export function chartBehaviours(core: EditorCore): Behaviours {
  const addLineLabel = (id: string) => ({
    key: ADD_LINE_LABELS[id as keyof typeof ADD_LINE_LABELS],
    vars: { cellsPlural: cellsNoun(core.t, core.pattern.craft) },
  });
  return {
    ...layerBehaviours(core),
    ...chartSizeBehaviours(core, addLineLabel),
    ...enhanceBehaviours(core),
    ...closeLinesBehaviours(core),
    ...shadingBehaviours(core),
    ...outlineBehaviours(core),
  };
}

export function paletteBehaviours(core: EditorCore): Behaviours {
  return {
    ...colorChoiceBehaviours(core),
    "color.check": { run: () => chartTools(core).colorCheck.openPanel() },
    "color.materials": { run: () => openMaterials(core) },
    "color.useYarnFrom": guarded(
      () => yarnFromReason(core),
      () => openMaterials(core, true),
    ),
    "color.showPickerAtPoint": {
      run: (args) => {
        const cell = targetCell(core, args);
        if (cell) pickAt(core, cell, false);
      },
    },
    "color.whereUsed": {
      isChecked: () => core.ui.highlightKey !== null,
      run: (args) => {
        const key = targetColor(core, args);
        core.store.set({ highlightKey: core.ui.highlightKey === key ? null : key });
      },
    },
    ...paletteEditBehaviours(core),
  };
}
