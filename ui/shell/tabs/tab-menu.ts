import type { Tab } from "../../document/manager";
import type { AppCore } from "../boot/core";
import { SEPARATOR, tidyEntries, type MenuEntry } from "./menu-entries";
import { commandEntry, presentEntries } from "./shell-core";

/** The entries of a tab's context menu (and of its submenu in the compact More menu). */
export function tabMenuEntries(core: AppCore, tab: Tab): MenuEntry[] {
  const { t, documents } = core;
  const own: (MenuEntry | null)[] = [];
  if (tab.kind === "chart") {
    own.push(commandEntry(core, "file.rename"), commandEntry(core, "file.duplicate"), commandEntry(core, "file.showInFolder"), SEPARATOR);
  }
  const reveal = core.services.files.reveal;
  if (tab.kind === "pdf" && reveal) {
    own.push({ kind: "item", label: t("start.recent.showInFolder"), icon: "folder", run: () => void reveal(tab.path).catch(() => undefined) }, SEPARATOR);
  }
  const tabCount = documents.getSnapshot().tabs.length;
  own.push(commandEntry(core, "file.closeTab"), {
    kind: "item",
    label: t("tabs.closeOthers"),
    disabled: tabCount < 2,
    // The manager closes them from the first and stops at one whose save question was cancelled.
    run: () => void documents.closeOthers(tab.id),
  });
  return tidyEntries(presentEntries(own));
}
