// Behaviours of the instructions group: the written-instructions panel,
// progress tracking and reading rows aloud. The reader's keys are enabled
// only while the panel's reader is on.
import type { Craft } from "../../base/vocabulary";
import type { EditorCore } from "../core/core";
import type { InstructionsPanelApi, RowReader } from "../core/slices";
import type { Behaviours, CommandBehaviour } from "../gateway/behaviour";
import { settleForTracking } from "../gateway/tracking";

/** Crafts worked from a picture rather than from written rows. */
const NO_WRITTEN_ROWS: ReadonlySet<Craft> = new Set<Craft>([
  "crossStitch",
  "diamondPainting",
  "mosaicOverlay",
  "mosaicInset",
]);

const readingAloud = (core: EditorCore): RowReader | null => {
  const reader = core.hooks.instructions?.readAloud;
  return reader?.on ? reader : null;
};

/** A reader key: enabled while rows are read aloud, and acting only then. */
const readerStep = (core: EditorCore, step: (reader: RowReader) => void): CommandBehaviour => ({
  isEnabled: () => readingAloud(core) !== null,
  run: () => {
    const reader = readingAloud(core);
    if (reader) step(reader);
  },
});

const withPanel = (
  core: EditorCore,
  enabled: (api: InstructionsPanelApi) => boolean,
  run: (api: InstructionsPanelApi) => void,
): CommandBehaviour => ({
  isEnabled: () => {
    const api = core.hooks.instructions;
    return api !== null && enabled(api);
  },
  run: () => {
    const api = core.hooks.instructions;
    if (api) run(api);
  },
});

/** Opens (after settling live work, so nothing edits under the lock) or closes the progress panel. */
function openTracking(core: EditorCore, open: boolean): void {
  if (!open) {
    core.store.set({ progressOpen: false });
    return;
  }
  settleForTracking(core);
  core.store.set({
    progressOpen: true,
    inspectorOpen: true,
    instructionsOpen: false,
    historyOpen: false,
    libraryOpen: false,
    materialsOpen: false,
    layersOpen: false,
    chartFocus: null,
    colorOpenKey: null,
  });
}

/** Reads aloud in the open panel, or opens the panel, which starts reading once it is there. */
function toggleReadAloud(core: EditorCore): void {
  const api = core.hooks.instructions;
  if (api) {
    api.toggleReadAloud();
    return;
  }
  core.live.readAloudWaiting = true;
  core.store.set({
    instructionsOpen: true,
    inspectorOpen: true,
    historyOpen: false,
    progressOpen: false,
    colorOpenKey: null,
  });
}

export function instructionsBehaviours(core: EditorCore): Behaviours {
  const listener = () => core.hooks.instructions?.readAloudListener ?? null;
  return {
    "instructions.toggle": {
      isChecked: () => core.ui.instructionsOpen,
      run: () => {
        const open = !core.ui.instructionsOpen;
        core.store.set(
          open ? { instructionsOpen: true, progressOpen: false, inspectorOpen: true } : { instructionsOpen: false },
        );
      },
    },
    "instructions.copyRow": withPanel(
      core,
      (api) => api.hasFocus() && api.hasCurrentRow(),
      (api) => api.copyRow(),
    ),
    "instructions.copyAll": withPanel(
      core,
      () => true,
      (api) => api.copyAll("text"),
    ),
    "instructions.copyMarkdown": withPanel(
      core,
      () => true,
      (api) => api.copyAll("markdown"),
    ),
    "progress.toggle": { isChecked: () => core.ui.progressOpen, run: () => openTracking(core, !core.ui.progressOpen) },
    "progress.trackFromHere": { run: () => openTracking(core, true) },
    "instructions.prevRow": withPanel(
      core,
      () => true,
      (api) => api.step(-1),
    ),
    "instructions.nextRow": withPanel(
      core,
      () => true,
      (api) => api.step(1),
    ),
    "readAloud.toggle": {
      isVisible: () => !NO_WRITTEN_ROWS.has(core.pattern.craft),
      isEnabled: () => core.props.readAloud !== undefined,
      isChecked: () => readingAloud(core) !== null,
      run: () => toggleReadAloud(core),
    },
    "readAloud.next": readerStep(core, (r) => r.next()),
    "readAloud.back": readerStep(core, (r) => r.back()),
    "readAloud.repeat": readerStep(core, (r) => r.repeat()),
    "readAloud.pause": readerStep(core, (r) => r.togglePause()),
    "readAloud.stop": readerStep(core, (r) => r.stop()),
    "readAloud.listen": {
      isVisible: () => listener() !== null,
      isEnabled: () => readingAloud(core) !== null && listener() !== null,
      isChecked: () => listener()?.micOpen ?? false,
      run: () => listener()?.toggle(),
    },
    "readAloud.talk": {
      isEnabled: () => readingAloud(core) !== null && (listener()?.holdMode ?? false),
      run: () => listener()?.holdStart(),
    },
  };
}
