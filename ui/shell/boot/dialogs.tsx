import type { DialogTable } from "../overlays";
import { documentDialogs } from "../../document/dialogs";
import type { AppCore } from "./core";

/** The dialog of every kind drawn so far, merged from the subsystems that draw them. */
export function dialogTableFor(core: AppCore): DialogTable {
  const { documents, recovery, recents, t } = core;
  return {
    ...documentDialogs({ recovery, recents, reopen: (candidates) => documents.reopenRecovered(candidates), t, locale: navigator.language }),
  };
}
