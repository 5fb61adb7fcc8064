// The text draft: started from the text tool's settings, refreshed on every
// change, moved with at least one cell kept on the chart, turned about a
// fixed pivot, and shown as the ghost with its frame.
import {
  applyTextEffects,
  textLinePitch,
  type CellPoint,
  type ObjectDraft,
  type RasterContext,
  type TextSpec,
} from "../../lettering";
import type { EditorCore } from "../core/core";
import type { CanvasDraft } from "../core/live-work";
import { blockedEdit } from "../gateway/editability";
import { readAheadFontFile } from "./font-carry";
import { specAlphabet, specFont } from "./fonts";
import { showDraft } from "./overlay";
import { alphabetSize, clampTextSize, lineSpacingFor, MAX_WORDS, storedTurn } from "./spec";
import { letteringOf, type TextBoxState } from "./state";
import { cutWords } from "./words";
import { cancelDraft, commitDraft } from "./place";
import { awaitedNow, drawNow, drawThen, dropAwaited } from "./rasterizing";

const MAX_STEPS = 500;

/** The anchor a new draft takes: the last tapped cell, else the keyboard cursor, else the middle of the view. */
export function defaultAnchor(core: EditorCore): CellPoint {
  const tapped = core.pointer.lastTapped ?? core.ui.cursor;
  if (tapped) return tapped;
  const range = core.renderer?.visibleRange();
  const { cols, rows } = core.pattern.grid;
  if (!range) return { col: Math.floor(cols / 2), row: Math.floor(rows / 2) };
  return { col: Math.floor((range.col0 + range.col1) / 2), row: Math.floor((range.row0 + range.row1) / 2) };
}

/**
 * What drawing a text's settings at an anchor takes: the context for the
 * rasterizer, "missing" for a font that is not here (an empty draft), or
 * "loading" while its outline font loads (the draft starts once it came).
 */
function rasterInput(core: EditorCore, spec: TextSpec, anchor: CellPoint): RasterContext | "missing" | "loading" {
  const font = specFont(core, spec);
  if (font.state === "loading") {
    if (core.ui.fontLoading !== spec.alphabetId) core.store.set({ fontLoading: spec.alphabetId });
    void core.props.lettering?.fonts
      .load(spec.alphabetId, spec.italic === true)
      .then(() => onFontLoaded(core, spec.alphabetId));
    return "loading";
  }
  if (core.ui.fontLoading !== null) core.store.set({ fontLoading: null });
  if (font.state === "missing") return "missing";
  const { cols, rows, cellAspect, offset } = core.pattern.grid;
  const ctx = {
    cols,
    rows,
    anchor,
    selection: null,
    cellAspect,
    offset: offset ?? ("none" as const),
    effects: applyTextEffects,
    keep: letteringOf(core).keep,
  };
  return "outline" in font.font ? { ...ctx, outline: font.font.outline } : { ...ctx, alphabet: font.font.alphabet };
}

const missingDraft = (spec: TextSpec, anchor: CellPoint): ObjectDraft => ({
  spec,
  col: anchor.col,
  row: anchor.row,
  anchor,
  stamp: { cols: 0, rows: 0, cells: new Uint16Array(0) },
  missing: [],
});

/** The draft of a text's settings at an anchor, drawn now on this thread; null while its outline font is still loading. */
function rasterNow(core: EditorCore, spec: TextSpec, anchor: CellPoint): ObjectDraft | null {
  const input = rasterInput(core, spec, anchor);
  if (input === "loading") return null;
  return input === "missing" ? missingDraft(spec, anchor) : drawNow(core, spec, input);
}

/**
 * Asks for the draft of a text's settings at an anchor and hands it to
 * `apply`: at once for small jobs, later from the objects worker for large
 * stitch-alphabet text, and never for a request a newer one (or closing the
 * draft) overtook. False while its outline font is still loading.
 */
function rasterThen(core: EditorCore, spec: TextSpec, anchor: CellPoint, apply: (draft: ObjectDraft) => void): boolean {
  const input = rasterInput(core, spec, anchor);
  if (input === "loading") return false;
  if (input === "missing") {
    dropAwaited(core);
    apply(missingDraft(spec, anchor));
  } else drawThen(core, spec, input, apply);
  return true;
}

/** Draws an awaited draft now, so a move works on the text as it is and not as it was. */
function settleDraft(core: EditorCore): void {
  const now = awaitedNow(core);
  if (now) setTextDraft(core, now);
}

const openedOrigins = new WeakMap<ObjectDraft, CellPoint>();

/**
 * The top-left cell of a draft's letters before their effects, where a
 * gradient fill's ends count from. A text opened from its layer shows its
 * stored stamp, which does not say; its letters are drawn once without
 * effects to find out.
 */
