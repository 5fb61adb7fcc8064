// The tab's record in this run's recovery session and the writing of pending
// snapshots when the window is left: showing another garment piece and
// leaving the window need them before the operations' code is loaded.
import type { ManagerCore } from "./core";

/**
 * Keeps the tab's record in this run's recovery session in step, with the
 * place of every recorded tab in the strip, so restored work comes back in
 * the order it had.
 */
export function updateRecoveryRecord(core: ManagerCore, id: string): void {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  const pattern = tab?.doc?.pattern;
  if (!tab || !runtime || !pattern) return;
  core.deps.recovery.upsert({
    docId: id,
    path: tab.path,
    name: tab.name,
    craft: pattern.craft,
    cols: pattern.grid.cols,
    rows: pattern.grid.rows,
    lastChangeAt: runtime.lastChangeAt,
    ...(tab.garment ? { pieces: tab.garment.pieces.length } : {}),
  });
  core.getSnapshot().tabs.forEach((each, tabOrder) => {
    if (core.deps.recovery.docOf(each.id)) core.deps.recovery.upsert({ docId: each.id, tabOrder });
  });
  core.deps.recovery.setThumbnail(id, runtime.thumbnail).catch(() => undefined);
}

/** Writes every pending snapshot of the editable charts now; answers the tabs whose snapshot could not be written. */
export async function flushAll(core: ManagerCore): Promise<string[]> {
  const failed: string[] = [];
  await Promise.all(
    core.charts().map(async (tab) => {
      const runtime = core.runtimes.get(tab.id);
      if (!runtime || !tab.doc || tab.readOnly) return;
      if (!(await runtime.scheduler.flush(5_000))) failed.push(tab.id);
    }),
  );
  return failed;
}
