import type { ManagerCore } from "./core";
import { updateRecoveryRecord } from "./recovery-record";
import { isFrozen } from "./runtime";
import type { PdfTab, StartTab, Tab, TabNotice } from "./types";

/** Shows the tab; the chart tab left behind writes its pending recovery snapshot at once. */
export function activateTab(core: ManagerCore, id: string): void {
  const snapshot = core.getSnapshot();
  if (!core.tab(id) || snapshot.activeId === id) return;
  const before = snapshot.activeId;
  core.publish(snapshot.tabs, id);
  const runtime = before ? core.runtimes.get(before) : undefined;
  if (runtime && !core.chart(before)?.readOnly) void runtime.scheduler.flush(5_000);
}

export function openStartTab(core: ManagerCore): string {
  const start = core.getSnapshot().tabs.find((t): t is StartTab => t.kind === "start");
  if (start) {
    activateTab(core, start.id);
    return start.id;
  }
  const tab = core.startTab();
  core.publish([...core.getSnapshot().tabs, tab], tab.id);
  return tab.id;
}

export function openNewPattern(core: ManagerCore): string {
  const start = core.getSnapshot().tabs.find((t): t is StartTab => t.kind === "start");
  if (!start) return openStartTab(core);
  const wasShown = core.getSnapshot().activeId === start.id && start.step === null;
  core.update<StartTab>(start.id, (t) => ({ ...t, step: null, restart: t.restart + 1 }));
  activateTab(core, start.id);
  if (wasShown) core.deps.ui.toast({ message: core.t("tabs.newPattern.already"), kind: "info" });
  return start.id;
}

export function cycle(core: ManagerCore, delta: number): void {
  const { tabs, activeId } = core.getSnapshot();
  if (tabs.length < 2) return;
  const at = Math.max(
    0,
    tabs.findIndex((t) => t.id === activeId),
  );
  activateTab(core, tabs[(((at + delta) % tabs.length) + tabs.length) % tabs.length].id);
}

/** Closes a start or PDF tab; false for a tab that is not there. A chart tab is closed by `closeTab` in `close.ts`. */
export function closePlainTab(core: ManagerCore, id: string): Promise<boolean> {
  const tab = core.tab(id);
  if (!tab) return Promise.resolve(false);
  if (tab.kind === "pdf") void core.files.forgetAccess([tab.path]).catch(() => undefined);
  core.remove(id);
  return Promise.resolve(true);
}

export function setNotice(core: ManagerCore, id: string, notice: TabNotice | null): void {
  core.update<Tab>(id, (t) => ({ ...t, notice }));
}

/** Shows another piece of a garment; false (nothing changed) for the same piece, one without a document, or a frozen tab. */
export function setActivePiece(core: ManagerCore, id: string, key: string): boolean {
  const tab = core.chart(id);
  const piece = tab?.garment?.pieces.find((p) => p.key === key);
  if (!tab?.garment || !piece?.doc || key === tab.garment.active || isFrozen(tab)) return false;
  core.updateChart(id, { doc: piece.doc, garment: { ...tab.garment, active: key } });
  updateRecoveryRecord(core, id);
  return true;
}

export function stepPiece(core: ManagerCore, id: string, delta: number): boolean {
  const garment = core.chart(id)?.garment;
  const readable = garment?.pieces.filter((p) => p.doc) ?? [];
  if (!garment || readable.length < 2) return false;
  const at = Math.max(
    0,
    readable.findIndex((p) => p.key === garment.active),
  );
  return setActivePiece(core, id, readable[(((at + delta) % readable.length) + readable.length) % readable.length].key);
}

export function openPdf(core: ManagerCore, path: string, fileName: string): string {
  const open = core.getSnapshot().tabs.find((t): t is PdfTab => t.kind === "pdf" && core.samePath(t.path, path));
  if (open) {
    activateTab(core, open.id);
    return open.id;
  }
  const tab: PdfTab = {
    kind: "pdf",
    id: core.newTabId(),
    path,
    fileName,
    name: fileName.replace(/\.[^.]*$/, ""),
    notice: null,
  };
  core.insert(tab, null, true);
  void core.files.rememberAccess([path]).catch(() => undefined);
  core.log.info("pdf.opened", { source: "picker" });
  return tab.id;
}
