// Behaviours of the instructions group: the written-instructions panel,
// progress tracking and reading rows aloud. The panel and the tracker are
// not built, so opening them is offered disabled; the reader's keys follow
// the panel's interface and stay off while it is absent.
import type { Craft } from "../../document";
import type { EditorCore } from "../controller/core";
import type { InstructionsPanelApi, RowReader } from "../controller/slices";
import type { Behaviours, CommandBehaviour } from "./behaviour";
import { missing, missingAll } from "./missing";

/** Crafts worked from a picture rather than from written rows. */
const NO_WRITTEN_ROWS: ReadonlySet<Craft> = new Set<Craft>(["crossStitch", "diamondPainting", "mosaicOverlay", "mosaicInset"]);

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

const withPanel = (core: EditorCore, enabled: (api: InstructionsPanelApi) => boolean, run: (api: InstructionsPanelApi) => void): CommandBehaviour => ({
  isEnabled: () => {
    const api = core.hooks.instructions;
    return api !== null && enabled(api);
  },
  run: () => {
    const api = core.hooks.instructions;
    if (api) run(api);
  },
});

export function instructionsBehaviours(core: EditorCore): Behaviours {
  const listener = () => core.hooks.instructions?.readAloudListener ?? null;
  return {
    "instructions.toggle": missing("instructions"),
    "instructions.copyRow": withPanel(core, (api) => api.hasFocus() && api.hasCurrentRow(), (api) => api.copyRow()),
    "instructions.copyAll": withPanel(core, () => true, (api) => api.copyAll("text")),
    "instructions.copyMarkdown": withPanel(core, () => true, (api) => api.copyAll("markdown")),
    ...missingAll("progress", ["progress.toggle", "progress.trackFromHere"]),
    "instructions.prevRow": withPanel(core, () => true, (api) => api.step(-1)),
    "instructions.nextRow": withPanel(core, () => true, (api) => api.step(1)),
    "readAloud.toggle": missing("readAloud", {
      isVisible: () => !NO_WRITTEN_ROWS.has(core.pattern.craft),
      isChecked: () => readingAloud(core) !== null,
    }),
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
