import { Icon, IconButton } from "../components";
import { buildAppMenus } from "../menus";
import { useCore, useDocuments, useLayout } from "../core";
import { CompactTabBar } from "./CompactTabBar";
import { MenuButton } from "./MenuButton";
import { SaveIndicator } from "./SaveIndicator";
import { TabStrip } from "./TabStrip";
import { TabTools } from "./TabTools";
import "./tabs.css";

export interface TabBarProps {
  /** Adds the More button with the application menus (a native application menu is offered but not installed yet). */
  readonly showMenuFallback?: boolean;
}

/** The frame header's tab strip: tabs, New tab, the active chart's save indicator and the tools. */
export function TabBar({ showMenuFallback = false }: TabBarProps) {
  const core = useCore();
  const { tabs, activeId } = useDocuments();
  const { layout } = useLayout();

  if (layout === "compact") return <CompactTabBar />;

  const active = tabs.find((tab) => tab.id === activeId) ?? tabs[0];
  return (
    <div className="vq-tab-bar" data-region="tabs">
      {showMenuFallback && (
        <MenuButton
          label={core.t("shell.moreButton")}
          className="vq-icon-button vq-icon-button--md"
          extra={{ "data-vq-more": "menus" }}
          items={() => buildAppMenus(core)}
        >
          <Icon name="ellipsis" />
        </MenuButton>
      )}
      <TabStrip />
      <IconButton icon="plus" label={core.t("tabs.new")} onClick={() => core.documents.openNewPattern()} />
      {active?.kind === "chart" && <SaveIndicator tab={active} />}
      <TabTools compact={layout === "medium"} chartActive={active?.kind === "chart"} />
    </div>
  );
}
