import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { IconButton } from "../components";
import { useCore, useDocuments, useOverlays } from "../core";
import { TabButton } from "./TabButton";
import { clashingFolders, movedFocus } from "./tab-model";
import { END_ROOM_CLASS, revealTab, scrollStrip, useStripScroll } from "./strip-scroll";

/**
 * The tab list of the regular and medium layouts. Tabs shrink to their
 * minimum width first; past that the list scrolls sideways without a scroll
 * bar (one would lie over the titles) and shows a button at each end, and the
 * active tab is kept in view. Scrolled by its buttons, to a tab or to its end,
 * the list starts with a whole tab; room after the last tab lets the end do so.
 */
export function TabStrip() {
  const core = useCore();
  const { tabs, activeId } = useDocuments();
  const { renamingTabId } = useOverlays();
  const activeIndex = Math.max(
    0,
    tabs.findIndex((tab) => tab.id === activeId),
  );
  const [focusIndex, setFocusIndex] = useState(activeIndex);
  const strip = useRef<HTMLDivElement>(null);
  const revealActive = useCallback(() => {
    const tab = document.getElementById(`tab-${activeId}`)?.parentElement;
    if (strip.current && tab) revealTab(strip.current, tab);
  }, [activeId]);
  // A window made narrower keeps the active tab in view too.
  const scroll = useStripScroll(strip, revealActive);
  const folders = useMemo(() => clashingFolders(tabs), [tabs]);

  useEffect(() => setFocusIndex(activeIndex), [tabs, activeIndex]);
  useEffect(revealActive, [revealActive, tabs.length, scroll.overflowing]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if ((event.target as HTMLElement).getAttribute("role") !== "tab") return;
    const next = movedFocus(event.key, focusIndex, tabs.length);
    if (next === null) return;
    event.preventDefault();
    setFocusIndex(next);
    document.getElementById(`tab-${tabs[next]?.id}`)?.focus();
  };
  const scrollButton = (direction: -1 | 1) => (
    <IconButton
      icon={direction < 0 ? "chevron-left" : "chevron-right"}
      size="sm"
      label={core.t(direction < 0 ? "tabs.scrollBack" : "tabs.scrollForward")}
      disabled={direction < 0 ? scroll.atStart : scroll.atEnd}
      onClick={() => strip.current && scrollStrip(strip.current, direction)}
    />
  );

  return (
    <>
      {scroll.overflowing && scrollButton(-1)}
      <div
        ref={strip}
        role="tablist"
        aria-label={core.t("tabs.label")}
        className="vq-tab-bar__tabs"
        onKeyDown={onKeyDown}
        onWheel={(event) => {
          // A plain mouse wheel moves the tabs sideways: the strip has no bar to drag.
          if (strip.current && event.deltaX === 0) strip.current.scrollLeft += event.deltaY;
        }}
      >
        {tabs.map((tab, index) => (
          <TabButton
            key={tab.id}
            core={core}
            tab={tab}
            active={tab.id === activeId}
            focusable={index === Math.min(focusIndex, tabs.length - 1)}
            renaming={renamingTabId === tab.id}
            folder={folders.get(tab.id)}
            onFocused={() => setFocusIndex(index)}
          />
        ))}
        <span className={END_ROOM_CLASS} aria-hidden="true" />
      </div>
      {scroll.overflowing && scrollButton(1)}
    </>
  );
}
