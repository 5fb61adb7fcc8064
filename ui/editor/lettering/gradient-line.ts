// The line of the open text's gradient fill on the canvas: its ends are
// kept relative to the letters' top-left cell, shown on the chart, and a
// drag of an end is one step of the text box's undo however far it goes.
import type { CellPoint, GradientFill, TextEffectsSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import type { GradientLineTarget } from "../gradients/line";
import { lettersOrigin, recordTextStep, updateTextSpec } from "./draft";
import { letteringOf } from "./state";

const sameCell = (a: CellPoint, b: CellPoint): boolean => a.col === b.col && a.row === b.row;

/** The open text's gradient fill, when it has one with both ends. */
export function textGradientFill(core: EditorCore): GradientFill | null {
  const fill = (core.ui.textSpec.effects as TextEffectsSpec | undefined)?.fill;
  return fill?.kind === "gradient" && fill.start && fill.end ? fill : null;
}

function setFill(core: EditorCore, fill: GradientFill, record: boolean): void {
  const effects = core.ui.textSpec.effects as TextEffectsSpec;
  updateTextSpec(core, { effects: { ...effects, fill } }, { record });
}

/**
 * The gradient line of the open text with words and a gradient fill, while
 * the Style tab's effects are open with the text tool on and editing
 * allowed; null otherwise. Its ends are chart
 * cells: the letters' top-left cell plus the fill's own ends.
 */
export function textGradientLine(core: EditorCore): GradientLineTarget | null {
  const st = letteringOf(core);
  const d = st.draft;
  const fill = textGradientFill(core);
  const { tool, textTab, textEffectsOpen } = core.ui;
  if (!d || !fill || d.stamp.cols === 0 || tool !== "text" || !canEdit(core)) return null;
  if (textTab !== "style" || !textEffectsOpen) return null;
  const origin = lettersOrigin(core, d);
  const onChart = (p: CellPoint): CellPoint => ({ col: origin.col + p.col, row: origin.row + p.row });
  const moved = (end: "start" | "end", cell: CellPoint): GradientFill | null => {
    const now = textGradientFill(core);
    const at = { col: cell.col - origin.col, row: cell.row - origin.row };
    return now && !sameCell(now[end], at) ? { ...now, [end]: at } : null;
  };
  return {
    start: onChart(fill.start),
    end: onChart(fill.end),
    begin: () => {
      const from = textGradientFill(core);
      if (!st.draft || !from || !canEdit(core)) return false;
      recordTextStep(core);
      st.gradientFrom = from;
      return true;
    },
    drag: (end, cell) => {
      const next = st.gradientFrom ? moved(end, cell) : null;
      if (next) setFill(core, next, false);
    },
    commit: () => {
      const from = st.gradientFrom;
      if (!from) return;
      st.gradientFrom = null;
      const now = textGradientFill(core);
      // a drag that came back to where it began leaves no step
      if (now && sameCell(now.start, from.start) && sameCell(now.end, from.end)) st.undo.pop();
    },
    cancel: () => {
      const from = st.gradientFrom;
      if (!from) return;
      st.gradientFrom = null;
      setFill(core, from, false);
      st.undo.pop();
    },
    step: (end, cell) => {
      const next = moved(end, cell);
      if (next && canEdit(core)) setFill(core, next, true);
    },
  };
}
