// The corner-to-corner guide over a C2C chart: its diagonals while the user
// asks for them, and the diagonal of the written row chosen in the
// instructions panel.
import type { C2CGuide } from "../../render";
import type { EditorCore } from "../core/core";

/**
 * The guide a corner-to-corner chart shows, or null: other crafts never get
 * one, and a C2C chart gets one while its diagonals are shown or a written
 * row is current (the panel open with a row chosen). Diagonals are numbered
 * from 1 at the chart's start corner, so row index i is diagonal i + 1.
 */
export function c2cGuideOf(core: EditorCore): C2CGuide | null {
  const ui = core.ui;
  if (core.pattern.craft !== "c2c") return null;
  const current = ui.instructionsOpen && ui.instructionsRow !== null ? ui.instructionsRow + 1 : null;
  if (!ui.showC2C && current === null) return null;
  return {
    startCorner: core.pattern.instructions.startCorner,
    showDiagonals: ui.showC2C,
    highlightHover: ui.showC2C,
    current,
  };
}

/** Hands the guide to the renderer and asks for a frame. */
export function applyC2CGuide(core: EditorCore): void {
  core.renderer?.setC2C(c2cGuideOf(core));
  core.markViewDirty();
}
