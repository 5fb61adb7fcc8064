// Which one panel the inspector shows, and the operations that open and
// close panels. The inspector keeps no state of its own: everything here
// reads and writes the controller's view state.
import type { Craft } from "../../base/vocabulary";
import type { EditorCore } from "../core/core";
import { PANEL_FLAGS, type EditorUiState } from "../core/ui-state";
import type { ToolId } from "../core/tool-state";

export type InspectorPanel =
  | "shading"
  | "closeLines"
  | "enhance"
  | "outline"
  | "notes"
  | "instructions"
  | "progress"
  | "testerNotes"
  | "color"
  | "history"
  | "library"
  | "materials"
  | "layers"
  | "chart"
  | "colorcheck"
  | "selection"
  | "default";

/** Tools whose own panel replaces the tool options. */
export const TOOLS_WITH_PANEL: ReadonlySet<ToolId> = new Set([
  "fractional",
  "backstitch",
  "text",
  "border",
  "gradient",
]);

/** What the choice reads besides the view state: the reviews, the colour check, sharing and the selection. */
export interface PanelFacts {
  readonly craft: Craft;
  readonly shadingOpen: boolean;
  readonly closeLinesOpen: boolean;
  readonly enhanceOpen: boolean;
  readonly outlineOpen: boolean;
  readonly colorCheckOpen: boolean;
  readonly sharedWithTesters: boolean;
  readonly hasSelection: boolean;
  /** The colour open in the colour panel is an entry of the palette. */
  readonly colorKeyKnown: boolean;
}

type PanelState = Pick<
  EditorUiState,
  | "notesOpen"
  | "instructionsOpen"
  | "progressOpen"
  | "testerNotesOpen"
  | "historyOpen"
  | "libraryOpen"
  | "materialsOpen"
  | "layersOpen"
  | "chartFocus"
  | "floating"
  | "toolOverSelection"
  | "tool"
  | "draftOpen"
>;

const NO_PROGRESS: ReadonlySet<Craft> = new Set<Craft>([
  "crossStitch",
  "diamondPainting",
  "mosaicOverlay",
  "mosaicInset",
]);

/** The first panel whose condition holds, in a fixed priority. */
export function choosePanel(ui: PanelState, facts: PanelFacts): InspectorPanel {
  const rules: readonly [InspectorPanel, boolean][] = [
    ["shading", facts.shadingOpen],
    ["closeLines", facts.closeLinesOpen],
    ["enhance", facts.enhanceOpen],
    ["outline", facts.outlineOpen],
    ["notes", ui.notesOpen],
    // Every craft: one without written rows shows the panel's note saying how it is worked instead.
    ["instructions", ui.instructionsOpen],
    ["progress", ui.progressOpen && !NO_PROGRESS.has(facts.craft)],
    ["testerNotes", ui.testerNotesOpen && facts.sharedWithTesters],
    ["color", facts.colorKeyKnown],
    ["history", ui.historyOpen],
    ["library", ui.libraryOpen],
    ["materials", ui.materialsOpen],
    ["layers", ui.layersOpen],
    ["chart", ui.chartFocus !== null],
    ["colorcheck", facts.colorCheckOpen],
    [
      "selection",
      (ui.floating !== null || (facts.hasSelection && !ui.toolOverSelection)) &&
        !TOOLS_WITH_PANEL.has(ui.tool) &&
        !ui.draftOpen,
    ],
  ];
  return rules.find(([, applies]) => applies)?.[0] ?? "default";
}

/**
 * The facts as this editor knows them. The tidy review and the colour
 * check have no state in this build, so they never claim the inspector.
 */
export function panelFacts(core: EditorCore): PanelFacts {
  const ui = core.ui;
  return {
    craft: core.pattern.craft,
    shadingOpen: ui.regionShading !== null,
    closeLinesOpen: ui.closeLines !== null,
    enhanceOpen: false,
    outlineOpen: ui.outline !== null,
    colorCheckOpen: false,
    sharedWithTesters: testerNotesReachable(core),
    hasSelection: core.doc.selection !== undefined,
    colorKeyKnown: ui.colorOpenKey !== null && core.entry(ui.colorOpenKey) !== undefined,
  };
}

