import { FileServiceError, type FileErrorKind } from "../../base/services/errors";
import type { ManagerCore } from "./core";

export const FOLDER_KINDS: ReadonlySet<string> = new Set(["noPermission", "locationGone", "notFound"]);

export const kindOf = (error: unknown): FileErrorKind => (error instanceof FileServiceError ? error.kind : "other");

/** A file error the manager raises itself. */
export const fileError = (message: string) => new FileServiceError("other", message);

/** Whether the program's own file-access rules refused the write (not the system). */
export function refusedByApp(error: unknown): boolean {
  if (kindOf(error) !== "noPermission") return false;
  const cause = (error as { cause?: { kind?: unknown } }).cause;
  return cause?.kind === "forbidden" || String((error as Error).message ?? "").includes("allowed scope");
}

/**
 * The tab's save failed: its state, its notice and one announcement. The
 * notice is the known folder problem only when this failure is that
 * problem (a folder kind, in the blocked folder); any other failure, such as
 * a full disk, shows its own notice.
 */
export function markFailed(
  core: ManagerCore,
  id: string,
  kind: FileErrorKind,
  refusedBy: "app" | null,
  folder: string | null,
): void {
  const tab = core.chart(id);
  if (!tab) return;
  const error = kind === "notFound" ? "locationGone" : kind;
  const wasFailed = tab.save.state === "failed";
  const known = core.folderProblem;
  const problem = known && FOLDER_KINDS.has(kind) && folder === known.folder ? known : null;
  core.updateChart(id, {
    save: { ...tab.save, state: "failed", savingSince: null, error },
    notice: problem ? { kind: "folderBlocked", ...problem } : { kind: "saveFailed", error, refusedBy },
  });
  if (!wasFailed) core.deps.ui.announce(core.t("save.failed"));
}

/**
 * After a failed write into the charts folder, asks the folder itself
 * (with a write probe) whether it takes writes; when it does not, every
 * tab waiting on it shows the folder problem.
 */
export async function noteFolderProblem(core: ManagerCore, id: string, kind: FileErrorKind): Promise<void> {
  const path = core.chart(id)?.path;
  if (core.folderProblem || !path) return;
  try {
    const folder = await core.files.chartsFolder();
    if (core.files.dirname(path) !== folder) return;
    const info = await core.files.chartsFolderInfo(true);
    if (info.writable || core.folderProblem) return;
    core.folderProblem = { problem: info.problem ?? kind, folder: info.path };
  } catch {
    return;
  }
  core.log.warn("chart.folder.blocked", { problem: core.folderProblem.problem });
  core.updateChart(id, { notice: { kind: "folderBlocked", ...core.folderProblem } });
}
