import { sanitizeChartName, stripChartExtension } from "../persistence/index";
import { setMeta } from "../../document/index";
import type { ManagerCore } from "./core";
import { updateRecoveryRecord } from "./snapshots";
import { moveProgress, progressKey } from "./progress";
import { isFrozen } from "./runtime";

/** Whether a rename failed because the name is taken: the native kind `exists`, which the services report as "other". */
function nameTaken(error: unknown): boolean {
  const own = (error as { kind?: unknown })?.kind;
  const cause = (error as { cause?: { kind?: unknown } })?.cause;
  return own === "exists" || cause?.kind === "exists";
}

/**
 * Renames the chart, and its file when it has one; its work progress
 * follows under the new name. A failure says its real cause: a taken name
 * as such, a refusal as a permission problem, anything else as an
 * unexpected failure.
 */
export async function rename(core: ManagerCore, id: string, wanted: string): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime || isFrozen(tab)) return false;
  const name = sanitizeChartName(wanted, tab.name);
  if (name === tab.name) return true;
  if (tab.readOnly) {
    core.deps.ui.toast({ message: core.t("toast.readOnlyEdit"), kind: "info" });
    return false;
  }
  let path = tab.path;
  let fileName = `${name}.marrowlace`;
  if (tab.path) {
    const oldPath = tab.path;
    try {
      path = await core.files.rename(oldPath, fileName);
    } catch (error) {
      const kind = (error as { kind?: unknown })?.kind;
      const message = nameTaken(error)
        ? core.t("shell.rename.exists", { name })
        : kind === "noPermission"
          ? core.t("error.noPermission")
          : core.t("error.unexpected");
      core.deps.ui.toast({ message, kind: "info" });
      return false;
    }
    fileName = core.files.basename(path);
    const oldKey = core.tabKeys.get(id);
    const key = await core.fileKey(path);
    if (key !== oldKey) {
      const lease = await core.deps.locks.acquireLease(key);
      if (oldKey && runtime.leased) await core.deps.locks.release(oldKey);
      runtime.leased = lease === "acquired";
      core.tabKeys.set(id, key);
    }
    core.deps.recents.move(oldPath, path, stripChartExtension(fileName));
    void core.files.forgetAccess([oldPath]).catch(() => undefined);
    void core.files.rememberAccess([path]).catch(() => undefined);
    runtime.lastMtime = (await core.files.stat(path))?.mtimeMs ?? null;
  }
  moveProgress(core, tab, progressKey(tab), path ?? id, name);
  core.updateChart(id, { path, fileName, name });
  if (!core.chart(id)?.garment) core.chart(id)?.doc?.execute({ ...setMeta({ title: name }), type: "rename", label: core.t("history.rename", { name }) });
  updateRecoveryRecord(core, id);
  return true;
}
