import type { Tab } from "../../document/manager";
import type { AppCore } from "../boot/core";
import { Icon, IconButton } from "../components";
import { useCore, useDocuments } from "../frame/core-context";
import { SEPARATOR, type MenuEntry } from "./menu-entries";
import { MenuButton } from "./MenuButton";
import { SaveIndicator } from "./SaveIndicator";
import { commandView, run, useRegistryVersion } from "./shell-core";
import { tabMenuEntries } from "./tab-menu";
import { switcherRecents, tabLabel } from "./tab-model";

/** The strip folded for a narrow window: More, the active tab's title, its save state, palette, settings and the tab switcher. */
export function CompactTabBar() {
  const core = useCore();
  const { tabs, activeId } = useDocuments();
  useRegistryVersion(core);
  const { t } = core;
  const active = tabs.find((tab) => tab.id === activeId);
  const settings = commandView(core, "app.settings");
  const palette = commandView(core, "app.commandPalette");
  return (
    <div className="vq-tab-bar vq-tab-bar--compact" data-region="tabs">
      {active && (
        <MenuButton
          label={t("shell.moreButton")}
          className="vq-icon-button vq-icon-button--md"
          extra={{ "data-vq-more": "menus" }}
          entries={() => [{ kind: "group", label: tabLabel(active, t), entries: tabMenuEntries(core, active) }]}
        >
          <Icon name="ellipsis" />
        </MenuButton>
      )}
      <h1 className="vq-tab-bar__title">{active ? tabLabel(active, t) : ""}</h1>
      {active?.kind === "chart" && <SaveIndicator tab={active} />}
      <IconButton icon="search" label={t("topbar.search.label")} shortcut={palette?.shortcut ?? undefined} onClick={() => core.overlays.setPalette(true)} />
      <IconButton
        icon="settings"
        label={t("cmd.settings")}
        data-vq-settings="gear"
        shortcut={settings?.shortcut ?? undefined}
        onClick={() => void run(core, "app.settings")}
      />
      <MenuButton label={t("tabs.switcher")} className="vq-tab-switcher" focusFirstOnKeys={false} entries={() => switcherEntries(core, tabs, activeId)}>
        {t("tabs.switcher")}
        <span aria-hidden="true"> ▾</span>
      </MenuButton>
    </div>
  );
}

/** Every tab (the active one checked), New tab, then up to five recent charts not open already. */
export function switcherEntries(core: AppCore, tabs: readonly Tab[], activeId: string | null): MenuEntry[] {
  const { t, documents } = core;
  const keyOf = (path: string) => (core.platform === "windows" ? path.toLowerCase() : path);
  const open = new Set(tabs.flatMap((tab) => (tab.kind === "chart" && tab.path ? [keyOf(tab.path)] : [])));
  const recents = switcherRecents(core.recents.list(), (path) => open.has(keyOf(path)));
  return [
    ...tabs.map((tab): MenuEntry => ({ kind: "item", label: tabLabel(tab, t), checked: tab.id === activeId, run: () => documents.activate(tab.id) })),
    SEPARATOR,
    { kind: "item", label: t("tabs.new"), icon: "plus", run: () => void documents.openNewPattern() },
    ...recents.map((entry): MenuEntry => ({ kind: "item", label: entry.name, icon: "folder", run: () => void documents.openPath(entry.path, { source: "recent" }) })),
  ];
}
