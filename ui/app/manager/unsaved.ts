import type { ManagerCore } from "./core";
import { docsOf } from "./runtime";

/** Whether the chart tab holds work that is not in its file. */
export function hasUnsavedWork(core: ManagerCore, id: string): boolean {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab || !runtime || docsOf(tab).length === 0) return false;
  return runtime.recoveredUnsaved || docsOf(tab).some((d) => d.dirty) || (!runtime.onDisk && !runtime.startedBlank);
}

export function syncUnsaved(core: ManagerCore, id: string): void {
  const unsaved = hasUnsavedWork(core, id);
  if (core.chart(id)?.unsaved !== unsaved) core.updateChart(id, { unsaved });
}
