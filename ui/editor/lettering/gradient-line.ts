// The line of the open text's gradient fill on the canvas: its ends are
// kept relative to the letters' top-left cell and shown on the chart; its
// stops are added, dragged, removed and recoloured there. Every edit is one
// step of the text box's undo however far a drag goes, previewed in the
// nearest palette colours and kept with any colour the palette lacks added.
import type { CellPoint, GradientFill, TextEffectsSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { gradientStepColors, patchedGradient, type GradientDraft } from "../gradients/colors";
import { lineOnScreen, type GradientLineTarget } from "../gradients/line";
import type { GradientLineStops } from "../gradients/line-stops";
import { nearestPaletteKeys } from "../gradients/palette";
import { lettersOrigin, recordTextStep, updateTextSpec } from "./draft";
import { keepGradientColors } from "./effects";
import { letteringOf } from "./state";

const sameCell = (a: CellPoint, b: CellPoint): boolean => a.col === b.col && a.row === b.row;

/** The open text's gradient fill, when it has one with both ends. */
export function textGradientFill(core: EditorCore): GradientFill | null {
  const fill = (core.ui.textSpec.effects as TextEffectsSpec | undefined)?.fill;
  return fill?.kind === "gradient" && fill.start && fill.end ? fill : null;
}

/** A fill's gradient with its stops, as the gradient tool keeps one; null when it has none. */
export function fillGradient(fill: GradientFill | null): GradientDraft | null {
  const gradient = fill?.gradient as Partial<GradientDraft> | undefined;
  return gradient && Array.isArray(gradient.stops) && gradient.stops.length > 0 ? (gradient as GradientDraft) : null;
}

function setFill(core: EditorCore, fill: GradientFill, record: boolean): void {
  const effects = core.ui.textSpec.effects as TextEffectsSpec;
  updateTextSpec(core, { effects: { ...effects, fill } }, { record });
}

/** The line shows with the text tool, words with a gradient fill, the Style tab's effects open and editing allowed. */
function lineShown(core: EditorCore): boolean {
  const d = letteringOf(core).draft;
  const { tool, textTab, textEffectsOpen } = core.ui;
  if (!d || d.stamp.cols === 0 || !textGradientFill(core) || tool !== "text" || !canEdit(core)) return false;
  return textTab === "style" && textEffectsOpen;
}

/** Starts an edit of the fill: the text box's step is recorded once, with the fill as it was. */
function beginEdit(core: EditorCore): boolean {
  const st = letteringOf(core);
  const from = textGradientFill(core);
  if (!st.draft || !from || !canEdit(core)) return false;
  if (!st.gradientFrom) {
    recordTextStep(core);
    st.gradientFrom = from;
  }
  return true;
}

/** The working fill with a new gradient, drawn in the nearest palette colours. */
function previewGradient(core: EditorCore, patch: Partial<GradientDraft>): void {
  const now = textGradientFill(core);
  const gradient = fillGradient(now);
  if (!letteringOf(core).gradientFrom || !now || !gradient) return;
  const next = patchedGradient(gradient, patch);
  setFill(
    core,
    { ...now, gradient: next, swatchKeys: nearestPaletteKeys(core.pattern, gradientStepColors(next)) },
    false,
  );
}

/**
 * Ends the edit and keeps it: the colours the palette lacks are added. An
 * edit that changed nothing (or came back to where it began) leaves no step.
 */
function commitEdit(core: EditorCore): boolean {
  const st = letteringOf(core);
  const from = st.gradientFrom;
  if (!from) return false;
  st.gradientFrom = null;
  const now = textGradientFill(core);
  const same =
    now && sameCell(now.start, from.start) && sameCell(now.end, from.end) && sameGradient(now.gradient, from.gradient);
  if (!now || same) {
    if (now) setFill(core, from, false);
    st.undo.pop();
    return false;
  }
  const gradient = fillGradient(now);
  if (gradient) setFill(core, { ...now, swatchKeys: keepGradientColors(core, gradient) }, false);
  return true;
}

const sameGradient = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

/** Ends the edit and puts the fill back as it was, without a step. */
function cancelEdit(core: EditorCore): void {
  const st = letteringOf(core);
  const from = st.gradientFrom;
  if (!from) return;
  st.gradientFrom = null;
  setFill(core, from, false);
  st.undo.pop();
}

/** A change of the text's gradient settings made at once (the Gradient Editor's), one step. */
export function editTextGradient(core: EditorCore, patch: Partial<GradientDraft>): boolean {
  if (!beginEdit(core)) return false;
  previewGradient(core, patch);
  return commitEdit(core);
}

/** The fill's two ends as chart cells: the letters' top-left cell plus the fill's own ends. */
function endsOnChart(core: EditorCore, fill: GradientFill): { start: CellPoint; end: CellPoint } {
  const origin = lettersOrigin(core, letteringOf(core).draft!);
  const onChart = (p: CellPoint): CellPoint => ({ col: origin.col + p.col, row: origin.row + p.row });
  return { start: onChart(fill.start), end: onChart(fill.end) };
}

/**
 * The gradient line of the open text with words and a gradient fill, while
 * the Style tab's effects are open with the text tool on and editing
 * allowed; null otherwise.
 */
export function textGradientLine(core: EditorCore): GradientLineTarget | null {
  if (!lineShown(core)) return null;
  const fill = textGradientFill(core)!;
  const moved = (end: "start" | "end", cell: CellPoint): GradientFill | null => {
    const now = textGradientFill(core);
    const origin = lettersOrigin(core, letteringOf(core).draft!);
    const at = { col: cell.col - origin.col, row: cell.row - origin.row };
    return now && !sameCell(now[end], at) ? { ...now, [end]: at } : null;
  };
  return {
    ...endsOnChart(core, fill),
    begin: () => beginEdit(core),
    drag: (end, cell) => {
      const next = letteringOf(core).gradientFrom ? moved(end, cell) : null;
      if (next) setFill(core, next, false);
    },
    commit: () => void commitEdit(core),
    cancel: () => cancelEdit(core),
    step: (end, cell) => {
      const next = moved(end, cell);
      if (!next || !beginEdit(core)) return;
      setFill(core, next, false);
      commitEdit(core);
    },
  };
}

/** The stops of the open text's gradient line (when its gradient has stops); null while the line is not shown. */
export function textGradientStops(core: EditorCore): GradientLineStops | null {
  const fill = lineShown(core) ? textGradientFill(core) : null;
  const spec = fillGradient(fill);
  const ends = fill && endsOnChart(core, fill);
  const screen = ends && lineOnScreen(core, ends.start, ends.end);
  if (!spec || !screen) return null;
  return {
    spec,
    screen,
    selected: core.ui.gradientLineSelectedStop,
    begin: () => beginEdit(core),
    preview: (patch) => previewGradient(core, patch),
    commit: () => commitEdit(core),
    cancel: () => cancelEdit(core),
    select: (index) => core.store.set({ gradientLineSelectedStop: index }),
    // The Gradient Editor opens on the text's fill with the stop selected, to choose its colour.
    openAt: (index) => core.store.set({ gradientLineSelectedStop: index, textGradientEditorStop: index }),
  };
}
