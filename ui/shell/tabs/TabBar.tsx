import { useEffect, useState, type KeyboardEvent } from "react";
import { Icon, IconButton } from "../components";
import { buildAppMenus } from "../menus";
import { useCore, useDocuments, useLayout, useOverlays } from "../core";
import { CompactTabBar } from "./CompactTabBar";
import { MenuButton } from "./MenuButton";
import { SaveIndicator } from "./SaveIndicator";
import { TabButton } from "./TabButton";
import { movedFocus } from "./tab-model";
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
  const { renamingTabId } = useOverlays();
  const activeIndex = Math.max(
    0,
    tabs.findIndex((tab) => tab.id === activeId),
  );
  const [focusIndex, setFocusIndex] = useState(activeIndex);

  useEffect(() => setFocusIndex(activeIndex), [tabs, activeIndex]);

  if (layout === "compact") return <CompactTabBar />;

  const active = tabs[activeIndex];
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if ((event.target as HTMLElement).getAttribute("role") !== "tab") return;
    const next = movedFocus(event.key, focusIndex, tabs.length);
    if (next === null) return;
    event.preventDefault();
    setFocusIndex(next);
    document.getElementById(`tab-${tabs[next]?.id}`)?.focus();
  };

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
      <div role="tablist" aria-label={core.t("tabs.label")} className="vq-tab-bar__tabs" onKeyDown={onKeyDown}>
        {tabs.map((tab, index) => (
          <TabButton
            key={tab.id}
            core={core}
            tab={tab}
            active={tab.id === activeId}
            focusable={index === Math.min(focusIndex, tabs.length - 1)}
            renaming={renamingTabId === tab.id}
            onFocused={() => setFocusIndex(index)}
          />
        ))}
      </div>
      <IconButton icon="plus" label={core.t("tabs.new")} onClick={() => core.documents.openNewPattern()} />
      {active?.kind === "chart" && <SaveIndicator tab={active} />}
      <TabTools compact={layout === "medium"} chartActive={active?.kind === "chart"} />
    </div>
  );
}
