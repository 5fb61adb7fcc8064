import { noStitchAvailable, type DocumentChange } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorController } from "./controller";
import { defaultCurrentKey } from "./palette";

type Kind = DocumentChange["kind"];

/** Changes that end region shading. */
const ENDS_SHADING: readonly Kind[] = ["cells", "grid", "palette", "layers", "selection"];

/**
 * What the controller does with one notification of the document: close
 * what the change makes stale, keep the renderer in step (the dirty
 * rectangle of a cells change, a new source where the chart's shape,
 * palette, settings or layers changed), and ask for a frame.
 */
export function applyDocumentChanges(ctl: EditorController, changes: readonly DocumentChange[]): void {
  const kinds = new Set(changes.map((c) => c.kind));
  const cellsOrGrid = kinds.has("cells") || kinds.has("grid");
  if (ENDS_SHADING.some((k) => kinds.has(k))) ctl.closeChartTool("regionShading", "shading");
  let rebuild = cellsOrGrid && ctl.dropPreview();
  const r = ctl.renderer;
  for (const change of changes) {
    switch (change.kind) {
      case "cells":
        if (!rebuild) r?.invalidate(change.dirty);
        break;
      case "grid":
        rebuild = true;
        onGridChanged(ctl);
        break;
      case "palette":
        rebuild = true;
        r?.invalidatePalette();
        ensureCurrentValid(ctl);
        ctl.applyDisplay();
        break;
      case "settings":
        rebuild = true;
        ctl.applyDisplay();
        break;
      case "selection":
        ctl.applySelectionOverlay();
        ctl.store.set({ toolOverSelection: false });
        break;
      case "layers":
        rebuild = true;
        break;
    }
  }
  if (kinds.has("settings") && ctl.ui.tool === "noStitch" && !noStitchAvailable(ctl.pattern.craft)) ctl.store.set({ tool: "draw" });
  if (rebuild && r) {
    r.setSource(ctl.sourceOf());
    if (cellsOrGrid) r.invalidate();
  }
  ctl.markStatusDirty();
  ctl.onCommandStateChanged?.();
}

/** The keyboard cursor and the last tapped cell stay inside a changed grid. */
function onGridChanged(ctl: EditorController): void {
  const { cols, rows } = ctl.pattern.grid;
  const clamp = (c: CellPoint): CellPoint => ({ col: Math.min(Math.max(0, c.col), cols - 1), row: Math.min(Math.max(0, c.row), rows - 1) });
  if (ctl.lastTapped) ctl.lastTapped = clamp(ctl.lastTapped);
  const cursor = ctl.ui.cursor;
  if (cursor) {
    const moved = clamp(cursor);
    if (moved.col !== cursor.col || moved.row !== cursor.row) ctl.store.set({ cursor: moved });
  }
  ctl.markViewDirty();
}

/** After palette changes: a current colour that names nothing is chosen again; stale keys become null. */
function ensureCurrentValid(ctl: EditorController): void {
  const pattern = ctl.pattern;
  const has = (key: number | null): boolean => key !== null && ctl.entry(key) !== undefined;
  ctl.store.set((s) => ({
    ...(!has(s.currentKey) || (s.currentKey === 0 && pattern.palette.length > 0) ? { currentKey: defaultCurrentKey(pattern) } : {}),
    ...(s.lastKey !== null && !has(s.lastKey) ? { lastKey: null } : {}),
    ...(s.colorOpenKey !== null && !has(s.colorOpenKey) ? { colorOpenKey: null } : {}),
    ...(s.highlightKey !== null && !has(s.highlightKey) ? { highlightKey: null } : {}),
  }));
}
