import type { ChartDocument } from "../../document/index";
import type { ManagerCore, QuitState } from "./core";
import { hasUnsavedWork } from "./unsaved";
import { resolveUnsaved, type Settled } from "./leaving";
import { freezeProgress } from "./progress";
import { setViewOnly } from "./save-as";
import { docsOf, revisionOf } from "./runtime";

/**
 * Settles every chart's unsaved work with the user, then shuts the
 * documents down for quitting: documents and work progress frozen, saves
 * finished, recovery parked, leases released, the progress written, the
 * recovery session ended cleanly. Answers false when the user cancels or a
 * chart changes during the clean-up (then everything is as it was). A call
 * while one runs gets the same answer.
 */
export function prepareToQuit(core: ManagerCore): Promise<boolean> {
  if (core.quitRunning) return core.quitRunning;
  const running = core.exclusive
    .run(() => prepare(core))
    .then(
      (ok) => {
        if (!ok) clearPreparation(core);
        return ok;
      },
      (error) => {
        clearPreparation(core);
        throw error;
      },
    );
  core.quitRunning = running;
  const done = () => {
    if (core.quitRunning === running) core.quitRunning = null;
  };
  running.then(done, done);
  return running;
}

function clearPreparation(core: ManagerCore): void {
  core.leaving = false;
}

async function prepare(core: ManagerCore): Promise<boolean> {
  const settled: Settled = new Map();
  for (;;) {
    await Promise.all([...core.opening.values()].map((p) => p.catch(() => null)));
    const asking = core.charts().filter((t) => hasUnsavedWork(core, t.id) && settled.get(t.id) !== revisionOf(t));
    if (asking.length === 0) break;
    const answer = await resolveUnsaved(
      core,
      asking.map((t) => t.id),
    );
    if (!answer) return false;
    answer.forEach((revision, id) => settled.set(id, revision));
  }
  core.leaving = true;
  for (const tab of core.charts())
    if (!hasUnsavedWork(core, tab.id)) docsOf(tab).forEach((d) => d.settleTransactions("cancel"));
  const noted = new Map(core.charts().map((t) => [t.id, { docs: docsOf(t), revision: revisionOf(t) }]));
  const unchanged = () => {
    const charts = core.charts();
    if (charts.length !== noted.size) return false;
    return charts.every((t) => {
      const was = noted.get(t.id);
      const docs: ChartDocument[] = docsOf(t);
      return (
        was !== undefined &&
        was.revision === revisionOf(t) &&
        docs.length === was.docs.length &&
        docs.every((d, i) => d === was.docs[i]) &&
        (!hasUnsavedWork(core, t.id) || settled.get(t.id) === was.revision)
      );
    });
  };
  const state: QuitState = { thaws: [], parked: [], restoreRecovery: null, retained: new Map() };
  core.quitState = state;
  for (const tab of core.charts())
    state.thaws.push(...docsOf(tab).map((d) => d.freezeMutations("commit")), freezeProgress(core, tab));
  if (!unchanged()) {
    await restoreParked(core);
    return false;
  }
  try {
    for (const [id, runtime] of core.runtimes) {
      state.parked.push({ id, paused: runtime.scheduler.isPaused, leased: runtime.leased });
      runtime.scheduler.pause();
    }
    await Promise.all([...core.runtimes.values()].map((r) => r.saveQueue.idle()));
    if (!unchanged()) {
      await restoreParked(core);
      return false;
    }
    const retained = [...core.retained.values()].flat();
    state.retained = new Map(core.retained);
    state.restoreRecovery = await core.deps.recovery.park([...core.runtimes.keys()], retained);
    core.shutDownForQuit = true;
    await core.deps.locks.releaseAll();
    for (const runtime of core.runtimes.values()) runtime.leased = false;
    if (!unchanged()) throw new Error("Documents changed during quit cleanup");
    await core.deps.recovery.resolve(retained);
    core.retained.clear();
    await core.deps.progress.flush();
    await core.deps.recovery.endCleanly();
    return true;
  } catch (error) {
    await restoreParked(core);
    throw error;
  }
}

/** Puts back what a quit in preparation parked: leases, recovery, thawed documents, running autosaves. */
async function restoreParked(core: ManagerCore): Promise<void> {
  const state = core.quitState;
  core.quitState = null;
  if (!state) return;
  for (const parked of state.parked) {
    const runtime = core.runtimes.get(parked.id);
    const key = core.tabKeys.get(parked.id);
    if (!runtime || !parked.leased || !key || runtime.leased) continue;
    const lease = await core.deps.locks.acquireLease(key);
    if (lease === "acquired") runtime.leased = true;
    else setViewOnly(core, parked.id, lease === "held" ? "openElsewhere" : "lockUnavailable");
  }
  if (state.restoreRecovery) {
    await state.restoreRecovery().catch(() => undefined);
    // The old records are back in their sessions: the tabs settle them again when they close or quit.
    for (const [id, candidates] of state.retained) if (core.runtimes.has(id)) core.retained.set(id, candidates);
  }
  for (const [id, runtime] of core.runtimes) if (hasUnsavedWork(core, id)) runtime.recoveryDirty = true;
  state.thaws.forEach((thaw) => thaw());
  for (const parked of state.parked) {
    const runtime = core.runtimes.get(parked.id);
    if (runtime && !parked.paused && !core.chart(parked.id)?.readOnly) runtime.scheduler.resume();
  }
  core.shutDownForQuit = false;
  core.leaving = false;
}

/** Undoes a finished preparation when the quit does not go ahead after all. */
export function resumeAfterQuit(core: ManagerCore): Promise<void> {
  return core.exclusive.run(() => restoreParked(core));
}
