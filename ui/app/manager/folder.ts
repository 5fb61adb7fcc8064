import { stripChartExtension } from "../persistence/index";
import type { ManagerCore } from "./core";
import { freeNameIn, moveTabTo } from "./place";
import { saveChart } from "./save";

/**
 * Lets the user pick another charts folder. A folder that takes writes
 * clears the folder problem and every tab that waited on it (or whose save
 * failed) moves there and is saved; answers the folder, or null.
 */
export async function chooseChartsFolder(core: ManagerCore): Promise<string | null> {
  let info;
  try {
    info = await core.files.pickChartsFolder(core.t("folder.pick.title"));
  } catch {
    return null;
  }
  if (!info) return null;
  if (!info.writable) {
    core.folderProblem = { problem: info.problem ?? "other", folder: info.path };
    for (const tab of core.charts()) {
      if (tab.notice?.kind === "folderBlocked")
        core.updateChart(tab.id, { notice: { kind: "folderBlocked", ...core.folderProblem } });
    }
    core.log.warn("chart.folder.stillBlocked", { problem: core.folderProblem.problem });
    return null;
  }
  core.folderProblem = null;
  core.log.info("chart.folder.chosen");
  const waiting = core.charts().filter((t) => t.notice?.kind === "folderBlocked" || t.save.state === "failed");
  for (const tab of waiting) {
    await core.names.run(async () => {
      const current = core.chart(tab.id);
      if (!current || !core.runtimes.has(tab.id)) return;
      const place = await freeNameIn(core, tab.id, info.path, stripChartExtension(current.fileName), new Set());
      const lease = await core.deps.locks.acquireLease(place.key);
      await moveTabTo(core, tab.id, place.path, place.key, lease === "acquired");
      core.updateChart(tab.id, { notice: null });
    });
    await saveChart(core, tab.id, { force: true, thumbnail: true });
  }
  return info.path;
}