/** The tester notes panel can show: the chart takes part in sharing and has a test. */
export function testerNotesReachable(core: EditorCore): boolean {
  const share = core.props.share?.getSnapshot();
  return !!share?.enabled && share.test !== null;
}

export const currentPanel = (core: EditorCore): InspectorPanel => choosePanel(core.ui, panelFacts(core));

/** The panels a back button closes. */
export const BACK_PANELS: ReadonlySet<InspectorPanel> = new Set([
  "testerNotes",
  "color",
  "history",
  "library",
  "materials",
  "layers",
  "chart",
  "colorcheck",
]);

const BACK_FLAGS: Partial<Record<InspectorPanel, keyof EditorUiState>> = {
  testerNotes: "testerNotesOpen",
  history: "historyOpen",
  library: "libraryOpen",
  materials: "materialsOpen",
  layers: "layersOpen",
};

/** Closes the shown panel and returns to the one below it. */
export function closeShownPanel(core: EditorCore): void {
  const panel = currentPanel(core);
  const flag = BACK_FLAGS[panel];
  if (flag) core.store.set({ [flag]: false } as Partial<EditorUiState>);
  else if (panel === "color") {
    if (core.ui.shadePickFor !== null) core.store.set({ shadePickFor: null, shadePickTarget: null });
    else core.store.set({ colorOpenKey: null, replaceFor: null, mergeFor: null });
  } else if (panel === "chart") core.store.set({ chartFocus: null });
}

function resetPanels(): Partial<EditorUiState> {
  return Object.fromEntries(PANEL_FLAGS.map((f) => [f, f.endsWith("Open") ? false : null])) as Partial<EditorUiState>;
}

/** Closes an overlay or sheet inspector and forgets every open panel. */
export function closeInspector(core: EditorCore): void {
  core.store.set({ ...resetPanels(), inspectorOpen: false });
}

/** The inspector is shown: docked unless hidden, otherwise while open. */
export function inspectorVisible(core: EditorCore, docked: boolean): boolean {
  return docked ? !core.ui.inspectorHidden : core.ui.inspectorOpen;
}

export function toggleInspector(core: EditorCore, docked: boolean): void {
  if (docked) core.store.set({ inspectorHidden: !core.ui.inspectorHidden });
  else core.store.set({ inspectorOpen: !core.ui.inspectorOpen });
}

/** Shows the notes panel alone, with the inspector open. */
export function openNotes(core: EditorCore): void {
  core.store.set({ ...resetPanels(), notesOpen: true, inspectorOpen: true, inspectorHidden: false });
}

/** Toggles the history panel, opening the inspector when it opens. */
export function toggleHistory(core: EditorCore): void {
  const open = !core.ui.historyOpen;
  core.store.set(open ? { historyOpen: true, inspectorOpen: true, inspectorHidden: false } : { historyOpen: false });
}

/** A drag of more than this many pixels moves the sheet a step; a shorter one toggles it. */
const SHEET_DRAG_STEP = 24;

/** Where the sheet goes when its grabber is released `dy` pixels below where it was pressed (up is negative). */
export function sheetAfterDrag(
  detent: EditorUiState["sheetDetent"],
  dy: number,
): EditorUiState["sheetDetent"] | "closed" {
  if (dy < -SHEET_DRAG_STEP) return "large";
  if (dy > SHEET_DRAG_STEP) return detent === "large" ? "medium" : "closed";
  return detent === "large" ? "medium" : "large";
}

/** Releases the sheet's grabber: pulls the sheet up or down a step, or closes it. */
export function releaseSheet(core: EditorCore, dy: number): void {
  const next = sheetAfterDrag(core.ui.sheetDetent, dy);
  if (next === "closed") closeInspector(core);
  else core.store.set({ sheetDetent: next });
}