export function lettersOrigin(core: EditorCore, d: ObjectDraft): CellPoint {
  if (d.lettersAt) return d.lettersAt;
  const known = openedOrigins.get(d);
  if (known) return known;
  const { effects: _effects, ...plain } = d.spec;
  const at = rasterNow(core, { ...plain, outlineKey: null }, d.anchor ?? { col: d.col, row: d.row })?.lettersAt;
  // while its font loads, the stamp's own corner stands in
  if (!at) return { col: d.col, row: d.row };
  openedOrigins.set(d, at);
  return at;
}

/** An outline font arrived: a waiting draft starts, an open one is drawn with it. */
export function onFontLoaded(core: EditorCore, id: string): void {
  if (core.ui.fontLoading === id) core.store.set({ fontLoading: null });
  if (core.ui.tool !== "text" || core.ui.textSpec.alphabetId !== id) return;
  if (letteringOf(core).draft) refreshDraft(core);
  else startDraft(core);
}

/** The editor's draft record of the open text; its steps are the text box's own undo. */
function canvasDraft(core: EditorCore, place: () => void, cancel: () => void): CanvasDraft {
  const st = letteringOf(core);
  return {
    kind: "text",
    get hasWords() {
      return core.ui.textSpec.text.trim() !== "";
    },
    textSteps: {
      get canUndo() {
        return st.undo.length > 0;
      },
      get canRedo() {
        return st.redo.length > 0;
      },
      undo: () => stepTextBox(core, st.undo, st.redo),
      redo: () => stepTextBox(core, st.redo, st.undo),
    },
    commit: place,
    cancel,
  };
}

/** Makes `draft` the open text draft and shows it. */
export function setTextDraft(core: EditorCore, draft: ObjectDraft): void {
  const st = letteringOf(core);
  st.draft = draft;
  readAheadFontFile(core, draft.spec.alphabetId);
  if (core.live.draft?.kind !== "text") {
    core.setDraft(
      canvasDraft(
        core,
        () => void commitDraft(core),
        () => cancelDraft(core, true),
      ),
    );
  }
  showDraft(core);
  // the knob and handles over the canvas follow the draft wherever it goes
  core.markViewDirty();
}

/** Starts a draft from the text tool's settings at the cell given (else the usual anchor); false when none could start. */
export function startDraft(core: EditorCore, at?: CellPoint): boolean {
  if (blockedEdit(core)) return false;
  const st = letteringOf(core);
  if (!st.draft) {
    st.undo = [];
    st.redo = [];
    st.pivot = null;
  }
  return rasterThen(core, core.ui.textSpec, at ?? st.draft?.anchor ?? defaultAnchor(core), (draft) =>
    setTextDraft(core, draft),
  );
}

const centreOf = (d: ObjectDraft): CellPoint => ({
  col: Math.round(d.col + d.stamp.cols / 2),
  row: Math.round(d.row + d.stamp.rows / 2),
});

/** Draws the open draft again with the current settings, at its anchor; after a turn its centre stays on the pivot. */
export function refreshDraft(core: EditorCore, turning = false): void {
  const st = letteringOf(core);
  const old = st.draft;
  if (!old) return;
  if (turning && old.stamp.cols > 0) st.pivot ??= centreOf(old);
  rasterThen(core, core.ui.textSpec, old.anchor ?? { col: old.col, row: old.row }, (next) => {
    if (!st.draft) return;
    setTextDraft(core, next);
    if (turning && st.pivot && next.stamp.cols > 0) {
      const c = centreOf(next);
      shiftDraft(core, st.pivot.col - c.col, st.pivot.row - c.row, false);
    }
  });
}

/** Moves the stamp and anchor by whole cells; on a staggered chart an odd move across the stagger draws the text again. */
function shiftDraft(core: EditorCore, dCol: number, dRow: number, clearPivot = true): void {
  const st = letteringOf(core);
  settleDraft(core);
  const d = st.draft;
  if (!d || (dCol === 0 && dRow === 0)) return;
  if (clearPivot) st.pivot = null;
  const anchor = { col: (d.anchor?.col ?? d.col) + dCol, row: (d.anchor?.row ?? d.row) + dRow };
  const offset = core.pattern.grid.offset;
  const redraw = (offset === "columns" && dCol % 2 !== 0) || (offset === "rows" && dRow % 2 !== 0);
  const lettersAt = d.lettersAt && { col: d.lettersAt.col + dCol, row: d.lettersAt.row + dRow };
  const next = redraw
    ? rasterNow(core, d.spec, anchor)
    : { ...d, col: d.col + dCol, row: d.row + dRow, anchor, ...(lettersAt ? { lettersAt } : {}) };
  if (next) setTextDraft(core, next);
}

