import type { DialogTable } from "../overlays";
import { documentDialogs } from "../../document/dialogs";
import type { AppCore } from "./core";

const tables = new WeakMap<AppCore, DialogTable>();

/**
 * The dialog of every kind drawn so far, merged from the subsystems that
 * draw them; one table per `core`, shared by the overlay layer and the
 * commands that ask whether a kind can be shown.
 */
export function dialogTableFor(core: AppCore): DialogTable {
  let table = tables.get(core);
  if (!table) {
    const { documents, recovery, recents, t } = core;
    table = {
      ...documentDialogs({ recovery, recents, reopen: (candidates) => documents.reopenRecovered(candidates), t, locale: navigator.language }),
    };
    tables.set(core, table);
  }
  return table;
}
