import type { Rgb } from "../../base/vocabulary";
import type { CellPoint, DisplayMode, MarginPreview, RulerUnits } from "../../render";
import type { ColorLens } from "../display/lens";
import type { ModeState } from "../display/modes";
import { initialToolState, type ToolId, type ToolUiState } from "./tool-state";
import { initialStitchState, type StitchUiState } from "./stitch-state";
import type { GradientUiState } from "./gradient-state";
import { initialTextState, type TextUiState } from "./text-state";
import { initialObjectState, type ObjectUiState } from "./object-state";

import type { MirrorMode } from "../raster/mirror-mode";

export type { MirrorMode };

/** An item of the editor's own context menu. */
export interface ContextMenuItem {
  readonly commandId: string;
  readonly args?: unknown;
  readonly labelKey: string;
  readonly labelVars?: Readonly<Record<string, string | number>>;
  readonly separatorBefore?: boolean;
  readonly danger?: boolean;
  readonly onPreview?: (on: boolean) => void;
  /** An action on the menu's cell, run instead of the command. */
  readonly run?: () => void;
  /** Why the item cannot be chosen here, when the command alone does not know. */
  readonly disabledReasonKey?: string;
}

export interface ContextMenuState {
  readonly x: number;
  readonly y: number;
  readonly items: readonly ContextMenuItem[];
  readonly returnFocus?: HTMLElement | null;
  /** The menu's name for assistive technology ("Chart menu" when none). */
  readonly title?: string;
}

export interface EditorToast {
  readonly id: number;
  readonly message: string;
  readonly action?: { readonly label: string; readonly run: () => void };
}

/**
 * The editor's view state: never saved, never in the history. Fields of
 * tools and panels that later parts of the editor bring join this record
 * with them; the ones here are those the core, the edit gateway
 * and the canvas area read. A chart tool's state (`regionShading`,
 * `closeLines`, `outline`) is null while that tool is not open.
 */
export interface EditorUiState extends ToolUiState, StitchUiState, GradientUiState, TextUiState, ObjectUiState {
  readonly tool: ToolId;
  readonly toolBeforePick: ToolId;
  readonly lastPaintTool: ToolId;
  readonly currentKey: number;
  readonly lastKey: number | null;
  readonly highlightKey: number | null;
  /** A newly highlighted colour is blinking (the renderer may animate while it does). */
  readonly flashing: boolean;
  readonly spotlightOn: boolean;
  /** The highlight-colour popover of the palette strip is open. */
  readonly spotlightPickerOpen: boolean;
  /** A spotlight colour chosen in this editor (`rgb` null: the colour's own), kept until the host brings a different setting. */
  readonly spotlightColorOverride: { readonly rgb: Rgb | null } | null;
  readonly colorOpenKey: number | null;
  readonly replaceFor: number | null;
  readonly mergeFor: number | null;
  readonly shadePickFor: number | null;
  readonly shadePickTarget: string | null;
  readonly mirror: MirrorMode;
  readonly brushSize: number;
  readonly floating: object | null;
  readonly toolOverSelection: boolean;
  readonly showNoStitch: boolean;
  readonly displayMode: DisplayMode;
  /** The mode the finished look replaced, to go back to when it is left. */
  readonly modeBeforeFinished: DisplayMode | null;
  /** The colour-vision lens the canvas shows the chart through; null shows the real colours. */
  readonly lens: ColorLens | null;
  readonly finishedGrid: boolean;
  readonly finishedRulers: boolean;
  readonly showGrid: boolean;
  readonly majorEvery: number;
  readonly rulers: boolean;
  readonly rulerUnits: RulerUnits;
  readonly showC2C: boolean;
  readonly tinyBlocksDismissed: boolean;
  readonly cursor: CellPoint | null;
  readonly gradientLineSelectedStop: number | null;
  readonly draftOpen: boolean;
  readonly inspectorOpen: boolean;
  readonly inspectorPinned: boolean;
  readonly inspectorHidden: boolean;
  /** How far the bottom sheet (the inspector on small windows) is pulled up. */
  readonly sheetDetent: "medium" | "large";
  readonly instructionsOpen: boolean;
  readonly instructionsRow: number | null;
  readonly progressOpen: boolean;
  readonly testerNotesOpen: boolean;
  readonly notesOpen: boolean;
  readonly historyOpen: boolean;
  readonly libraryOpen: boolean;
  readonly materialsOpen: boolean;
  /** The materials panel, when it opens, puts the focus on its yarn-line chooser. */
  readonly materialsFocusLine: boolean;
  /** The colour panel, when it opens, puts the focus on its skein-length field. */
  readonly colorFocusSkein: boolean;
  readonly layersOpen: boolean;
  /** The layer whose name the layers panel shows as a field to rename it; null shows none. */
  readonly layerRenaming: string | null;
  readonly chartFocus: string | null;
  /** The insert dialog's line while it is open: the new lines go in at `at`, on `edge` of the line next to them. */
  /** The add-rows-and-columns dialog is open. */
  readonly addRowsColumnsOpen: boolean;
  /** The margins the add-rows-and-columns dialog would add, drawn around the chart; null draws none. */
  readonly marginPreview: MarginPreview | null;
  /** The clip-art dialog while it is open, and the source it shows. */
  readonly clipArt: { readonly source: "free" | "packs" } | null;
  /** The "Paste picture" dialog while it is open: the pasted picture and the cell to centre it on. */
  readonly pastePicture: { readonly file: File; readonly at?: CellPoint } | null;
  readonly pendingInsertLine: {
    readonly kind: "row" | "col";
    readonly at: number;
    readonly edge: "above" | "below" | "left" | "right";
  } | null;
  readonly regionShading: object | null;
  readonly closeLines: object | null;
  readonly outline: object | null;
  readonly toast: EditorToast | null;
  readonly contextMenu: ContextMenuState | null;
  readonly announce: string;
}

