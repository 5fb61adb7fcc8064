// Behaviours of the chart group (layers, size, lines, craft and the chart
// tools) and of the palette group (colours and their editing). Layers, the
// size and settings panels, the chart tools and palette editing are not
// built: their commands are offered disabled.
import type { EditorCore } from "../controller/core";
import { pickAt } from "../paint";
import { colorChoiceBehaviours } from "../tools/commands";
import type { Behaviours } from "./behaviour";
import { targetCell, targetColor } from "./conditions";
import { missing, missingAll } from "./missing";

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

const SIZE_IDS = [
  "chart.trim",
  "chart.addRowsColumns",
  "chart.addRowTop",
  "chart.addRowBottom",
  "chart.addColLeft",
  "chart.addColRight",
  "chart.insertRowAbove",
  "chart.insertRowBelow",
  "chart.insertColLeft",
  "chart.insertColRight",
  "chart.deleteRow",
  "chart.deleteRowHere",
  "chart.deleteCol",
  "chart.deleteColHere",
];

const CHART_TOOL_IDS = [
  "chart.closeLines",
  "chart.shade",
  "chart.enhance",
  "chart.enhance.apply",
  "chart.enhance.cancel",
  "chart.enhance.nextPlace",
  "chart.enhance.prevPlace",
  "chart.enhance.putBack",
];

const PALETTE_EDIT_IDS = [
  "color.add",
  "color.addRgb",
  "color.shadeFor",
  "color.edit",
  "color.replace",
  "color.merge",
  "color.removeFromChart",
  "color.makeBackground",
  "color.delete",
  "color.moveLeft",
  "color.moveRight",
  "color.clearUnused",
];

export function chartBehaviours(): Behaviours {
  return {
    ...missingAll("layers", LAYER_IDS),
    ...missingAll("chartSettings", ["chart.settings", "chart.changeSize", "chart.craft"]),
    ...missingAll("selection", ["chart.cropToSelection", "chart.selectRow", "chart.selectCol"]),
    ...missingAll("chartSize", SIZE_IDS),
    ...missingAll("chartTools", CHART_TOOL_IDS),
  };
}

export function paletteBehaviours(core: EditorCore): Behaviours {
  return {
    ...colorChoiceBehaviours(core),
    "color.check": missing("colorCheck"),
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
    ...missingAll("paletteEditing", PALETTE_EDIT_IDS),
    "color.selectAll": missing("selection"),
  };
}
