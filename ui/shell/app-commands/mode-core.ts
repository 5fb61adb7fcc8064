import type { ModeToastCore } from "../editing-mode";
import type { AppCommandsCore } from "./types";

/** The editing mode's view of `core`: it reads the active chart's document through a call. */
export const modeCoreOf = (
  core: Pick<AppCommandsCore, "settings" | "registry" | "t" | "overlays" | "documents">,
): ModeToastCore => ({
  settings: core.settings,
  registry: core.registry,
  t: core.t,
  overlays: core.overlays,
  documents: {
    activeChart: () => {
      const doc = core.documents.activeChart?.doc;
      return doc ? { doc } : null;
    },
  },
});
