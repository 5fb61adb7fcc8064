import type { ManagerCore } from "./core";
import { syncUnsaved } from "./unsaved";
import { createFromRead } from "./create";
import { activateTab } from "./tabs";
import { replaceContent, sameShape } from "./replace";
import { queueSnapshot } from "./snapshots";

const errorCode = (error: unknown) => ((error as { code?: unknown })?.code as string | undefined) ?? "unknown";

/**
 * Puts recovered work into the tab that shows its file, as one undoable
 * step. When the tab cannot take it (read-only, not loaded, another shape,
 * or the recovered bytes are incomplete) the work opens as a new chart
 * instead, so nothing recovered is dropped.
 */
export async function applyRecoveredBytes(core: ManagerCore, id: string, bytes: Uint8Array): Promise<void> {
  try {
    const read = await core.deps.serializer.deserialize(bytes);
    const tab = core.chart(id);
    if (!tab || read.hasDroppedEntries || read.readOnly || tab.readOnly || !tab.doc || !sameShape(tab, read)) {
      core.log.info("chart.recovery.keptAsNew", { into: tab?.readOnly ?? "notLoaded" });
      const created = await createFromRead(core, read, bytes, tab?.name ?? core.t("newChart.blankName"), true);
      if (!created) throw new Error("recovered work could not be kept");
      return;
    }
    replaceContent(core, tab, read, core.t("history.recover"), "recover", true);
    const runtime = core.runtimes.get(id)!;
    runtime.recoveredUnsaved = true;
    syncUnsaved(core, id);
    void queueSnapshot(core, id);
    activateTab(core, id);
  } catch (error) {
    core.log.warn("chart.recovery.applyFailed", { code: errorCode(error) });
    throw error;
  }
}
