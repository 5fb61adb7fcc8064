// Placing, cancelling and deleting text: a placed draft becomes a text
// layer (or changes the one being edited) in one undoable step, with the
// user's own alphabet or font file it draws with carried in that step.
import { carryFontCommand, carryFontFileCommand, findEmbeddedFont } from "../../fonts";
import { addTextLayer, compositeCommand, deleteLayer, textOf, updateTextLayer, type TextContent } from "../../document";
import type { LetteringSettings } from "../../document";
import { builtinAlphabet, type ObjectDraft, type TextSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { fontFileReadAhead, fontFileToCarry } from "./font-carry";
import { chartAlphabets, specAlphabet, userFontFamily } from "./fonts";
import { showDraft } from "./overlay";
import { fontRefFor } from "./spec";
import { awaitedNow, dropAwaited } from "./rasterizing";
import { withPlaceholder } from "./placeholders";
import { CARET_BLINK_TIMER, letteringOf } from "./state";

/** Whether any drawn cell of the draft lies on the chart. */
export function draftTouchesChart(
  draft: Pick<ObjectDraft, "col" | "row" | "stamp">,
  cols: number,
  rows: number,
): boolean {
  const { stamp } = draft;
  for (let r = Math.max(0, -draft.row); r < stamp.rows && draft.row + r < rows; r++) {
    for (let c = Math.max(0, -draft.col); c < stamp.cols && draft.col + c < cols; c++) {
      if (stamp.cells[r * stamp.cols + c] !== 0) return true;
    }
  }
  return false;
}

/** The settings a text layer keeps: the angle only when not 0, italic only when on, effects only when present. */
export function settingsOf(spec: TextSpec): LetteringSettings {
  const { kind: _kind, alphabetId: _id, scale: _scale, layerId: _layer, angle, italic, effects, ...rest } = spec;
  return {
    ...rest,
    ...(angle ? { angle } : {}),
    ...(italic ? { italic: true } : {}),
    ...(effects ? { effects } : {}),
  };
}

/** Forgets the open draft and its text box steps; the ghost and frames go. */
export function closeDraft(core: EditorCore): void {
  const st = letteringOf(core);
  // An answer still awaited for the closed draft must not open it again.
  dropAwaited(core);
  st.draft = null;
  st.uncovered = null;
  st.fileCarry = null;
  st.undo = [];
  st.redo = [];
  st.pivot = null;
  st.turnFrom = null;
  core.timers.clear(CARET_BLINK_TIMER);
  st.typing = {
    ...st.typing,
    sel: { anchor: 0, focus: 0 },
    goal: null,
    clicks: null,
    grips: false,
    map: null,
  };
  if (core.live.draft?.kind === "text") core.setDraft(null);
  // A text layer that was open gives the More tab back the fill-in settings from before it.
  if (st.placeholderBeforeEdit !== undefined) {
    core.store.set({ placeholderSpec: st.placeholderBeforeEdit });
    st.placeholderBeforeEdit = undefined;
  }
  showDraft(core);
}

/** Places the open draft: a new text layer above the active one, or the edited layer changed. False when nothing was placed. */
export function commitDraft(core: EditorCore): boolean {
  const st = letteringOf(core);
  // Words typed a moment ago may still be drawing in the worker: what is placed is the text as it is now.
  const now = awaitedNow(core);
  if (now) {
    st.draft = now;
    showDraft(core);
  }
  const draft = st.draft;
  const spec = core.ui.textSpec;
  if (!draft || blockedEdit(core)) return false;
  const { cols, rows } = core.pattern.grid;
  if (spec.text.trim() === "" || !draftTouchesChart(draft, cols, rows)) {
    showToast(core, core.t("objects.nothingToPlace"));
    return false;
  }
  const anchor = draft.anchor ?? { col: draft.col, row: draft.row };
  const text: TextContent = {
    font: fontRefFor(spec.alphabetId, chartAlphabets(core), userFontFamily(core, spec.alphabetId)),
    settings: { ...settingsOf(spec) },
    col: anchor.col,
    row: anchor.row,
    render: { dx: draft.col - anchor.col, dy: draft.row - anchor.row, stamp: draft.stamp },
    nameFollowsWords: true,
  };
  const editing = spec.layerId !== null && textOf(core.pattern, spec.layerId) !== undefined;
  const label = core.t(editing ? "history.changeText" : "history.placeText");
  // The advanced mode's fill-in settings go with the words (none clears an edited text's); elsewhere an edited text keeps its own.
  const fillIn = core.ui.placeholderSpec;
  const placed = core.isAdvanced() && (fillIn || editing) ? withPlaceholder(core, text, fillIn) : text;
  const layerCommand = editing
    ? updateTextLayer(spec.layerId!, placed, label)
    : addTextLayer({ text: placed, label, ...(core.doc.activeLayerId ? { aboveId: core.doc.activeLayerId } : {}) });
  // The user's own alphabet, or a font file that may travel, goes with the words so the chart can draw them anywhere.
  const alphabet = builtinAlphabet(spec.alphabetId) ? undefined : specAlphabet(core, spec);
  const file = findEmbeddedFont(core.pattern, spec.alphabetId) ? null : fontFileReadAhead(core, spec.alphabetId);
  const parts = [
    layerCommand,
    ...(alphabet ? [carryFontCommand(alphabet, label)] : []),
    ...(file ? [carryFontFileCommand(file, label)] : []),
  ];
  const command = parts.length > 1 ? compositeCommand(layerCommand.type, label, parts) : layerCommand;
  if (!performCommand(core, command, label)) return false;
  // A file not read yet joins the chart in a step of its own once it is.
  if (file === undefined) void carryFontFile(core, spec.alphabetId, label);
  core.props.lettering?.prefs?.used(spec.alphabetId);
  core.store.set({ textSpec: { ...spec, text: "", effects: undefined, layerId: null } });
  closeDraft(core);
  return true;
}

/**
 * A user font file that may travel goes into the chart once a text placed
 * with it; an installed font never does (the chart keeps its name).
 */
async function carryFontFile(core: EditorCore, id: string, label: string): Promise<void> {
  if (!id.startsWith("user:") || findEmbeddedFont(core.pattern, id)) return;
  const font = await fontFileToCarry(core, id);
  if (font) performCommand(core, carryFontFileCommand(font, label), label);
}

/** Drops the open draft; the words of a new text are kept to be offered again when `keepWords`. */
export function cancelDraft(core: EditorCore, keepWords: boolean): void {
  const st = letteringOf(core);
  const spec = core.ui.textSpec;
  if (spec.layerId === null && keepWords && spec.text.trim() !== "") st.cancelledWords = spec.text;
  core.store.set({ textSpec: { ...spec, text: "", layerId: null } });
  closeDraft(core);
}

/** Escape, a tool switch or a click outside: words are placed, a blank box is dropped. */
export function finishTextBox(core: EditorCore): void {
  if (!letteringOf(core).draft) return;
  if (core.ui.textSpec.text.trim() === "" || !commitDraft(core)) cancelDraft(core, true);
}

/** Removes a text layer; an open draft of it closes. */
export function removeTextLayer(core: EditorCore, id: string): boolean {
  if (!textOf(core.pattern, id)) return false;
  const label = core.t("history.removeText");
  if (!performCommand(core, deleteLayer(id, label), label)) return false;
  if (core.ui.textSpec.layerId === id) cancelDraft(core, false);
  return true;
}

/** Asks "Delete this text?" about the open draft, or about the layer named. */
export function requestDeleteTextConfirm(core: EditorCore, layerId?: string): void {
  const st = letteringOf(core);
  const words = layerId ? textOf(core.pattern, layerId)?.settings.text : core.ui.textSpec.text;
  if (typeof words !== "string" || (!layerId && !st.draft)) return;
  st.pendingDelete = layerId ? { kind: "layer", id: layerId } : { kind: "draft" };
  core.store.set({ confirmDeleteText: words });
}

/** The answer to the delete question. */
export function answerDeleteText(core: EditorCore, yes: boolean): void {
  const st = letteringOf(core);
  const pending = st.pendingDelete;
  st.pendingDelete = null;
  core.store.set({ confirmDeleteText: null });
  if (!yes || !pending) return;
  if (pending.kind === "layer") removeTextLayer(core, pending.id);
  else if (core.ui.textSpec.layerId) removeTextLayer(core, core.ui.textSpec.layerId);
  else cancelDraft(core, false);
}
