import type { ChartTab, Tab } from "../../app/manager";
import type { Translate } from "../text";

/** What the save indicator of a chart tab says. */
export type SaveIndicatorState = "failed" | "saving" | "conflict" | "unsaved" | "saved" | "notSaved";

export type TabMark = "failed" | "unsaved" | null;

export const tabLabel = (tab: Tab, t: Translate): string => (tab.kind === "start" ? t("tabs.newPattern") : tab.name);

/**
 * The tab's full name: its label, with the kind added for a PDF so it reads
 * apart from a chart of the same name, and the folder when another tab of
 * its kind has the same name.
 */
export function tabName(tab: Tab, t: Translate, folder?: string): string {
  const name = tab.kind === "pdf" ? t("tabs.pdfName", { name: tab.name }) : tabLabel(tab, t);
  return folder ? t("tabs.inFolder", { name, folder }) : name;
}

/** The name of the folder holding the file (the path's last folder, for either kind of separator). */
const folderName = (path: string): string => path.split(/[\\/]/).filter(Boolean).at(-2) ?? "";

/** For each chart or PDF tab whose name another tab of its kind shares, by tab id: its file's folder. */
export function clashingFolders(tabs: readonly Tab[]): ReadonlyMap<string, string> {
  const named = new Map<string, Tab[]>();
  for (const tab of tabs) {
    if (tab.kind === "start") continue;
    const key = `${tab.kind}:${tab.name.toLowerCase()}`;
    named.set(key, [...(named.get(key) ?? []), tab]);
  }
  const folders = new Map<string, string>();
  for (const same of named.values()) {
    if (same.length < 2) continue;
    for (const tab of same) {
      const folder = tab.kind !== "start" && tab.path ? folderName(tab.path) : "";
      if (folder) folders.set(tab.id, folder);
    }
  }
  return folders;
}

export function tabMark(tab: Tab): TabMark {
  if (tab.kind !== "chart") return null;
  if (tab.save.state === "failed") return "failed";
  return tab.unsaved ? "unsaved" : null;
}

export function saveIndicatorState(tab: ChartTab): SaveIndicatorState {
  const state = tab.save.state;
  if (state === "failed" || state === "saving" || state === "conflict") return state;
  if (tab.unsaved) return "unsaved";
  return tab.path ? "saved" : "notSaved";
}

/** The tab's tooltip: its full name (with "(Not saved)" when marked) and, as hint, its file. */
export function tabTooltip(
  tab: Tab,
  t: Translate,
  filesInMemory: boolean,
  folder?: string,
): { readonly label: string; readonly hint?: string } {
  const label = tabName(tab, t, folder);
  const text = tabMark(tab) ? `${label} (${t("tabs.notSaved")})` : label;
  const path = tab.kind === "start" ? null : tab.path;
  return path && !filesInMemory ? { label: text, hint: path } : { label: text };
}

/** A chart tab that may be renamed by double-click: loaded and not read-only. */
export const canRenameTab = (tab: Tab): boolean => tab.kind === "chart" && tab.readOnly === null;

/** The name to rename to, or null when the typed text changes nothing. */
export function renameTarget(typed: string, current: string): string | null {
  return typed.trim() === "" || typed === current ? null : typed;
}

/** The focus index after an arrow, Home or End key; null for any other key. */
export function movedFocus(key: string, index: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case "ArrowLeft":
      return (index - 1 + count) % count;
    case "ArrowRight":
      return (index + 1) % count;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return null;
  }
}

/** The switcher's recent charts: the first five of the list, less those open in a chart tab. */
export function switcherRecents<R extends { readonly path: string }>(
  recents: readonly R[],
  isOpen: (path: string) => boolean,
): R[] {
  return recents.slice(0, 5).filter((entry) => !isOpen(entry.path));
}
