import { toGarmentDocument, type ChartOrGarmentReadResult } from "../garment/index";
import type { RecoveryCandidate } from "../persistence/index";
import type { ManagerCore } from "./core";
import { createChart } from "./create";
import { openPath } from "./open";

const errorCode = (error: unknown) => ((error as { code?: unknown })?.code as string | undefined) ?? "unknown";

/** A new chart from a snapshot that has no file to go back into; a read-only or incomplete one is kept exactly. */
function createFromSnapshot(core: ManagerCore, candidate: RecoveryCandidate, read: ChartOrGarmentReadResult, bytes: Uint8Array) {
  const garment = toGarmentDocument(read);
  const protect = read.readOnly || read.hasDroppedEntries;
  return createChart(core, {
    pattern: read.pattern,
    baseName: candidate.name,
    numbered: false,
    newPattern: false,
    assets: read.assets,
    extraEntries: read.extraEntries,
    ...(read.thumbnail ? { thumbnail: read.thumbnail } : {}),
    ...(garment ? { garment } : {}),
    ...(protect
      ? {
          protectedRecovery: {
            bytes,
            reason: read.hasDroppedEntries ? ("incompleteFile" as const) : ("newerVersion" as const),
            version: String(read.fileFormatVersion),
          },
        }
      : {}),
    ...(read.readOnly && !read.hasDroppedEntries ? { verbatimReadOnly: bytes } : {}),
  });
}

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
        id = await createFromSnapshot(core, candidate, read, snapshot);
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
