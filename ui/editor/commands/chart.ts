// Behaviours of the chart group (layers, size, lines, craft and the chart
// tools) and of the palette group (colours and their editing). Layers, the
// add-rows-and-columns dialog and the chart tools are not
// built: their commands are offered disabled.
import type { EditorCore } from "../controller/core";
import { pickAt } from "../paint";
import { colorChoiceBehaviours } from "../tools/commands";
import { cellsNoun } from "../helpers";
import { chartSizeBehaviours } from "../chart/commands";
import type { Behaviours } from "./behaviour";
import { targetCell, targetColor } from "./conditions";
import { missing, missingAll } from "./missing";
import { enhanceBehaviours } from "./chart-tools";
import { chartTools } from "../chart-tools";
import { paletteEditBehaviours } from "../palette/commands";

const LAYER_IDS = [
  "layers.new",
  "layers.addPhoto",
  "layers.duplicate",
  "layers.transform",
  "layers.mergeDown",
  "layers.mergeAll",
  "layers.showAll",
  "layers.delete",
  "layers.next",
  "layers.previous",
  "layers.toggleVisible",
  "layers.toggleLocked",
];

/** The add-line commands whose labels name the chart's cells ("Add row at top (stitches)"). */
const ADD_LINE_LABELS = {
  "chart.addRowTop": "cmd.addRowTop",
  "chart.addRowBottom": "cmd.addRowBottom",
  "chart.addColLeft": "cmd.addColLeft",
  "chart.addColRight": "cmd.addColRight",
} as const;

const CHART_TOOL_IDS = ["chart.closeLines", "chart.shade"];

export function chartBehaviours(core: EditorCore): Behaviours {
  const addLineLabel = (id: string) => ({ key: ADD_LINE_LABELS[id as keyof typeof ADD_LINE_LABELS], vars: { cellsPlural: cellsNoun(core.t, core.pattern.craft) } });
  return {
    ...missingAll("layers", LAYER_IDS),
    ...chartSizeBehaviours(core, addLineLabel),
    "chart.addRowsColumns": missing("addRowsColumns"),
    ...missingAll("selection", ["chart.cropToSelection", "chart.selectRow", "chart.selectCol", "chart.deleteRow", "chart.deleteCol"]),
    ...missingAll("chartTools", CHART_TOOL_IDS),
    ...enhanceBehaviours(core),
  };
}

export function paletteBehaviours(core: EditorCore): Behaviours {
  return {
    ...colorChoiceBehaviours(core),
    "color.check": { run: () => chartTools(core).colorCheck.openPanel() },
    ...missingAll("materials", ["color.materials", "color.useYarnFrom"]),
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
    "color.selectAll": missing("selection"),
  };
}
