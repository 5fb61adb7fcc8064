import { sanitizeChartName, stripChartExtension } from "../persistence/index";
import { setMeta } from "../../document/index";
import type { ManagerCore } from "./core";
import { updateRecoveryRecord } from "./recovery-record";
import { moveProgress, progressKey } from "./progress";
import { isFrozen } from "./runtime";
import { readOnlyToastKey } from "./texts-en";

/**
 * What a failed rename says. The services report a taken name (the native
 * kind `exists`) as kind "other", so "other" reads as a taken name unless
 * its native cause says otherwise (an invalid name is our fault, not the
 * folder's); every other kind is the folder refusing.
 */
function renameFailureText(core: ManagerCore, error: unknown, name: string): string {
  const own = (error as { kind?: unknown })?.kind;
  const cause = (error as { cause?: { kind?: unknown } })?.cause?.kind;
  if (own === "exists" || cause === "exists") return core.t("shell.rename.exists", { name });
  if (own !== "other" && typeof own === "string") return core.t("error.noPermission");
  return cause === undefined ? core.t("shell.rename.exists", { name }) : core.t("error.unexpected");
}

/**
 * Renames the chart, and its file when it has one; its work progress
 * follows under the new name. A failure says its cause: a taken name as
 * such, an invalid name as an unexpected failure, and any other kind as
 * the folder refusing.
 */
export async function rename(core: ManagerCore, id: string, wanted: string): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime || isFrozen(tab)) return false;
  const name = sanitizeChartName(wanted, tab.name);
  if (name === tab.name) return true;
  if (tab.readOnly) {
    core.deps.ui.toast({ message: core.t(readOnlyToastKey(tab.readOnly)), kind: "info" });
    return false;
  }
  let path = tab.path;
  let fileName = `${name}.marrowlace`;
  if (tab.path) {
    const oldPath = tab.path;
    try {
      path = await core.files.rename(oldPath, fileName);
    } catch (error) {
      core.deps.ui.toast({ message: renameFailureText(core, error, name), kind: "info" });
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
  if (!core.chart(id)?.garment)
    core
      .chart(id)
      ?.doc?.execute({ ...setMeta({ title: name }), type: "rename", label: core.t("history.rename", { name }) });
  updateRecoveryRecord(core, id);
  return true;
}