/** Moves the draft's top-left cell there, kept so that at least one cell of the stamp stays on the chart. */
export function moveDraft(core: EditorCore, col: number, row: number): void {
  settleDraft(core);
  const d = letteringOf(core).draft;
  if (!d) return;
  const { cols, rows } = core.pattern.grid;
  const w = Math.max(1, d.stamp.cols);
  const h = Math.max(1, d.stamp.rows);
  const c = Math.max(1 - w, Math.min(cols - 1, Math.round(col)));
  const r = Math.max(1 - h, Math.min(rows - 1, Math.round(row)));
  shiftDraft(core, c - d.col, r - d.row);
}

/** "Center on the chart": across, and with `down` also down. */
export function centerDraft(core: EditorCore, down: boolean): void {
  const d = letteringOf(core).draft;
  if (!d || d.stamp.cols === 0) return;
  const { cols, rows } = core.pattern.grid;
  moveDraft(core, Math.floor((cols - d.stamp.cols) / 2), down ? Math.floor((rows - d.stamp.rows) / 2) : d.row);
}

function boxState(core: EditorCore): TextBoxState | null {
  const d = letteringOf(core).draft;
  if (!d) return null;
  const { text: _words, ...spec } = core.ui.textSpec;
  return { spec, col: d.col, row: d.row, anchor: d.anchor ?? { col: d.col, row: d.row } };
}

/** Keeps the open text box's settings and place as a step of its undo (at most 500; a new step clears the redo). */
export function recordTextStep(core: EditorCore): void {
  const st = letteringOf(core);
  const state = boxState(core);
  if (!state) return;
  st.undo.push(state);
  if (st.undo.length > MAX_STEPS) st.undo.shift();
  st.redo = [];
  // a step undone on the chart before this one stays undone
  core.doc.dropRedo();
}

function stepTextBox(core: EditorCore, from: TextBoxState[], to: TextBoxState[]): void {
  const state = from.pop();
  const now = boxState(core);
  if (!state || !now) return;
  to.push(now);
  core.store.set({ textSpec: { ...state.spec, text: core.ui.textSpec.text } });
  rasterThen(core, core.ui.textSpec, state.anchor, (next) => {
    if (letteringOf(core).draft) setTextDraft(core, next);
  });
}

/** New words: a collapsed caret at the end stays at the end; any other selection is kept inside the words. */
function followWords(sel: { anchor: number; focus: number }, before: string, after: string): void {
  if (sel.anchor === sel.focus && sel.focus === before.length) {
    sel.anchor = sel.focus = after.length;
    return;
  }
  sel.anchor = Math.min(sel.anchor, after.length);
  sel.focus = Math.min(sel.focus, after.length);
}

export interface SpecChangeOptions {
  /** Kept as a step of the text box's undo (every change but the words). */
  readonly record?: boolean;
  /** A turn: the text's centre stays where it was. */
  readonly turning?: boolean;
}

/**
 * Changes the text tool's settings. A stitch alphabet's size snaps to its
 * height; the words are cut to 400 characters. Any change draws an open
 * draft again, or starts one while the text tool is on.
 */
export function updateTextSpec(core: EditorCore, change: Partial<TextSpec>, options: SpecChangeOptions = {}): void {
  const st = letteringOf(core);
  const before = core.ui.textSpec;
  let next: TextSpec = { ...before, ...change };
  if (change.text !== undefined) next = { ...next, text: cutWords(change.text, MAX_WORDS) };
  const alphabet = specAlphabet(core, next);
  if (change.alphabetId !== undefined && alphabet)
    next = { ...next, sizeRows: alphabetSize(next.sizeRows, alphabet.height) };
  else if (change.sizeRows !== undefined) next = { ...next, sizeRows: clampTextSize(next.sizeRows, alphabet) };
  if (options.record !== false && change.text === undefined) recordTextStep(core);
  else if (st.draft) core.doc.dropRedo();
  core.store.set({ textSpec: next });
  if (change.text !== undefined) followWords(st.typing.sel, before.text, next.text);
  if (st.draft) refreshDraft(core, options.turning === true);
  else if (core.ui.tool === "text") startDraft(core);
}

/** Turns the words to an angle in degrees, stored as quarter turns or whole free degrees. */
export function setTextAngle(core: EditorCore, degrees: number): void {
  updateTextSpec(core, storedTurn(degrees), { turning: true });
}

/** Sets the rows from one line to the next, as `lineSpacing` over the font's natural pitch. */
export function setTextLeading(core: EditorCore, pitch: number): void {
  const spec = core.ui.textSpec;
  const font = specFont(core, spec);
  if (font.state !== "ready" || !Number.isFinite(pitch)) return;
  const natural = textLinePitch(font.font, { sizeRows: spec.sizeRows, lineSpacing: 0 });
  updateTextSpec(core, { lineSpacing: lineSpacingFor(pitch, natural) });
}
