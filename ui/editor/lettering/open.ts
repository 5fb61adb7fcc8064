// Opening a placed text again, choosing the text tool, and which cells of
// the chart are lettering.
import type { CellRect } from "../../base/vocabulary";
import { readLayers, textOf } from "../../document";
import { defaultTextSpec, readTextSettings, type CellPoint, type TextSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { setActiveLayer } from "../layers/operations";
import { setTool } from "../tools/tools";
import { setTextDraft, startDraft } from "./draft";
import { textLayerRect } from "./overlay";
import { finishTextBox } from "./place";
import { storedTurn } from "./spec";
import { withoutFrame } from "./placeholders";
import { letteringOf } from "./state";

/** The text tool's settings for a placed text: its own settings, the angle in whole degrees. */
export function specOfLayer(id: string, text: NonNullable<ReturnType<typeof textOf>>): TextSpec {
  const settings = readTextSettings(text.settings);
  const turn = storedTurn(settings.quarterTurns * 90 + (settings.angle ?? 0));
  return { ...defaultTextSpec(), ...settings, alphabetId: text.font.id, ...turn, layerId: id };
}

/**
 * Opens a text layer in the text tool: the layer becomes active and the
 * draft shows its stored stamp at its stored place, not drawn again.
 */
export function editTextLayer(core: EditorCore, id: string): boolean {
  const text = textOf(core.pattern, id);
  if (!text || !canEdit(core)) return false;
  core.commitFloat();
  finishTextBox(core);
  setActiveLayer(core, id);
  const spec = specOfLayer(id, text);
  const st = letteringOf(core);
  if (st.placeholderBeforeEdit === undefined) st.placeholderBeforeEdit = core.ui.placeholderSpec;
  core.store.set({ textSpec: spec, placeholderSpec: withoutFrame(text.placeholder) });
  if (core.ui.tool !== "text") setTool(core, "text");
  const anchor = { col: text.col, row: text.row };
  letteringOf(core).undo = [];
  letteringOf(core).redo = [];
  setTextDraft(core, {
    spec,
    col: text.col + text.render.dx,
    row: text.row + text.render.dy,
    anchor,
    stamp: text.render.stamp,
    missing: [],
  });
  letteringOf(core).typing.sel = { anchor: spec.text.length, focus: spec.text.length };
  core.store.set({ textTab: "words", wordsFocusRequest: core.ui.wordsFocusRequest + 1 });
  return true;
}

/** Chooses the text tool; with no draft open one starts, offering back the words of a cancelled text. */
export function chooseTextTool(core: EditorCore, at?: CellPoint): void {
  const st = letteringOf(core);
  if (core.ui.currentKey !== 0 && core.ui.textSpec.key === 0) {
    core.store.set({ textSpec: { ...core.ui.textSpec, key: core.ui.currentKey } });
  }
  setTool(core, "text");
  if (st.draft) return;
  if (core.ui.textSpec.text === "" && st.cancelledWords !== "") {
    core.store.set({ textSpec: { ...core.ui.textSpec, text: st.cancelledWords } });
    st.cancelledWords = "";
  }
  startDraft(core, at);
}

/** The topmost visible text whose stamp rectangle holds the cell. */
export function textBoxAt(
  core: EditorCore,
  cell: CellPoint,
): { readonly id: string; readonly name: string } | undefined {
  const layers = readLayers(core.pattern)?.layers ?? [];
  for (let i = layers.length - 1; i >= 0; i--) {
    const layer = layers[i];
    if (layer.kind !== "text" || !layer.visible) continue;
    const r = textLayerRect(core, layer.id);
    if (r && cell.col >= r.col && cell.col < r.col + r.cols && cell.row >= r.row && cell.row < r.row + r.rows) {
      return { id: layer.id, name: layer.name };
    }
  }
  return undefined;
}

/** The cells every visible text layer draws: what tools that leave lettering alone keep out of their work. */
export function letteringMask(core: EditorCore): Uint8Array {
  const { cols, rows } = core.pattern.grid;
  const mask = new Uint8Array(cols * rows);
  const stack = readLayers(core.pattern);
  for (const layer of stack?.layers ?? []) {
    if (layer.kind !== "text" || !layer.visible) continue;
    const { col, row, render } = layer.text;
    const { stamp } = render;
    for (let r = 0; r < stamp.rows; r++) {
      const y = row + render.dy + r;
      if (y < 0 || y >= rows) continue;
      for (let c = 0; c < stamp.cols; c++) {
        const x = col + render.dx + c;
        if (x >= 0 && x < cols && stamp.cells[r * stamp.cols + c] !== 0) mask[y * cols + x] = 1;
      }
    }
  }
  return mask;
}

/** How many lettering cells lie inside a selection (its mask when it has one), or on the whole chart without one. */
export function letteringCellsInScope(
  mask: Uint8Array,
  cols: number,
  selection: (CellRect & { readonly mask?: Uint8Array }) | null,
): number {
  let count = 0;
  if (!selection) {
    for (const cell of mask) count += cell;
    return count;
  }
  for (let r = 0; r < selection.rows; r++)
    for (let c = 0; c < selection.cols; c++)
      if (!selection.mask || selection.mask[r * selection.cols + c])
        count += mask[(selection.row + r) * cols + selection.col + c] ?? 0;
  return count;
}
