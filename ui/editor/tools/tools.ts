import { noStitchAvailable as craftHasMarks } from "../../document";
import type { EditorCore } from "../core/core";
import { PANEL_FLAGS, type EditorUiState } from "../core/ui-state";
import { BRUSH_SIZES } from "../raster";
import { PICK_CURRENT, type PickTarget, type ShapeKind, type ToolId } from "../core/tool-state";

const ADVANCED_ONLY: ReadonlySet<ToolId> = new Set(["shapes", "gradient", "fractional", "backstitch", "border"]);
const CROSS_STITCH_ONLY: ReadonlySet<ToolId> = new Set(["fractional", "backstitch"]);
const PAINT_TOOLS: ReadonlySet<ToolId> = new Set(["draw", "fill", "shapes"]);

export interface SetToolOptions {
  /** Keep the panel that is shown (only the selection panel comes back for "select"). */
  readonly keepPanel?: boolean;
}

/** The text key of a tool's name, for example `tool.draw.name`. */
export function toolName(core: EditorCore, tool: ToolId): string {
  return core.t(`tool.${tool}.name`);
}

export function supportsFractional(core: EditorCore): boolean {
  return core.pattern.craft === "crossStitch";
}

/** Every craft but cross stitch and diamond painting has no-stitch marks. */
export function noStitchAvailable(core: EditorCore): boolean {
  return craftHasMarks(core.pattern.craft);
}

/** The object tools offered: none in the simple mode; part stitches and backstitch for cross stitch, then text and border. */
export function availableObjectTools(core: EditorCore): ToolId[] {
  if (!core.isAdvanced()) return [];
  return [...(supportsFractional(core) ? (["fractional", "backstitch"] as const) : []), "text", "border"];
}

/** Whether the tool can be chosen on this chart in this mode. */
export function toolAllowed(core: EditorCore, tool: ToolId): boolean {
  if (ADVANCED_ONLY.has(tool) && !core.isAdvanced()) return false;
  if (tool === "noStitch" && !noStitchAvailable(core)) return false;
  if (CROSS_STITCH_ONLY.has(tool) && !supportsFractional(core)) return false;
  return true;
}

/** The panel flags closed: the open flags false, the others null. */
export const PANEL_RESET: Partial<EditorUiState> = Object.fromEntries(
  PANEL_FLAGS.map((f) => [f, f.endsWith("Open") ? false : null]),
) as Partial<EditorUiState>;

/**
 * Brings up a tool's options: closes the chart tools' reviews that a tool
 * switch ends, resets the panels, returns picking to the current colour and
 * shows the tool's options instead of the selection panel (but for "select").
 */
export function showToolPanel(core: EditorCore, tool: ToolId): void {
  core.hooks.leaveReviewsForTool?.(core.ui.tool);
  core.closeChartTool("regionShading", "shading");
  core.closeChartTool("closeLines", "closeLines");
  core.store.set({ ...PANEL_RESET, pickTarget: PICK_CURRENT, toolOverSelection: tool !== "select" });
}

function announceTool(core: EditorCore, tool: ToolId): string {
  return core.t("a11y.toolChanged", { tool: toolName(core, tool) });
}

/** Switches the tool: what the old tool left running is settled first. */
export function setTool(core: EditorCore, tool: ToolId, options: SetToolOptions = {}): void {
  core.doc.endMergeGroup();
  if (!toolAllowed(core, tool)) return;
  core.cancelSession();
  const ui = core.ui;
  if (tool !== "gradient" && ui.gradientLineSelectedStop !== null) core.store.set({ gradientLineSelectedStop: null });
  if (tool !== "backstitch" && ui.backstitchAnchor !== null) core.endBackstitchChain();
  const draft = core.live.draft;
  if (draft && tool !== "text" && tool !== "border") {
    if (draft.kind === "text") core.finishDraft();
    else if (draft.kind === "border") {
      core.setDraft(null);
      draft.cancel();
    }
  }
  if (tool !== "select") core.commitFloat();
  if (!options.keepPanel) showToolPanel(core, tool);
  else if (tool === "select") core.store.set({ toolOverSelection: false });
  const old = core.ui.tool;
  if (tool === old) {
    if (tool === "erase") toggleEraser(core);
    return;
  }
  core.store.set({
    tool,
    announce: announceTool(core, tool),
    ...(tool === "pick" ? { toolBeforePick: old === "pick" ? core.ui.toolBeforePick : old } : {}),
    ...(tool === "erase" ? { toolBeforeErase: old } : {}),
    ...(PAINT_TOOLS.has(tool) ? { lastPaintTool: tool } : {}),
  });
}

/** The eraser on and off again: off returns to the tool used before it. */
export function toggleEraser(core: EditorCore): void {
  const ui = core.ui;
  if (ui.tool === "erase") {
    const back = ui.toolBeforeErase === "erase" ? ui.lastPaintTool : ui.toolBeforeErase;
    showToolPanel(core, back);
    core.store.set({ tool: back, announce: announceTool(core, back) });
    return;
  }
  core.commitFloat();
  showToolPanel(core, "erase");
  core.store.set({ tool: "erase", toolBeforeErase: ui.tool, announce: announceTool(core, "erase") });
}

export function setShapeKind(core: EditorCore, kind: ShapeKind): void {
  setTool(core, "shapes");
  if (core.ui.tool === "shapes") core.store.set({ shapeKind: kind });
}

/** Steps through the brush sizes, clamped at both ends; a size not in the list counts as the first. */
export function stepBrushSize(core: EditorCore, step: 1 | -1): void {
  const at = Math.max(0, BRUSH_SIZES.indexOf(core.ui.brushSize));
  const size = BRUSH_SIZES[Math.min(BRUSH_SIZES.length - 1, Math.max(0, at + step))];
  if (size === core.ui.brushSize) return;
  core.store.set({ brushSize: size, announce: core.t("toolOptions.brushSize.value", { n: size }) });
}

/** Entering the simple mode: what only the advanced mode offers is left. */
export function leaveAdvancedOnlyState(core: EditorCore): void {
  core.store.set((s) => ({
    ...(ADVANCED_ONLY.has(s.tool) ? { tool: "draw" } : {}),
    ...(s.lastPaintTool === "shapes" ? { lastPaintTool: "draw" } : {}),
    historyOpen: false,
  }));
}

/** The pick tool for a purpose other than choosing the current colour. */
export function startPickInto(core: EditorCore, target: PickTarget): void {
  setTool(core, "pick", { keepPanel: true });
  if (core.ui.tool === "pick") core.store.set({ pickTarget: target, addColorOpen: false });
}

/** A tool changed away from "pick" takes picking back to the current colour. */
export function applyToolReactions(core: EditorCore, next: EditorUiState, prev: EditorUiState): void {
  if (next.tool !== prev.tool && next.tool !== "pick" && next.pickTarget.kind !== "current")
    core.store.set({ pickTarget: PICK_CURRENT });
}
