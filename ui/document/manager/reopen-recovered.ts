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
 */
export async function reopenRecovered(core: ManagerCore, candidates: readonly RecoveryCandidate[]): Promise<void> {
  const settled: RecoveryCandidate[] = [];
  for (const candidate of candidates) {
    try {
      const snapshot = candidate.snapshot ? await core.deps.recovery.readSnapshot(candidate) : null;
      if (!snapshot && !candidate.path) {
        settled.push(candidate);
        continue;
      }
      const read = snapshot ? await core.deps.serializer.deserialize(snapshot) : null;
      let id: string | null = null;
      if (candidate.path && !read?.readOnly) {
        id = await openPath(core, candidate.path, { ...(snapshot ? { recoveredBytes: snapshot } : {}), source: "recovery" });
      } else if (snapshot && read) {
        id = await createFromRead(core, read, snapshot, candidate.name, true);
      }
      if (!id) throw new Error("the recovered chart could not be opened");
      const runtime = core.runtimes.get(id);
      await runtime?.saveQueue.settled();
      const ownWritten = runtime && !runtime.rawRecoveryBytes && !runtime.recoveryDirty && (await core.deps.recovery.readOwnSnapshot(id)) !== null;
      if (!snapshot || ownWritten) settled.push(candidate);
      else core.retained.set(id, [...(core.retained.get(id) ?? []), candidate]);
    } catch (error) {
      core.log.warn("chart.recovery.reopenFailed", { code: errorCode(error) });
    }
  }
  await core.deps.recovery.resolve(settled);
}
