import type { Tab } from "../../app/manager";
import type { AppCore } from "../core";
import type { ContextMenuEntry } from "../overlays";

/** The entries of a tab's context menu (and of its submenu in the compact More menu). */
export function tabMenuEntries(core: AppCore, tab: Tab): ContextMenuEntry[] {
  const { t, documents } = core;
  const entries: ContextMenuEntry[] = [];
  if (tab.kind === "chart") {
    entries.push(
      { command: "file.rename" },
      { command: "file.duplicate" },
      { command: "file.showInFolder" },
      { kind: "separator" },
    );
  }
  const reveal = core.services.files.reveal;
  if (tab.kind === "pdf" && reveal) {
    const path = tab.path;
    entries.push(
      {
        kind: "action",
        label: t("start.recent.showInFolder"),
        icon: "folder",
        onSelect: () => void reveal(path).catch(() => undefined),
      },
      { kind: "separator" },
    );
  }
  entries.push(
    { command: "file.closeTab" },
    {
      kind: "action",
      label: t("tabs.closeOthers"),
      disabled: documents.getSnapshot().tabs.length < 2,
      // The manager closes them from the first and stops at one whose save question was cancelled.
      onSelect: () => void documents.closeOthers(tab.id),
    },
  );
  return entries;
}