/** The fields several operations reset together (to false or null). */
export const PANEL_FLAGS = [
  "instructionsOpen",
  "progressOpen",
  "testerNotesOpen",
  "notesOpen",
  "colorOpenKey",
  "replaceFor",
  "mergeFor",
  "shadePickFor",
  "shadePickTarget",
  "historyOpen",
  "libraryOpen",
  "materialsOpen",
  "layersOpen",
  "layerRenaming",
  "chartFocus",
] as const satisfies readonly (keyof EditorUiState)[];

/**
 * The starting view state; a remembered display mode wins over the craft's
 * own. The gradient tool's fields start from its first preset, which the
 * gradients folder owns and the controller passes in.
 */
export function initialUiState(
  currentKey: number,
  crossStitch: boolean,
  gradient: GradientUiState,
  remembered: ModeState | null = null,
): EditorUiState {
  return {
    ...initialToolState(),
    ...initialStitchState(),
    ...initialTextState(),
    ...initialObjectState(),
    ...gradient,
    tool: "draw",
    toolBeforePick: "draw",
    lastPaintTool: "draw",
    currentKey,
    lastKey: null,
    highlightKey: null,
    flashing: false,
    spotlightOn: false,
    spotlightPickerOpen: false,
    spotlightColorOverride: null,
    colorOpenKey: null,
    replaceFor: null,
    mergeFor: null,
    shadePickFor: null,
    shadePickTarget: null,
    mirror: "off",
    brushSize: 1,
    floating: null,
    toolOverSelection: false,
    showNoStitch: true,
    displayMode: remembered?.displayMode ?? (crossStitch ? "blocksSymbols" : "blocks"),
    modeBeforeFinished: remembered?.modeBeforeFinished ?? null,
    lens: null,
    finishedGrid: false,
    finishedRulers: false,
    showGrid: true,
    majorEvery: 10,
    rulers: false,
    rulerUnits: "stitches",
    showC2C: false,
    tinyBlocksDismissed: false,
    cursor: null,
    gradientLineSelectedStop: null,
    draftOpen: false,
    inspectorOpen: false,
    inspectorPinned: true,
    inspectorHidden: false,
    sheetDetent: "medium",
    instructionsOpen: false,
    instructionsRow: null,
    progressOpen: false,
    testerNotesOpen: false,
    notesOpen: false,
    historyOpen: false,
    libraryOpen: false,
    materialsOpen: false,
    materialsFocusLine: false,
    colorFocusSkein: false,
    layersOpen: false,
    layerRenaming: null,
    chartFocus: null,
    addRowsColumnsOpen: false,
    marginPreview: null,
    clipArt: null,
    pastePicture: null,
    pendingInsertLine: null,
    regionShading: null,
    closeLines: null,
    outline: null,
    toast: null,
    contextMenu: null,
    announce: "",
  };
}
