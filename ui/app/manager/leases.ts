import type { ManagerCore } from "./core";
import { hasUnsavedWork } from "./unsaved";
import { reopenInPlace } from "./reopen";
import { setViewOnly } from "./save-as";
import { queueSnapshot } from "./snapshots";

/** Another instance took a lease: every tab of that file stops writing and becomes view-only. */
export function onLeaseLost(core: ManagerCore, key: string): void {
  for (const tab of core.charts()) {
    if (core.tabKeys.get(tab.id) !== key) continue;
    const runtime = core.runtimes.get(tab.id);
    if (runtime) runtime.leased = false;
    if (tab.readOnly) continue;
    core.log.warn("chart.leaseLost");
    if (hasUnsavedWork(core, tab.id)) void queueSnapshot(core, tab.id);
    setViewOnly(core, tab.id, "openElsewhere");
  }
}

/** Tries again the leases that could not be checked (when the window gains focus). */
export async function retryLocks(core: ManagerCore): Promise<void> {
  for (const tab of core.charts()) {
    const key = core.tabKeys.get(tab.id);
    if (tab.readOnly !== "lockUnavailable" || !tab.path || !key || hasUnsavedWork(core, tab.id)) continue;
    const lease = await core.deps.locks.acquireLease(key);
    if (lease === "held") {
      core.updateChart(tab.id, {
        readOnly: "openElsewhere",
        notice: { kind: "readOnly", reason: "openElsewhere", version: null },
      });
    } else if (lease === "acquired") {
      core.log.info("chart.locks.recovered");
      // The lease is this instance's now; opening again takes it as its own.
      await reopenInPlace(core, tab.id, "lockRetry");
    }
  }
}

/** The tabs' files whose leases another instance holds: view-only tabs without unsaved work, to turn editable once free. */
export function leasesWaitedFor(core: ManagerCore): string[] {
  const keys: string[] = [];
  for (const tab of core.charts()) {
    const key = core.tabKeys.get(tab.id);
    if (tab.readOnly === "openElsewhere" && tab.path && key && !hasUnsavedWork(core, tab.id)) keys.push(key);
  }
  return keys;
}

/** A lease waited for is this instance's now: its tab opens again, editable, and says so. */
export async function onLeaseFreed(core: ManagerCore, key: string): Promise<void> {
  const waited = leasesWaitedFor(core).includes(key);
  const tab = waited ? core.charts().find((t) => core.tabKeys.get(t.id) === key) : undefined;
  if (!tab) {
    await core.deps.locks.release(key);
    return;
  }
  core.log.info("chart.leaseFreed");
  const id = await reopenInPlace(core, tab.id, "leaseFreed");
  const reopened = id === null ? undefined : core.chart(id);
  if (reopened && reopened.readOnly === null && !reopened.loading) {
    core.deps.ui.toast({ message: core.t("toast.leaseFreed", { name: reopened.name }), kind: "success" });
  }
}
