import { stripChartExtension, uniqueChartName, withChartExtension } from "../persistence/index";
import type { ManagerCore } from "./core";
import { fileError, FOLDER_KINDS, kindOf, markFailed } from "./failures";
import { moveProgress, progressKey } from "./progress";
import { writeSnapshotNow } from "./snapshots";

const TRIES = 50;

/** A free name in `folder` continuing from `name`; taken are excluded names, names of other tabs' files and existing files. */
export async function freeNameIn(
  core: ManagerCore,
  id: string,
  folder: string,
  name: string,
  excluded: ReadonlySet<string>,
): Promise<{ name: string; path: string; key: string }> {
  const isTaken = async (candidate: string) => {
    if (excluded.has(candidate.toLowerCase())) return true;
    const path = core.files.join(folder, withChartExtension(candidate));
    if (core.tabWithKey(await core.fileKey(path), id)) return true;
    return (await core.files.stat(path)) !== null;
  };
  const found = await uniqueChartName.continuing(name, isTaken);
  const path = core.files.join(folder, withChartExtension(found));
  return { name: found, path, key: await core.fileKey(path) };
}

/**
 * Moves the tab to `path` and takes its lease: the runtime is leased only
 * when acquired, the modification time is forgotten and the first write
 * must create the file. Releases the old lease when the key changes. The
 * chart's work progress goes along to the new path.
 */
export async function moveTabTo(
  core: ManagerCore,
  id: string,
  path: string,
  key: string,
  leased: boolean,
): Promise<void> {
  const runtime = core.runtimes.get(id)!;
  const oldKey = core.tabKeys.get(id);
  if (oldKey && oldKey !== key && runtime.leased) await core.deps.locks.release(oldKey);
  core.tabKeys.set(id, key);
  runtime.leased = leased;
  runtime.lastMtime = null;
  runtime.exclusiveFirstWrite = true;
  const fileName = core.files.basename(path);
  const name = stripChartExtension(fileName);
  const tab = core.chart(id);
  if (tab) moveProgress(core, tab, progressKey(tab), path, name);
  core.updateChart(id, { path, fileName, name });
}

/**
 * Gives a chart that has no file a place in the charts folder under a free
 * name. Answers "ok" or "failed"; a failure marks the tab failed (with the
 * folder problem when the folder refused) and writes a recovery snapshot.
 */
export function placeNewChart(
  core: ManagerCore,
  id: string,
  excludedNames: readonly string[] = [],
): Promise<"ok" | "failed"> {
  return core.names.run(async () => {
    let folder: string | null = null;
    try {
      folder = await core.files.chartsFolder();
      await core.files.ensureFolder(folder);
      const excluded = new Set(excludedNames.map((n) => n.toLowerCase()));
      for (let attempt = 0; attempt < TRIES; attempt++) {
        const tab = core.chart(id);
        if (!tab) throw fileError("the chart was closed");
        const place = await freeNameIn(core, id, folder, tab.name, excluded);
        const lease = await core.deps.locks.acquireLease(place.key);
        if (lease === "held") {
          excluded.add(place.name.toLowerCase());
          continue;
        }
        await moveTabTo(core, id, place.path, place.key, lease === "acquired");
        return "ok";
      }
      throw fileError("no free file name");
    } catch (error) {
      const kind = kindOf(error);
      core.log.warn("chart.save.folderFailed", { kind });
      if (FOLDER_KINDS.has(kind) && folder !== null && !core.folderProblem)
        core.folderProblem = { problem: kind === "notFound" ? "locationGone" : kind, folder };
      markFailed(core, id, kind, null, folder);
      const runtime = core.runtimes.get(id);
      if (runtime) runtime.startedBlank = false;
      if (runtime) runtime.recoveryDirty = true;
      await writeSnapshotNow(core, id);
      return "failed";
    }
  });
}
