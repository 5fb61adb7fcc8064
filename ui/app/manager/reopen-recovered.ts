import type { RecoveryCandidate } from "../persistence/index";
import type { ManagerCore } from "./core";
import { createFromRead } from "./create";
import { openPath } from "./open";

const errorCode = (error: unknown) => ((error as { code?: unknown })?.code as string | undefined) ?? "unknown";

/**
 * Brings back work of an earlier run ("Restore" in the recovery dialog).
 * A candidate with a file reopens that file showing the recovered work as
 * unsaved changes (or applies it to the tab already showing the file);
 * one without becomes a new chart. Its old records go once the tab has
 * written its own snapshot, else when the tab closes or the program quits.
 *
 * A candidate leaves the waiting list as its restore begins, so it is never
 * offered or restored twice (a chart never saved would open twice); a
 * restore that fails puts it back, so the work still waits.
 */
export async function reopenRecovered(core: ManagerCore, candidates: readonly RecoveryCandidate[]): Promise<void> {
  const { recovery } = core.deps;
  const settled: RecoveryCandidate[] = [];
  for (const candidate of inTabOrder(candidates)) {
    if (!recovery.take(candidate)) continue;
    let id: string | null;
    try {
      id = await restore(core, candidate);
    } catch (error) {
      recovery.giveBack(candidate);
      core.log.warn("chart.recovery.reopenFailed", { code: errorCode(error) });
      continue;
    }
    if (id === null || (await ownSnapshotWritten(core, id))) settled.push(candidate);
    else core.retained.set(id, [...(core.retained.get(id) ?? []), candidate]);
  }
  await recovery.resolve(settled);
}

/**
 * The candidates grouped by their run, each run's in the order its tabs had;
 * a run whose records do not all know their place keeps the order given.
 */
function inTabOrder(candidates: readonly RecoveryCandidate[]): RecoveryCandidate[] {
  const runs = new Map<string, RecoveryCandidate[]>();
  for (const candidate of candidates)
    runs.set(candidate.sessionFile, [...(runs.get(candidate.sessionFile) ?? []), candidate]);
  return [...runs.values()].flatMap((run) =>
    run.every((c) => typeof c.tabOrder === "number")
      ? run.sort((a, b) => (a.tabOrder as number) - (b.tabOrder as number))
      : run,
  );
}

/** Opens the candidate's work; answers its tab, or null when it had no snapshot to protect. */
async function restore(core: ManagerCore, candidate: RecoveryCandidate): Promise<string | null> {
  const snapshot = candidate.snapshot ? await core.deps.recovery.readSnapshot(candidate) : null;
  if (!snapshot && !candidate.path) return null;
  const read = snapshot ? await core.deps.serializer.deserialize(snapshot) : null;
  let id: string | null = null;
  if (candidate.path && !read?.readOnly) {
    id = await openPath(core, candidate.path, {
      ...(snapshot ? { recoveredBytes: snapshot } : {}),
      source: "recovery",
    });
  } else if (snapshot && read) {
    id = await createFromRead(core, read, snapshot, candidate.name, true);
  }
  if (!id) throw new Error("the recovered chart could not be opened");
  return snapshot ? id : null;
}

/** Whether the tab holding restored work has written a snapshot of its own (so the old one is no longer needed). */
async function ownSnapshotWritten(core: ManagerCore, id: string): Promise<boolean> {
  const runtime = core.runtimes.get(id);
  if (!runtime) return false;
  await runtime.saveQueue.idle();
  if (runtime.rawRecoveryBytes || runtime.recoveryDirty) return false;
  return (await core.deps.recovery.readOwnSnapshot(id).catch(() => null)) !== null;
}
