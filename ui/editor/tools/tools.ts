import { noStitchAvailable as craftHasMarks } from "../../document";
import type { EditorController } from "../controller/controller";
import { PANEL_FLAGS, type EditorUiState } from "../controller/ui-state";
import { BRUSH_SIZES } from "../raster";
import { PICK_CURRENT, type PickTarget, type ShapeKind, type ToolId } from "./tool-state";

const ADVANCED_ONLY: ReadonlySet<string> = new Set(["shapes", "gradient", "fractional", "backstitch", "border"]);
const CROSS_STITCH_ONLY: ReadonlySet<string> = new Set(["fractional", "backstitch"]);
const PAINT_TOOLS: ReadonlySet<string> = new Set(["draw", "fill", "shapes"]);

export interface SetToolOptions {
  /** Keep the panel that is shown (only the selection panel comes back for "select"). */
  readonly keepPanel?: boolean;
}

/** The text key of a tool's name, for example `tool.draw.name`. */
export function toolName(ctl: EditorController, tool: string): string {
  return ctl.t(`tool.${tool}.name`);
}

export function supportsFractional(ctl: EditorController): boolean {
  return ctl.pattern.craft === "crossStitch";
}

/** Every craft but cross stitch and diamond painting has no-stitch marks. */
export function noStitchAvailable(ctl: EditorController): boolean {
  return craftHasMarks(ctl.pattern.craft);
}

/** The object tools offered: none in the simple mode; part stitches and backstitch for cross stitch, then text and border. */
export function availableObjectTools(ctl: EditorController): ToolId[] {
  if (!ctl.isAdvanced()) return [];
  return [...(supportsFractional(ctl) ? (["fractional", "backstitch"] as const) : []), "text", "border"];
}

/** Whether the tool can be chosen on this chart in this mode. */
export function toolAllowed(ctl: EditorController, tool: string): boolean {
  if (ADVANCED_ONLY.has(tool) && !ctl.isAdvanced()) return false;
  if (tool === "noStitch" && !noStitchAvailable(ctl)) return false;
  if (CROSS_STITCH_ONLY.has(tool) && !supportsFractional(ctl)) return false;
  return true;
}

/** The panel flags closed: the open flags false, the others null. */
const PANEL_RESET: Partial<EditorUiState> = Object.fromEntries(
  PANEL_FLAGS.map((f) => [f, f.endsWith("Open") ? false : null]),
) as Partial<EditorUiState>;

/**
 * Brings up a tool's options: closes the chart tools' reviews that a tool
 * switch ends, resets the panels, returns picking to the current colour and
 * shows the tool's options instead of the selection panel (but for "select").
 */
export function showToolPanel(ctl: EditorController, tool: string): void {
  ctl.closeChartTool("regionShading", "shading");
  ctl.closeChartTool("closeLines", "closeLines");
  ctl.store.set({ ...PANEL_RESET, pickTarget: PICK_CURRENT, toolOverSelection: tool !== "select" });
}

function announceTool(ctl: EditorController, tool: string): string {
  return ctl.t("a11y.toolChanged", { tool: toolName(ctl, tool) });
}

/** Switches the tool: what the old tool left running is settled first. */
export function setTool(ctl: EditorController, tool: ToolId, options: SetToolOptions = {}): void {
  ctl.doc.endMergeGroup();
  if (!toolAllowed(ctl, tool)) return;
  ctl.cancelSession();
  const ui = ctl.ui;
  if (tool !== "gradient" && ui.gradientLineSelectedStop !== null) ctl.store.set({ gradientLineSelectedStop: null });
  if (tool !== "backstitch" && ui.backstitchAnchor !== null) ctl.store.set({ backstitchAnchor: null });
  const draft = ctl.draft;
  if (draft && tool !== "text" && tool !== "border") {
    if (draft.kind === "text") ctl.finishDraft();
    else if (draft.kind === "border") {
      ctl.setDraft(null);
      draft.cancel();
    }
  }
  if (tool !== "select") ctl.commitFloat();
  if (!options.keepPanel) showToolPanel(ctl, tool);
  else if (tool === "select") ctl.store.set({ toolOverSelection: false });
  const old = ctl.ui.tool;
  if (tool === old) {
    if (tool === "erase") toggleEraser(ctl);
    return;
  }
  ctl.store.set({
    tool,
    announce: announceTool(ctl, tool),
    ...(tool === "pick" ? { toolBeforePick: old === "pick" ? ctl.ui.toolBeforePick : old } : {}),
    ...(tool === "erase" ? { toolBeforeErase: old } : {}),
    ...(PAINT_TOOLS.has(tool) ? { lastPaintTool: tool } : {}),
  });
}

/** The eraser on and off again: off returns to the tool used before it. */
export function toggleEraser(ctl: EditorController): void {
  const ui = ctl.ui;
  if (ui.tool === "erase") {
    const back = ui.toolBeforeErase === "erase" ? ui.lastPaintTool : ui.toolBeforeErase;
    showToolPanel(ctl, back);
    ctl.store.set({ tool: back, announce: announceTool(ctl, back) });
    return;
  }
  ctl.commitFloat();
  showToolPanel(ctl, "erase");
  ctl.store.set({ tool: "erase", toolBeforeErase: ui.tool, announce: announceTool(ctl, "erase") });
}

export function setShapeKind(ctl: EditorController, kind: ShapeKind): void {
  setTool(ctl, "shapes");
  if (ctl.ui.tool === "shapes") ctl.store.set({ shapeKind: kind });
}

/** Steps through the brush sizes, clamped at both ends; a size not in the list counts as the first. */
export function stepBrushSize(ctl: EditorController, step: 1 | -1): void {
  const at = Math.max(0, BRUSH_SIZES.indexOf(ctl.ui.brushSize));
  const size = BRUSH_SIZES[Math.min(BRUSH_SIZES.length - 1, Math.max(0, at + step))];
  if (size === ctl.ui.brushSize) return;
  ctl.store.set({ brushSize: size, announce: ctl.t("toolOptions.brushSize.value", { n: size }) });
}

/** Entering the simple mode: what only the advanced mode offers is left. */
export function leaveAdvancedOnlyState(ctl: EditorController): void {
  ctl.store.set((s) => ({
    ...(s.tool === "shapes" ? { tool: "draw" } : {}),
    ...(s.lastPaintTool === "shapes" ? { lastPaintTool: "draw" } : {}),
    historyOpen: false,
  }));
}

/** The pick tool for a purpose other than choosing the current colour. */
export function startPickInto(ctl: EditorController, target: PickTarget): void {
  setTool(ctl, "pick", { keepPanel: true });
  if (ctl.ui.tool === "pick") ctl.store.set({ pickTarget: target, addColorOpen: false });
}

/** A tool changed away from "pick" takes picking back to the current colour. */
export function applyToolReactions(ctl: EditorController, next: EditorUiState, prev: EditorUiState): void {
  if (next.tool !== prev.tool && next.tool !== "pick" && next.pickTarget.kind !== "current") ctl.store.set({ pickTarget: PICK_CURRENT });
}
