import { noStitchAvailable, type DocumentChange } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { defaultCurrentKey } from "../core/palette";
import { syncReferences } from "../layers/references";
import { syncEditedPlaceholder } from "../lettering/placeholders";
import { applyC2CGuide } from "./c2c-guide";
import { prepareThing } from "../selection/thing";
import { assertNever } from "../../base/never";

type Kind = DocumentChange["kind"];

/** Changes that end region shading. */
const ENDS_SHADING: readonly Kind[] = ["cells", "grid", "palette", "layers", "selection"];

/**
 * What the controller does with one notification of the document: close
 * what the change makes stale, keep the renderer in step (the dirty
 * rectangle of a cells change, a new source where the chart's shape,
 * palette, settings or layers changed), and ask for a frame.
 */
export function applyDocumentChanges(core: EditorCore, changes: readonly DocumentChange[]): void {
  const kinds = new Set(changes.map((c) => c.kind));
  const cellsOrGrid = kinds.has("cells") || kinds.has("grid");
  if (ENDS_SHADING.some((k) => kinds.has(k))) core.closeChartTool("regionShading", "shading");
  let rebuild = cellsOrGrid && core.dropPreview();
  const r = core.renderer;
  for (const change of changes) {
    switch (change.kind) {
      case "cells":
        if (!rebuild) r?.invalidate(change.dirty);
        break;
      case "grid":
        rebuild = true;
        onGridChanged(core);
        break;
      case "palette":
        rebuild = true;
        r?.invalidatePalette();
        ensureCurrentValid(core);
        core.applyDisplay();
        break;
      case "settings":
        rebuild = true;
        core.applyDisplay();
        applyC2CGuide(core);
        break;
      case "selection":
        core.applySelectionOverlay();
        core.store.set({ toolOverSelection: false });
        break;
      case "layers":
        rebuild = true;
        syncReferences(core);
        syncEditedPlaceholder(core);
        break;
      case "meta":
      case "history":
      case "dirty":
        break;
      default:
        assertNever(change, "document change");
    }
  }
  // A thing is picked from the chart as it is now: changed cells, colours or size need a new picture.
  if (cellsOrGrid || kinds.has("palette") || kinds.has("settings")) prepareThing(core);
  if (kinds.has("settings") && core.ui.tool === "noStitch" && !noStitchAvailable(core.pattern.craft))
    core.store.set({ tool: "draw" });
  if (rebuild && r) {
    r.setSource(core.sourceOf());
    if (cellsOrGrid) r.invalidate();
  }
  core.markStatusDirty();
  // The cells a stroke writes frame by frame leave every command as it was
  // (commands wait while a gesture runs), and the end of the transaction
  // reports its history step: menus and bars are not drawn again per move.
  if (!(core.doc.inTransaction && kinds.size === 1 && kinds.has("cells"))) {
    core.hooks.onCommandStateChanged?.();
  }
}

/** The keyboard cursor and the last tapped cell stay inside a changed grid. */
function onGridChanged(core: EditorCore): void {
  const { cols, rows } = core.pattern.grid;
  const clamp = (c: CellPoint): CellPoint => ({
    col: Math.min(Math.max(0, c.col), cols - 1),
    row: Math.min(Math.max(0, c.row), rows - 1),
  });
  if (core.pointer.lastTapped) core.pointer.lastTapped = clamp(core.pointer.lastTapped);
  const cursor = core.ui.cursor;
  if (cursor) {
    const moved = clamp(cursor);
    if (moved.col !== cursor.col || moved.row !== cursor.row) core.store.set({ cursor: moved });
  }
  core.markViewDirty();
}

/** After palette changes: a current colour that names nothing is chosen again; stale keys become null. */
function ensureCurrentValid(core: EditorCore): void {
  const pattern = core.pattern;
  const has = (key: number | null): boolean => key !== null && core.entry(key) !== undefined;
  core.store.set((s) => ({
    ...(!has(s.currentKey) || (s.currentKey === 0 && pattern.palette.length > 0)
      ? { currentKey: defaultCurrentKey(pattern) }
      : {}),
    ...(s.lastKey !== null && !has(s.lastKey) ? { lastKey: null } : {}),
    ...(s.colorOpenKey !== null && !has(s.colorOpenKey) ? { colorOpenKey: null } : {}),
    ...(s.highlightKey !== null && !has(s.highlightKey) ? { highlightKey: null } : {}),
  }));
}
