import { setMeta } from "../../document/index";
import { hasChartExtension, stripChartExtension, withChartExtension } from "../persistence/index";
import type { ManagerCore } from "./core";
import { updateRecoveryRecord } from "./recovery-record";
import { syncUnsaved } from "./unsaved";
import { reopenInPlace } from "./reopen";
import { moveProgress } from "./progress";
import { mayWriteReadOnly, saveChart, saveChartNow } from "./save";
import { canPickSaveLocation } from "./queries";
import { docsOf } from "./runtime";
import { readOnlyToastKey } from "./texts-en";
import type { ChartTab } from "./types";

/** `file.save`: saves at once; a chart without a file asks for a place first. */
export async function saveNow(core: ManagerCore, id: string): Promise<boolean> {
  const tab = core.chart(id);
  if (!tab) return false;
  if (tab.readOnly && !mayWriteReadOnly(core, id, false)) {
    core.deps.ui.toast({ message: core.t(readOnlyToastKey(tab.readOnly)), kind: "info" });
    return false;
  }
  if (!tab.path) return saveAs(core, id, false, true);
  const saved = await saveChart(core, id, { force: true, thumbnail: true });
  if (saved) core.deps.ui.toast({ message: core.t("toast.savedNow"), kind: "success" });
  return saved;
}

/**
 * Saves the chart under a place the user picks. On failure the tab goes
 * back to where it was; on success it stays at the new place, and a chart
 * that had no file takes its work progress along. With `closing`, answers
 * true only when everything is saved.
 */
export async function saveAs(
  core: ManagerCore,
  id: string,
  closing = false,
  allowVerbatim = closing,
): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab || !runtime || !canPickSaveLocation(core, id, allowVerbatim)) return false;
  const folder = tab.path ? core.files.dirname(tab.path) : await core.files.chartsFolder().catch(() => undefined);
  const picked = await core.files.pickSaveLocation({
    // a chart without a file is not copied: its first save has a title of its own
    title: core.t(tab.path ? "shell.saveAsDialog.title" : "shell.saveDialog.title"),
    suggestedName: tab.fileName,
    filters: [{ name: core.t("shell.chartsFilter"), extensions: ["marrowlace"] }],
    ...(folder ? { defaultFolder: folder } : {}),
  });
  if (!picked) return false;
  return runtime.saveQueue.run(async () =>
    moveAndSave(core, id, hasChartExtension(picked) ? picked : withChartExtension(picked), closing),
  );
}

