import type { ManagerCore } from "./core";
import { hasUnsavedWork } from "./unsaved";
import { saveOutcome } from "./save";
import { saveAs } from "./save-as";
import { docsOf, revisionOf } from "./runtime";
import type { UnsavedItem } from "./types";

/** Tab id → the revision the user settled it at. */
export type Settled = Map<string, number>;

/**
 * Saves a chart the user chose to save before it closes or the program
 * quits. Answers whether it is settled: saved with nothing left unsaved, or
 * given up after a failed save ("Close without saving").
 */
export async function saveBeforeLeaving(core: ManagerCore, id: string): Promise<boolean> {
  const tab = core.chart(id);
  if (!tab) return true;
  if (!tab.path) return saveAs(core, id, true, true);
  docsOf(tab).forEach((d) => d.settleTransactions("commit"));
  const outcome = await saveOutcome(core, id, { force: true, thumbnail: true });
  if (outcome === "saved") return !hasUnsavedWork(core, id);
  if (outcome !== "failed") return false;
  const now = core.chart(id);
  if (!now) return true;
  // A file changed outside needs the user's choice on the tab, not a way round it.
  if (now.save.state === "conflict") return false;
  const choice = await core.deps.ui.confirmCloseUnsaved(now.name);
  if (choice === "close") return true;
  if (choice === "saveElsewhere") return saveAs(core, id, true, true);
  return false;
}

/**
 * Asks once about the unsaved work of these tabs. Answers the tabs it
 * settled with their revisions, or null for cancel. A tab changed while the
 * question was open stays unsettled (it is asked about again).
 */
export async function resolveUnsaved(core: ManagerCore, ids: readonly string[]): Promise<Settled | null> {
  const asked = new Map(ids.flatMap((id) => (core.chart(id) ? [[id, revisionOf(core.chart(id)!)] as const] : [])));
  const items: UnsavedItem[] = [...asked.keys()].map((id) => {
    const tab = core.chart(id)!;
    const onDisk = core.runtimes.get(id)?.onDisk ?? false;
    return { id, name: tab.name, isNew: !onDisk, ...(tab.garment ? { pieces: tab.garment.pieces.length } : {}) };
  });
  const choice = await core.deps.ui.confirmSaveChanges(items);
  core.log.info("chart.unsaved.choice", { choice, count: items.length });
  if (choice === "cancel") return null;
  const settled: Settled = new Map();
  for (const [id, revision] of asked) {
    const tab = core.chart(id);
    if (!tab) continue;
    if (revisionOf(tab) !== revision) continue;
    if (choice === "discard") {
      docsOf(tab).forEach((d) => d.settleTransactions("cancel"));
    } else if (!(await saveBeforeLeaving(core, id))) {
      return null;
    }
    const after = core.chart(id);
    if (after) settled.set(id, revisionOf(after));
  }
  return settled;
}
