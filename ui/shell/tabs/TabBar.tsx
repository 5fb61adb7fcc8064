import { useEffect, useState, type KeyboardEvent } from "react";
import type { Tab } from "../../document/manager";
import { IconButton } from "../components";
import { useCore, useDocuments, useLayout, useOverlays } from "../frame/core-context";
import { CompactTabBar } from "./CompactTabBar";
import { PopupMenu } from "./PopupMenu";
import { SaveIndicator } from "./SaveIndicator";
import { TabButton } from "./TabButton";
import { tabMenuEntries } from "./tab-menu";
import { movedFocus } from "./tab-model";
import { TabTools } from "./TabTools";
import "./tabs.css";

export interface TabBarProps {
  /**
   * Asks for the More button with the application menus, for a window whose
   * native menu is not installed yet. The application menus are not built
   * yet, so in the regular layout the button stays away until they are.
   */
  readonly showMenuFallback?: boolean;
}

interface OpenMenu {
  readonly tab: Tab;
  readonly at: { readonly x: number; readonly y: number };
  readonly button: HTMLElement;
}

/** The frame header's tab strip: tabs, New tab, the active chart's save indicator and the tools. */
export function TabBar(_props: TabBarProps) {
  const core = useCore();
  const { tabs, activeId } = useDocuments();
  const { layout } = useLayout();
  const { renamingTabId } = useOverlays();
  const activeIndex = Math.max(0, tabs.findIndex((tab) => tab.id === activeId));
  const [focusIndex, setFocusIndex] = useState(activeIndex);
  const [menu, setMenu] = useState<OpenMenu | null>(null);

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
            onContextMenu={(target, at, button) => setMenu({ tab: target, at, button })}
          />
        ))}
      </div>
      <IconButton icon="plus" label={core.t("tabs.new")} onClick={() => core.documents.openNewPattern()} />
      {active?.kind === "chart" && <SaveIndicator tab={active} />}
      <TabTools compact={layout === "medium"} chartActive={active?.kind === "chart"} />
      {menu && (
        <PopupMenu
          label={menu.tab.kind === "start" ? core.t("tabs.newPattern") : menu.tab.name}
          entries={tabMenuEntries(core, menu.tab)}
          at={menu.at}
          returnFocus={menu.button}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