async function moveAndSave(core: ManagerCore, id: string, path: string, closing: boolean): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab || !runtime) return false;
  const key = await core.fileKey(path);
  const oldKey = core.tabKeys.get(id) ?? null;
  const fileName = core.files.basename(path);
  const sameKey = key === oldKey;
  if (!sameKey && core.tabWithKey(key, id)) {
    core.log.info("chart.saveAs.openInTab");
    core.deps.ui.toast({
      message: core.t("toast.saveAsOpenInTab", { name: stripChartExtension(fileName) }),
      kind: "info",
    });
    return false;
  }
  let lease: "acquired" | "held" | "unavailable" = "acquired";
  if (!(sameKey && runtime.leased)) {
    lease = await core.deps.locks.acquireLease(key);
    if (lease === "held") {
      core.log.info("chart.saveAs.openElsewhere");
      core.deps.ui.toast({
        message: core.t("toast.saveAsOpenElsewhere", { name: stripChartExtension(fileName) }),
        kind: "info",
      });
      return false;
    }
    if (!core.chart(id) || (!sameKey && core.tabWithKey(key, id))) {
      if (lease === "acquired" && !sameKey) await core.deps.locks.release(key);
      return false;
    }
  }
  const before = {
    tab: core.chart(id)!,
    key: oldKey,
    leased: runtime.leased,
    exclusive: runtime.exclusiveFirstWrite,
    mtime: runtime.lastMtime,
  };
  const newer = before.tab.readOnly === "newerVersion";
  core.tabKeys.set(id, key);
  runtime.leased = sameKey ? before.leased || lease === "acquired" : lease === "acquired";
  runtime.exclusiveFirstWrite = false;
  if (!sameKey) runtime.lastMtime = null;
  core.updateChart(id, {
    path,
    fileName,
    name: stripChartExtension(fileName),
    ...(newer ? {} : { readOnly: null, notice: null, save: { ...before.tab.save, state: "saved" } }),
  });
  if (!newer) docsOf(core.chart(id)!).forEach((d) => d.setReadOnly(false));
  if (!newer && lease !== "unavailable") runtime.scheduler.resume();
  if (closing) docsOf(core.chart(id)!).forEach((d) => d.settleTransactions("commit"));
  const oldTitle = followName(core, id, before.tab.name, stripChartExtension(fileName));

  // Already on the tab's queue: the save runs here, not queued behind itself.
  const outcome = await saveChartNow(core, id, { force: true, thumbnail: true, createOnly: lease === "unavailable" });
  if (outcome === "failed" || outcome === "refused") {
    if (oldTitle !== null) retitle(core, id, oldTitle);
    restorePlace(core, id, before);
    if (core.chart(id)?.readOnly) runtime.scheduler.pause();
    updateRecoveryRecord(core, id);
    await core.deps.recovery.flush().catch(() => undefined);
    if (lease === "acquired" && !(sameKey && before.leased)) await core.deps.locks.release(key);
    return false;
  }
  if (lease === "unavailable" && !newer) setViewOnly(core, id, "lockUnavailable");
  if (!sameKey && before.key && before.leased) await core.deps.locks.release(before.key);
  const saved = core.chart(id);
  if (!before.tab.path && saved) moveProgress(core, saved, id, path, saved.name);
  void core.files.rememberAccess([path]).catch(() => undefined);
  core.log.info("chart.savedAs");
  const reveal = core.files.reveal;
  core.deps.ui.toast({
    message: core.t("toast.savedAs", { name: stripChartExtension(fileName) }),
    kind: "success",
    ...(reveal ? { action: { label: core.t("toast.show"), run: () => void reveal(path).catch(() => undefined) } } : {}),
  });
  if ((before.tab.readOnly === "openElsewhere" || before.tab.readOnly === "lockUnavailable") && lease === "acquired") {
    await reopenInPlace(core, id, "saveAs");
  }
  syncUnsaved(core, id);
  return !closing || (outcome === "saved" && !core.chart(id)?.unsaved);
}

const retitle = (core: ManagerCore, id: string, title: string) =>
  core.chart(id)?.doc?.execute(setMeta({ title }), { outsideHistory: true });

/**
 * A single chart titled with its file's name (letter case and outer spaces
 * aside) takes the new name as its title, outside the history, so Undo
 * still takes back the user's last edit; a title of its own stays. Answers
 * the title it had when it changed, else null.
 */
function followName(core: ManagerCore, id: string, from: string, to: string): string | null {
  const tab = core.chart(id);
  const doc = tab?.garment ? null : tab?.doc;
  const title = doc?.pattern.meta.title;
  if (!doc || doc.readOnly || doc.mutationsFrozen || title === undefined || title === to) return null;
  if (title.trim().toLowerCase() !== from.trim().toLowerCase()) return null;
  retitle(core, id, to);
  return title;
}

function restorePlace(
  core: ManagerCore,
  id: string,
  before: { tab: ChartTab; key: string | null; leased: boolean; exclusive: boolean; mtime: number | null },
): void {
  const runtime = core.runtimes.get(id);
  if (!runtime) return;
  if (before.key) core.tabKeys.set(id, before.key);
  else core.tabKeys.delete(id);
  runtime.leased = before.leased;
  runtime.exclusiveFirstWrite = before.exclusive;
  runtime.lastMtime = before.mtime;
  const kept = core.chart(id)?.notice;
  const keepNotice = kept && (kept.kind === "saveFailed" || kept.kind === "folderBlocked" || kept.kind === "conflict");
  core.updateChart(id, {
    path: before.tab.path,
    fileName: before.tab.fileName,
    name: before.tab.name,
    readOnly: before.tab.readOnly,
    notice: keepNotice ? kept : before.tab.notice,
  });
  if (before.tab.readOnly) docsOf(core.chart(id)!).forEach((d) => d.setReadOnly(true));
}

/** Makes a tab view-only for a lease reason: documents read-only, autosave paused, banner shown. */
export function setViewOnly(core: ManagerCore, id: string, reason: "openElsewhere" | "lockUnavailable"): void {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab) return;
  docsOf(tab).forEach((d) => d.setReadOnly(true));
  runtime?.scheduler.pause();
  core.updateChart(id, (t) => ({
    readOnly: reason,
    save: { ...t.save, state: "readOnly" },
    notice: { kind: "readOnly", reason, version: null },
  }));
}
