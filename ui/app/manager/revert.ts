import type { ManagerCore } from "./core";
import { replaceContent, sameShape } from "./replace";

/** Goes back to the version as opened (its revert copy, else the bytes as opened) as one undoable step. */
export async function revert(core: ManagerCore, id: string): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime || tab.readOnly || tab.trackingLocked) return false;
  const bytes = runtime.revertEntry
    ? await core.deps.reverts.read(runtime.revertEntry).catch(() => null)
    : runtime.openedBytes;
  if (!bytes) return false;
  try {
    const read = await core.deps.serializer.deserialize(bytes);
    const current = core.chart(id);
    if (!current?.doc || read.readOnly || !sameShape(current, read)) return false;
    // A chart takes the record only; a garment is replaced as in a conflict load.
    replaceContent(core, current, read, core.t("history.revert"), "revert", current.garment !== null);
    return true;
  } catch {
    return false;
  }
}
