// Fill-in texts in the editor: the More tab's fill-in settings kept with the
// text being written or changed, the chart's fill-in fields with their
// fonts, the live preview of the buyer's words, putting them on the chart in
// one step, and showing where the fields are.
import type { CellRect } from "../../base/vocabulary";
import {
  fillPlaceholders,
  previewFillIns,
  textOf,
  updateTextLayer,
  type FillIn,
  type LetteringPlaceholder,
  type TextContent,
} from "../../document";
import { placeholderFrame, type PlaceholderFrame } from "../../lettering";
import type { EditorCore } from "../core/core";
import { zoomToCells } from "../core/view";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { fieldSamples, placeholderFields as listFields, type FieldFont, type PlaceholderField } from "../helpers";
import { outlineReadableRows, specAlphabet, specFont } from "./fonts";

/** How long "Show me where" marks the fields' cells. */
export const SHOW_PLACEHOLDERS_MS = 1600;

/**
 * The smallest rows a font's letters stay readable at: a stitch alphabet's
 * height; an outline font's registered minimum, else its measured one, else
 * the host's table while it is unmeasured.
 */
export function readableRows(core: EditorCore, fontId: string): number {
  const alphabet = specAlphabet(core, { alphabetId: fontId });
  if (alphabet) return alphabet.height;
  return outlineReadableRows(core, fontId, 1);
}

/** A field's font as the editor has it now. */
export function fieldFont(core: EditorCore, fontId: string, italic: boolean): FieldFont {
  const font = specFont(core, { alphabetId: fontId, italic });
  if (font.state !== "ready") return font;
  return { state: "ready", font: font.font, minRows: readableRows(core, fontId) };
}

/** The room a text keeps for a fill-in's longest words; none while its font is not here. */
export function placeholderFrameFor(core: EditorCore, text: TextContent, spec: LetteringPlaceholder): PlaceholderFrame {
  const size = typeof text.settings.sizeRows === "number" ? Math.round(text.settings.sizeRows) : 7;
  const font = fieldFont(core, text.font.id, text.settings.italic === true);
  if (font.state !== "ready") return { before: 0, after: 0, sizeRows: size };
  const samples = fieldSamples(spec, core.t("placeholder.tryLong.sample"), core.t);
  const { cols, rows, cellAspect, offset } = core.pattern.grid;
  return placeholderFrame(text, font.font, samples, { cols, rows, cellAspect, ...(offset ? { offset } : {}) });
}

/** A text record with the fill-in attached with a fresh frame, or without one. */
export function withPlaceholder(core: EditorCore, text: TextContent, spec: LetteringPlaceholder | null): TextContent {
  if (!spec) return { ...text, placeholder: undefined };
  return { ...text, placeholder: { ...spec, frame: placeholderFrameFor(core, text, spec) } };
}

/**
 * Sets the More tab's fill-in settings; while a text layer is open whose
 * settings or own fill-in are set, the layer takes them in one step.
 */
export function setPlaceholderSpec(core: EditorCore, spec: LetteringPlaceholder | null): void {
  core.store.set({ placeholderSpec: spec });
  const id = core.ui.textSpec.layerId;
  const text = id ? textOf(core.pattern, id) : undefined;
  if (!id || !text || (!spec && !text.placeholder)) return;
  const label = core.t(spec ? "placeholder.history.set" : "placeholder.history.cleared");
  performCommand(core, updateTextLayer(id, withPlaceholder(core, text, spec), label), label);
}

/** A fill-in's settings as the More tab keeps them: without the room, which is measured afresh. */
export const withoutFrame = (spec: LetteringPlaceholder | null | undefined): LetteringPlaceholder | null => {
  if (!spec) return null;
  const { frame: _frame, ...rest } = spec;
  return rest;
};

/** After a layer change: the open layer's own fill-in shows in the More tab. */
export function syncEditedPlaceholder(core: EditorCore): void {
  const id = core.ui.textSpec.layerId;
  const text = id ? textOf(core.pattern, id) : undefined;
  if (!text) return;
  const own = withoutFrame(text.placeholder);
  if (JSON.stringify(own) !== JSON.stringify(withoutFrame(core.ui.placeholderSpec)))
    core.store.set({ placeholderSpec: own });
}

/** The chart's fill-in fields with their fonts as the editor has them now. */
export function placeholderFields(core: EditorCore): PlaceholderField[] {
  return listFields(core.pattern, (id, italic) => fieldFont(core, id, italic));
}

/** Shows the chart with these fills in place as preview cells; none (or a failure) removes the preview. */
export function previewPlaceholders(core: EditorCore, fills: readonly FillIn[]): void {
  if (fills.length === 0) {
    core.setPreviewCells(null, "placeholders");
    return;
  }
  try {
    core.setPreviewCells(previewFillIns(core.pattern, fills), "placeholders");
  } catch {
    core.setPreviewCells(null, "placeholders");
  }
}

/** Puts the fills on the chart as one step; false (and a toast on failure) when nothing was filled. */
export function fillPlaceholderFields(core: EditorCore, fills: readonly FillIn[]): boolean {
  core.setPreviewCells(null, "placeholders");
  if (fills.length === 0) return false;
  const label = core.t("history.fillPlaceholders");
  try {
    return performCommand(core, fillPlaceholders(fills, label), label);
  } catch {
    showToast(core, core.t("error.unexpected"));
    return false;
  }
}

/** The cells of the fields' words on the chart, and the box around them. */
function fieldCells(core: EditorCore, fields: readonly PlaceholderField[]): { cells: number[]; box: CellRect | null } {
  const { cols, rows } = core.pattern.grid;
  const cells: number[] = [];
  let [c0, r0, c1, r1] = [cols, rows, -1, -1];
  for (const { text } of fields) {
    const { stamp, dx, dy } = text.render;
    const left = text.col + dx;
    const top = text.row + dy;
    c0 = Math.min(c0, left);
    r0 = Math.min(r0, top);
    c1 = Math.max(c1, left + stamp.cols - 1);
    r1 = Math.max(r1, top + stamp.rows - 1);
    for (let r = 0; r < stamp.rows; r++) {
      for (let c = 0; c < stamp.cols; c++) {
        const [col, row] = [left + c, top + r];
        if (stamp.cells[r * stamp.cols + c] && col >= 0 && row >= 0 && col < cols && row < rows)
          cells.push(row * cols + col);
      }
    }
  }
  if (c1 < c0 || r1 < r0) return { cells, box: null };
  const margin = 2;
  const col = Math.max(0, c0 - margin);
  const row = Math.max(0, r0 - margin);
  const box = {
    col,
    row,
    cols: Math.min(cols, c1 + margin + 1) - col,
    rows: Math.min(rows, r1 + margin + 1) - row,
  };
  return { cells: cells.sort((a, b) => a - b), box };
}

/** "Show me where": the view zooms to the fields with 2 cells around them, and their cells are marked for a moment. */
export function showPlaceholders(core: EditorCore): void {
  const { cells, box } = fieldCells(core, placeholderFields(core));
  if (!box) return;
  zoomToCells(core, box);
  const renderer = core.renderer;
  if (!renderer || core.hooks.reviewShown?.()) return;
  renderer.setReview({ cells, flagged: [], focus: null });
  core.markViewDirty();
  core.timers.restart(
    "placeholdersShown",
    () => {
      if (core.hooks.reviewShown?.()) return;
      core.renderer?.setReview(null);
      core.markViewDirty();
    },
    SHOW_PLACEHOLDERS_MS,
  );
}
