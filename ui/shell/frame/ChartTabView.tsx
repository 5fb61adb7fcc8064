import { useRef, type ComponentType } from "react";
import type { ChartTab } from "../../app/manager";
import { focusNoticeBar, TabNoticeBar } from "../banners";
import { StatusBar } from "../status-bar";
import { EditorHost } from "./EditorHost";
import { TabLoadingView } from "./TabLoadingView";
import type { ScreenViews } from "./screen-views";

/**
 * The panel of a chart tab: its notice bar, its workspace and its status
 * bar. Lives as long as the tab; hidden while another tab is active.
 */
export function ChartTabView({
  tab,
  active,
  StatusItems,
  editorShare,
}: {
  readonly tab: ChartTab;
  readonly active: boolean;
  /** The screens' items of the status bar (boot's). */
  readonly StatusItems: ComponentType<{ readonly tab: ChartTab }>;
  readonly editorShare: ScreenViews["editorShare"];
}) {
  // When the file began to be read, for the trace of its first painted frame.
  const openBegan = useRef(tab.loading?.startedAt ?? null);
  const tracePaint = () => {
    if (openBegan.current !== null)
      console.info(`[shell] chart painted ${Date.now() - openBegan.current} ms after its open began`);
  };
  return (
    <section
      id={`view-${tab.id}`}
      role="tabpanel"
      aria-labelledby={`tab-${tab.id}`}
      className="vq-chart-tab"
      hidden={!active}
    >
      <div className="vq-chart-tab__notices" data-notices="">
        <TabNoticeBar tab={tab} />
      </div>
      <div className="vq-chart-tab__workspace" data-region="workspace">
        {tab.doc ? (
          <EditorHost tab={tab} doc={tab.doc} active={active} onFirstPaint={tracePaint} editorShare={editorShare} />
        ) : (
          <TabLoadingView tab={tab} />
        )}
      </div>
      <StatusBar tab={tab} onFix={() => focusNoticeBar(tab.id)}>
        <StatusItems tab={tab} />
      </StatusBar>
    </section>
  );
}
