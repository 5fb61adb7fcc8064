import type { ManagerCore } from "./core";
import { disposeRuntime } from "./attach";
import { hasUnsavedWork } from "./unsaved";
import { resolveUnsaved } from "./leaving";
import { closePlainTab } from "./tabs";
import { openPath } from "./open";
import { freezeProgress } from "./progress";
import { docsOf, revisionOf } from "./runtime";

/**
 * Closes a tab. A chart with unsaved work is asked about first; the close
 * goes on only when the user settled it, and is abandoned (everything put
 * back) when the chart changes while its saves finish. Its documents and
 * work progress stay frozen while it closes.
 */
export function closeTab(core: ManagerCore, id: string): Promise<boolean> {
  if (!core.chart(id)) return closePlainTab(core, id);
  return core.exclusive.run(async () => {
    if (core.shutDownForQuit) return false;
    const chart = core.chart(id);
    if (!chart) return false;
    if (hasUnsavedWork(core, id)) {
      const settled = await resolveUnsaved(core, [id]);
      if (!settled?.has(id)) return false;
    } else {
      docsOf(chart).forEach((d) => d.settleTransactions("cancel"));
    }
    return removeChartTab(core, id);
  });
}

async function removeChartTab(core: ManagerCore, id: string): Promise<boolean> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab) return false;
  const revision = revisionOf(tab);
  const thaws = docsOf(tab).map((d) => d.freezeMutations("cancel"));
  const releaseProgress = freezeProgress(core, tab);
  const wasPaused = runtime?.scheduler.isPaused ?? true;
  runtime?.scheduler.pause();
  const thaw = () => {
    thaws.forEach((release) => release());
    releaseProgress();
    if (!wasPaused) runtime?.scheduler.resume();
  };
  await runtime?.saveQueue.idle();
  if (!core.chart(id) || revisionOf(core.chart(id)!) !== revision) {
    thaw();
    return false;
  }
  const key = core.tabKeys.get(id);
  const retained = core.retained.get(id) ?? [];
  const restore = await core.deps.recovery.park([id], retained);
  const leased = runtime?.leased ?? false;
  try {
    if (key && leased) await core.deps.locks.release(key);
    await core.deps.recovery.resolve(retained);
    await core.deps.recovery.remove(id);
    await core.deps.recovery.flush();
  } catch (error) {
    if (key && leased) await core.deps.locks.acquireLease(key);
    await restore();
    thaw();
    throw error;
  }
  core.retained.delete(id);
  disposeRuntime(core, id);
  core.tabKeys.delete(id);
  if (tab.path) core.closedPaths.push(tab.path);
  core.remove(id);
  // The records are the file's again: a later open of it marks on.
  releaseProgress();
  return true;
}

/** Closes every other tab in order, stopping at the first that stays. */
export async function closeOthers(core: ManagerCore, id: string): Promise<void> {
  for (const other of core.getSnapshot().tabs.filter((t) => t.id !== id)) {
    if (!(await closeTab(core, other.id))) return;
  }
}

export async function reopenClosed(core: ManagerCore): Promise<string | null> {
  const path = core.closedPaths.pop();
  return path ? openPath(core, path, { source: "reopen" }) : null;
}
