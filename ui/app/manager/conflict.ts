import type { ManagerCore } from "./core";
import { syncUnsaved } from "./unsaved";
import { createFromRead } from "./create";
import { markSavedAt, replaceContent, sameShape } from "./replace";
import type { Revisions } from "./save-request";
import { saveChart } from "./save";
import { queueSnapshot } from "./snapshots";
import type { ConflictChoice } from "./types";

/**
 * Settles a file changed outside the program. Either way the file's bytes
 * are kept as a revert copy first. "keepMine" overwrites the file;
 * "loadOther" replaces the tab's content by the file's as one undoable step
 * (or opens it as a new chart when it cannot replace it).
 */
export async function resolveConflict(core: ManagerCore, id: string, choice: ConflictChoice): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime || !tab.path) return false;
  const refuseTracking = () => {
    if (choice !== "loadOther" || !core.chart(id)?.trackingLocked) return false;
    core.deps.ui.toast({ message: core.t("toast.trackingLocked"), kind: "info" });
    return true;
  };
  if (refuseTracking()) return false;
  const path = tab.path;
  const bytes = await core.files.read(path).catch(() => null);
  const readTime = (await core.files.stat(path))?.mtimeMs ?? null;
  if (bytes) await core.deps.reverts.keep(`${id}-other`, path, bytes).catch(() => undefined);
  if (refuseTracking()) return false;

  let revisions: Revisions | null = null;
  if (choice === "loadOther") {
    try {
      if (!bytes) throw new Error("the other version could not be read");
      const read = await core.deps.serializer.deserialize(bytes);
      if (read.hasDroppedEntries) throw new Error("the other version is incomplete");
      const current = core.chart(id);
      if (!current?.doc) return false;
      if (read.readOnly || !sameShape(current, read)) {
        await createFromRead(core, read, bytes, current.name);
        core.log.info("chart.conflict.otherOpenedApart");
        return false;
      }
      revisions = replaceContent(core, current, read, core.t("error.changedOutside.loadOther"), "loadOther", true);
    } catch {
      core.updateChart(id, (t) => ({
        notice: { kind: "conflict", loadFailed: true },
        save: { ...t.save, state: "conflict" },
      }));
      core.log.warn("chart.conflict.loadFailed");
      return false;
    }
    const now = (await core.files.stat(path))?.mtimeMs ?? null;
    if (now === null || now !== readTime) {
      // Changed yet again: the loaded content stays as unsaved work.
      runtime.recoveredUnsaved = true;
      core.updateChart(id, { notice: { kind: "conflict", loadFailed: true } });
      syncUnsaved(core, id);
      runtime.scheduler.notifyEdit();
      return false;
    }
  }
  runtime.lastMtime = choice === "loadOther" ? readTime : core.now();
  core.updateChart(id, (t) => ({ notice: null, save: { ...t.save, state: "saved" } }));
  runtime.scheduler.resume();
  if (choice === "keepMine") return saveChart(core, id, { force: true, overwrite: true });
  markSavedAt(revisions!);
  runtime.recoveredUnsaved = false;
  syncUnsaved(core, id);
  void queueSnapshot(core, id);
  return true;
}
