import type { ManagerCore } from "./core";
import { disposeRuntime } from "./attach";
import { openPath } from "./open";

/** Opens the tab's file again into the same tab (after a save as, or once its lease could be had). */
export async function reopenInPlace(core: ManagerCore, id: string, source: string): Promise<string | null> {
  const path = core.chart(id)?.path;
  if (!path) return null;
  disposeRuntime(core, id);
  await core.deps.recovery.remove(id).catch(() => undefined);
  await core.deps.recovery.flush().catch(() => undefined);
  core.tabKeys.delete(id);
  return openPath(core, path, { replaceTabId: id, source });
}
