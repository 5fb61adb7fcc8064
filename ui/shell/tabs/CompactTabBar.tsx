import { useMemo } from "react";
import type { Tab } from "../../app/manager";
import { type AppCore, useCore, useDocuments } from "../core";
import { Icon, IconButton } from "../components";
import { buildAppMenus, buildContextMenuItems, runFromMenu, type MenuItem, type MenuItemModel } from "../menus";
import { currentUiMode } from "../editing-mode";
import { modeCoreOf } from "../app-commands";
import { MenuButton } from "./MenuButton";
import { SaveIndicator } from "./SaveIndicator";
import { commandView, unavailableReason, useRegistryVersion } from "./shell-core";
import { tabMenuEntries } from "./tab-menu";
import { clashingFolders, switcherRecents, tabName } from "./tab-model";

/** The strip folded for a narrow window: More, the active tab's title, its save state, palette, settings and the tab switcher. */
export function CompactTabBar() {
  const core = useCore();
  const { tabs, activeId } = useDocuments();
  useRegistryVersion(core);
  const { t } = core;
  const active = tabs.find((tab) => tab.id === activeId);
  const folders = useMemo(() => clashingFolders(tabs), [tabs]);
  const title = active ? tabName(active, t, folders.get(active.id)) : "";
  const settings = commandView(core, "app.settings");
  const palette = commandView(core, "app.commandPalette");
  return (
    <div className="vq-tab-bar vq-tab-bar--compact" data-region="tabs">
      <MenuButton
        label={t("shell.moreButton")}
        className="vq-icon-button vq-icon-button--md"
        extra={{ "data-vq-more": "menus" }}
        items={() => moreItems(core, active, title)}
      >
        <Icon name="ellipsis" />
      </MenuButton>
      <h1 className="vq-tab-bar__title">{title}</h1>
      {active?.kind === "chart" && <SaveIndicator tab={active} />}
      <IconButton
        icon="search"
        label={t("topbar.search.label")}
        shortcut={palette?.shortcut ?? undefined}
        disabledReason={unavailableReason(palette)}
        onClick={() => core.overlays.setPalette(true)}
      />
      <IconButton
        icon="settings"
        label={t("cmd.settings")}
        data-vq-settings="gear"
        shortcut={settings?.shortcut ?? undefined}
        disabledReason={unavailableReason(settings)}
        onClick={() => runFromMenu(core, "app.settings")}
      />
      <MenuButton
        label={t("tabs.switcher")}
        className="vq-tab-switcher"
        focusFirst={false}
        items={() => switcherItems(core, tabs, activeId)}
      >
        {t("tabs.switcher")}
        <span aria-hidden="true"> ▾</span>
      </MenuButton>
    </div>
  );
}

/** The application menus, then a submenu named like the active tab (`title`) holding its context entries. */
export function moreItems(core: AppCore, active: Tab | undefined, title: string): MenuItemModel[] {
  const menus: MenuItemModel[] = buildAppMenus(core);
  if (!active) return menus;
  const tabItems = buildContextMenuItems(
    [{ kind: "submenu", label: title, entries: tabMenuEntries(core, active) }],
    {
      get: (id) => core.registry.get(id),
      t: core.t,
      platform: core.platform,
      uiMode: currentUiMode(modeCoreOf(core)),
      run: (id, args) => runFromMenu(core, id, args),
    },
    "more-tab",
  );
  return menus.length && tabItems.length
    ? [...menus, { kind: "separator", id: "more-sep" }, ...tabItems]
    : [...menus, ...tabItems];
}

/** Every tab (the active one checked), New tab, then up to five recent charts not open already. */
export function switcherItems(core: AppCore, tabs: readonly Tab[], activeId: string | null): MenuItemModel[] {
  const { t, documents } = core;
  const keyOf = (path: string) => (core.platform === "windows" ? path.toLowerCase() : path);
  const open = new Set(tabs.flatMap((tab) => (tab.kind === "chart" && tab.path ? [keyOf(tab.path)] : [])));
  const recents = switcherRecents(core.recents.list(), (path) => open.has(keyOf(path)));
  const item = (
    id: string,
    label: string,
    onSelect: () => void,
    extra: Pick<MenuItem, "checked" | "icon"> = {},
  ): MenuItem => ({ kind: "item", id, label, mnemonicIndex: -1, onSelect, ...extra });
  const folders = clashingFolders(tabs);
  return [
    ...tabs.map((tab) =>
      item(`tab:${tab.id}`, tabName(tab, t, folders.get(tab.id)), () => documents.activate(tab.id), {
        checked: tab.id === activeId,
      }),
    ),
    { kind: "separator", id: "switcher-sep" },
    item("new-tab", t("tabs.new"), () => void documents.openNewPattern(), { icon: "plus" }),
    ...recents.map((entry) =>
      item(`recent:${entry.path}`, entry.name, () => void documents.openPath(entry.path, { source: "recent" }), {
        icon: "folder",
      }),
    ),
  ];
}
