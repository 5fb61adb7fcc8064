// What the shell asks of a chart tab and answers at once (menus' enablement,
// the report and time-lapse dialogs): kept in the start's script, apart from
// the operations.
import type { TimelapseRecorder } from "../../document/index";
import type { ManagerCore } from "./core";
import { isFrozen } from "./runtime";

/** Whether "save as" may run: never for a read-only file, except a newer one kept from recovery with its bytes. */
export function canPickSaveLocation(core: ManagerCore, id: string, allowVerbatim: boolean): boolean {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime || isFrozen(tab)) return false;
  if (allowVerbatim && !tab.path && tab.readOnly === "newerVersion" && runtime.verbatim) return true;
  return !runtime.rawRecoveryBytes && tab.readOnly !== "newerVersion" && tab.readOnly !== "incompleteFile";
}

export const needsSaveLocation = (core: ManagerCore, id: string) => core.chart(id)?.path === null;

export function hasPhotos(core: ManagerCore, id: string): boolean {
  const runtime = core.runtimes.get(id);
  if (!runtime) return false;
  return runtime.assets.size > 0 || [...(runtime.pieces?.values() ?? [])].some((p) => p.assets.size > 0);
}

/** The recorder of a tab's chart (the active piece of a garment). */
export function timelapseRecorderFor(core: ManagerCore, id: string): TimelapseRecorder | null {
  const doc = core.chart(id)?.doc;
  return (doc && core.runtimes.get(id)?.recorders.get(doc)) ?? null;
}
