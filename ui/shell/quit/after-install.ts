import type { QuitCore } from "./ports";
import { deleteReopenList, writeReopenList } from "./restart-list";

/** The files of the open chart tabs, in tab order (charts never saved have none). */
export function openChartPaths(core: Pick<QuitCore, "documents">): string[] {
  return core.documents.getSnapshot().tabs.flatMap((tab) => (tab.kind === "chart" && tab.path ? [tab.path] : []));
}

export type RecoverOutcome = "untouched" | "relaunched" | "resumed";

/**
 * After an update's installation failed with the documents already shut
 * down: relaunch with a short-lived restart list when every chart is safely
 * on disk, else bring the documents back.
 */
export async function recoverAfterFailedInstall(
  core: QuitCore,
  paths: readonly string[],
  now: number = Date.now(),
): Promise<RecoverOutcome> {
  const { documents, log, services } = core;
  if (!documents.isShutDownForQuit()) {
    log.info("update.recover", { via: "none", reason: "notShutDown" });
    return "untouched";
  }
  const atRisk = documents
    .getSnapshot()
    .tabs.some((tab) => tab.kind === "chart" && (!tab.path || documents.hasUnsavedWork(tab.id)));
  if (services.relaunch && !atRisk) {
    try {
      await writeReopenList(services.storage, paths, now);
      log.info("update.recover", { via: "relaunch", charts: paths.length });
      await log.flush();
      await services.relaunch();
      return "relaunched";
    } catch {
      log.warn("update.recover.relaunchFailed");
      await deleteReopenList(services.storage).catch(() => undefined);
    }
  }
  log.info("update.recover", { via: "resume", charts: paths.length });
  await documents.resumeAfterQuit();
  return "resumed";
}

/**
 * After an update the system did not install (refused authentication, no
 * installer, another installation running): the shell was never cleaned
 * up, so the documents come back as they were and the restart list written
 * for the installed program is dropped.
 */
export async function resumeAfterRefusedInstall(core: QuitCore): Promise<void> {
  const { documents, log, services } = core;
  await deleteReopenList(services.storage).catch(() => undefined);
  if (!documents.isShutDownForQuit()) return;
  log.info("update.recover", { via: "resume", reason: "notInstalled" });
  await documents.resumeAfterQuit();
}
