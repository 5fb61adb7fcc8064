import { applyToolReactions } from "../tools/tools";
import type { EditorCore } from "../core/core";
import { PANEL_FLAGS, type EditorUiState } from "../core/ui-state";
import { emitStatus } from "./frame";
import { applyC2CGuide } from "./c2c-guide";
import { applyHighlight } from "./highlight";
import { prepareThing, releaseThing, thingActive } from "../selection/thing";

type Field = keyof EditorUiState;

const ENDS_MERGE_GROUP: readonly Field[] = [
  "tool",
  "currentKey",
  "inspectorOpen",
  "inspectorHidden",
  "draftOpen",
  "toolOverSelection",
  ...PANEL_FLAGS,
];
const DISPLAY_FIELDS: readonly Field[] = [
  "displayMode",
  "showGrid",
  "finishedGrid",
  "finishedRulers",
  "majorEvery",
  "rulers",
  "rulerUnits",
  "showNoStitch",
  "flashing",
];
/** Fields that are view state only: no command reads them. */
const NOT_COMMAND_STATE: readonly Field[] = ["announce", "toast", "contextMenu", "flashing"];
/** Fields the corner-to-corner guide follows. */
const C2C_FIELDS: readonly Field[] = ["showC2C", "instructionsRow", "instructionsOpen"];
const MODE_FIELDS: readonly Field[] = ["displayMode", "modeBeforeFinished"];
/** Opening one of these while notes stay open closes notes. */
const CLOSES_NOTES: readonly Field[] = [
  "instructionsOpen",
  "progressOpen",
  "testerNotesOpen",
  "historyOpen",
  "libraryOpen",
  "materialsOpen",
  "layersOpen",
];
/** Opening one of these shows a hidden inspector. */
const SHOWS_INSPECTOR: readonly Field[] = [
  "inspectorOpen",
  "instructionsOpen",
  "historyOpen",
  "notesOpen",
  "materialsOpen",
];

const changed = (next: EditorUiState, prev: EditorUiState, fields: readonly Field[]): boolean =>
  fields.some((f) => !Object.is(next[f], prev[f]));
const becameTrue = (next: EditorUiState, prev: EditorUiState, fields: readonly Field[]): boolean =>
  fields.some((f) => next[f] === true && prev[f] !== true);
const newValue = (next: EditorUiState, prev: EditorUiState, field: "chartFocus" | "colorOpenKey"): boolean =>
  next[field] !== null && next[field] !== prev[field];

/** What the controller does when its view state changes, in a fixed order. */
/** "A thing" gets ready when chosen (again when what it looks at changes) and lets go when left. */
const THING_FIELDS: readonly Field[] = ["tool", "selectShape", "thingLooksAt"];

export function applyStoreReactions(core: EditorCore, next: EditorUiState, prev: EditorUiState): void {
  if (changed(next, prev, ENDS_MERGE_GROUP)) core.doc.endMergeGroup();
  if (changed(next, prev, MODE_FIELDS))
    core.props.displayMemory?.write({ displayMode: next.displayMode, modeBeforeFinished: next.modeBeforeFinished });
  if (next.lens !== prev.lens) core.refreshSource();
  if (changed(next, prev, DISPLAY_FIELDS)) {
    core.applyDisplay();
    if (next.displayMode !== prev.displayMode) emitStatus(core);
  }
  if (next.highlightKey !== prev.highlightKey) applyHighlight(core, next.highlightKey);
  if (changed(next, prev, C2C_FIELDS)) applyC2CGuide(core);
  if (
    next.spotlightOn !== prev.spotlightOn ||
    next.spotlightColorOverride !== prev.spotlightColorOverride ||
    (next.spotlightOn && next.currentKey !== prev.currentKey)
  )
    core.applySpotlight();
  // The strip's add-colour and highlight-colour popovers open in one place: the one opened last stays.
  if (next.addColorOpen && next.spotlightPickerOpen)
    core.store.set(prev.addColorOpen ? { addColorOpen: false, addColorSeed: null } : { spotlightPickerOpen: false });
  if (
    next.notesOpen &&
    prev.notesOpen &&
    (becameTrue(next, prev, CLOSES_NOTES) || newValue(next, prev, "chartFocus") || newValue(next, prev, "colorOpenKey"))
  ) {
    core.store.set({ notesOpen: false });
  }
  if (
    next.inspectorHidden &&
    (becameTrue(next, prev, SHOWS_INSPECTOR) ||
      newValue(next, prev, "chartFocus") ||
      newValue(next, prev, "colorOpenKey"))
  ) {
    core.store.set({ inspectorHidden: false });
  }
  if (next.cursor !== prev.cursor) {
    core.renderer?.setCellCursor(next.cursor);
    core.markViewDirty();
  }
  const fields = Object.keys(next) as Field[];
  if (
    changed(
      next,
      prev,
      fields.filter((f) => !NOT_COMMAND_STATE.includes(f)),
    )
  )
    core.hooks.onCommandStateChanged?.();
  applyToolReactions(core, next, prev);
  if (changed(next, prev, THING_FIELDS)) {
    if (thingActive(core)) prepareThing(core);
    else if (prev.tool === "select" && prev.selectShape === "thing") releaseThing(core);
  }
  core.markStatusDirty();
}
