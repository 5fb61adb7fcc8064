// The border tool: its settings, and the draft that frames the chart or the
// selection as they change.
import { MAX_BORDER_MARGIN, type BorderPattern, type BorderSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { setTool } from "../tools/tools";
import { closeObjectDraft, requestObjectDraft } from "./draft";
import { objectsOf } from "./state";

/** A border item's pattern from the library the editor shows (built-in borders are the rasterizer's own). */
export function libraryBorder(core: EditorCore, id: string): BorderPattern | undefined {
  for (const item of objectsOf(core).items ?? [])
    if (item.kind === "border" && item.border.id === id) return item.border;
  return undefined;
}

/** Draws the border tool's settings as the open draft, framing the chart or the selection. */
export function refreshBorderDraft(core: EditorCore): void {
  const spec = core.ui.borderSpec;
  requestObjectDraft(core, spec, { col: 0, row: 0 }, { border: libraryBorder(core, spec.borderId) });
}

/** Changes the border tool's settings (the space inside kept to 0–20, "selection" only with a selection) and draws them. */
export function updateBorderSpec(core: EditorCore, change: Partial<BorderSpec>): void {
  const next = { ...core.ui.borderSpec, ...change };
  const margin = Math.max(0, Math.min(MAX_BORDER_MARGIN, Math.round(next.margin) || 0));
  core.store.set({ borderSpec: { ...next, margin } });
  if (core.ui.tool === "border") refreshBorderDraft(core);
}

/** Chooses the border tool (with a colour of 0 taking the current one) and opens its draft. */
export function chooseBorderTool(core: EditorCore, change: Partial<BorderSpec> = {}): void {
  const spec = { ...core.ui.borderSpec, ...change };
  const key = spec.key === 0 ? core.ui.currentKey : spec.key;
  const target = core.doc.selection ? spec.target : "chart";
  core.store.set({ borderSpec: { ...spec, key, target } });
  if (objectsOf(core).draft?.spec.kind === "motif") closeObjectDraft(core);
  setTool(core, "border");
  if (core.ui.tool === "border") refreshBorderDraft(core);
}
